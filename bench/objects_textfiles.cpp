// Writing and reading 5,000 small text object files held in memory: a power-up
// sized object of seven integer and flag properties, as data lists load them
// (class line, braces, one line per property). Counts objects per second.
#include "foundation/FileBuf.h"
#include "objects/IntProperty.h"
#include "objects/Object.h"
#include "objects/ObjectStream.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstring>

// CObject subclass with seven fields exposed as properties. The constructor calls InitProperties
// and the destructor calls FreeProperties, so every instance goes through both, including those
// built inside the loops below.
class CBenchPowerUp : public CObject {
    DECLARE_CLASS_INFO(CBenchPowerUp)
public:
    CBenchPowerUp()             { InitProperties(); }
    ~CBenchPowerUp() override   { FreeProperties(); }

    // Each property finds its field by offsetof and a byte size: 4 for the int32_t and uint32_t
    // fields, sizeof(bool) for the flags. Retyping or renaming a field means changing its
    // AddProperty2 entry to match.
    int32_t     m_Points = 0;
    int32_t     m_Duration = 0;
    int32_t     m_Speed = 0;
    int32_t     m_Weight = 0;
    uint32_t    m_Colour = 0;
    bool        m_Sticky = false;
    bool        m_Stacks = false;
};

DEFINE_CLASS_INFO(CBenchPowerUp, CObject, 1.0f, false)
void CBenchPowerUp::AddProperties() {
    // Each entry gives a name, the field's offset and size, a flags value and a starting value,
    // with __FILE__ and __LINE__. Weight and Colour pass 0, 0 where the other integer entries pass
    // two different trailing values.
    AddProperty2(new CIntProperty("Points", offsetof(CBenchPowerUp, m_Points), 4, nullptr, CProperty::kEditable,
                                  100, nullptr, 0, 100000), __FILE__, __LINE__);
    AddProperty2(new CIntProperty("Duration", offsetof(CBenchPowerUp, m_Duration), 4, nullptr, CProperty::kEditable,
                                  10, nullptr, 0, 600), __FILE__, __LINE__);
    AddProperty2(new CIntProperty("Speed", offsetof(CBenchPowerUp, m_Speed), 4, nullptr, CProperty::kEditable,
                                  0, nullptr, -100, 100), __FILE__, __LINE__);
    AddProperty2(new CIntProperty("Weight", offsetof(CBenchPowerUp, m_Weight), 4, nullptr, CProperty::kEditable,
                                  1, nullptr, 0, 0), __FILE__, __LINE__);
    AddProperty2(new CUintProperty("Colour", offsetof(CBenchPowerUp, m_Colour), 4, nullptr, CProperty::kEditable,
                                   0xFFFFFF, nullptr, 0, 0), __FILE__, __LINE__);
    AddProperty2(new CBoolProperty("Sticky", offsetof(CBenchPowerUp, m_Sticky), sizeof(bool), nullptr,
                                   CProperty::kEditable, false, nullptr), __FILE__, __LINE__);
    AddProperty2(new CBoolProperty("Stacks", offsetof(CBenchPowerUp, m_Stacks), sizeof(bool), nullptr,
                                   CProperty::kEditable, true, nullptr), __FILE__, __LINE__);
}

namespace {

// Both benchmarks handle exactly this many objects per timed iteration, and SetItemsProcessed
// multiplies by it, so the rate reported is objects per second.
constexpr int kFiles = 5000;

// The text written for one object: the bytes detached from its stream and their length, as later
// read back by BM_ReadSmallObjectFiles.
struct CTextFile {
    unsigned char*  m_pData;
    uint32_t        m_Length;
};

// The 5,000 files' texts, each object with its own values.
CTextFile* Files() {
    // The static lambda builds the 5,000 texts on the first call only. BM_ReadSmallObjectFiles
    // calls Files() before its timed loop, so these writes are never timed.
    static CTextFile* s_pFiles = [] {
        CTextFile* files = new CTextFile[kFiles];
        for (int i = 0; i < kFiles; ++i) {
            CBenchPowerUp object;
            object.m_Points = i * 10;
            // For i = 1234: Points 12340, Duration 1234 % 600 = 34, Speed 1234 % 200 - 100 = -66,
            // Sticky false because i is even. Weight and Stacks keep their initial values.
            object.m_Duration = i % 600;
            object.m_Speed = i % 200 - 100;
            // The uint32_t product wraps modulo 2^32. The multiplier is odd, so each i gets a
            // different value.
            object.m_Colour = uint32_t(i) * 2654435761u;
            object.m_Sticky = (i & 1) != 0;
            CObjectStream stream;
            // The stream is flushed before its length is read and its buffer is detached into
            // files[i].
            stream.Open(new CMemFileBuf, kFileWrite | kFileCreate, CObjectStream::kReferencesOff);
            object.WriteAscii(&stream, true);
            stream.Flush();
            files[i].m_Length = stream.GetLength();
            files[i].m_pData = stream.DetachBuffer();
        }
        return files;
    }();
    return s_pFiles;
}

void BM_WriteSmallObjectFiles(benchmark::State& state) {
    // Only Points and Sticky vary here; the other fields keep their initial values. These texts
    // can therefore differ from the ones Files() stores for reading.
    CBenchPowerUp* objects = new CBenchPowerUp[kFiles];
    for (int i = 0; i < kFiles; ++i) {
        objects[i].m_Points = i * 10;
        objects[i].m_Sticky = (i & 1) != 0;
    }
    // Accumulated over every iteration, so SetBytesProcessed receives the run's total, matching
    // items = iterations × kFiles.
    uint64_t bytes = 0;
    for (auto _ : state) {
        for (int i = 0; i < kFiles; ++i) {
            // The stream is created and opened inside the loop, so each object's timing includes a
            // new CMemFileBuf and the stream's teardown at the end of the scope.
            CObjectStream stream;
            stream.Open(new CMemFileBuf, kFileWrite | kFileCreate, CObjectStream::kReferencesOff);
            objects[i].WriteAscii(&stream, true);
            stream.Flush();
            bytes += stream.GetLength();
        }
    }
    // Keeps the byte total, and with it the writes, from being discarded as unused.
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * kFiles);
    state.SetBytesProcessed(int64_t(bytes));
    delete[] objects;
}
BENCHMARK(BM_WriteSmallObjectFiles)->Unit(benchmark::kMillisecond);

void BM_ReadSmallObjectFiles(benchmark::State& state) {
    const CTextFile* files = Files();
    uint64_t bytes = 0;
    int64_t sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < kFiles; ++i) {
            // Each file gets a new buffer opened read-only over the stored bytes.
            CMemFileBuf* buffer = new CMemFileBuf;
            buffer->OpenReadOnly(files[i].m_pData, files[i].m_Length);
            CObject* object = CObject::NewAndLoad(buffer, 0, nullptr, false);
            // The static_cast relies on every stored text coming from a CBenchPowerUp, which is
            // all Files() writes. The Points sum goes to DoNotOptimize so the loads are not
            // dropped.
            sum += static_cast<CBenchPowerUp*>(object)->m_Points;
            bytes += files[i].m_Length;
            delete object;
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kFiles);
    state.SetBytesProcessed(int64_t(bytes));
}
BENCHMARK(BM_ReadSmallObjectFiles)->Unit(benchmark::kMillisecond);

}  // namespace
