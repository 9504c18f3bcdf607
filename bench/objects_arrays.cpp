// Appending 100,000 array elements through the text reader: one object file
// whose value array lists 100,000 lines with no count line, so every element
// is appended as it is read (capacity doubling keeps this linear). Counts
// elements per second.
#include "foundation/FileBuf.h"
#include "objects/ArrayProperty.h"
#include "objects/IntProperty.h"
#include "objects/Object.h"
#include "objects/ObjectStream.h"

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

// A loadable object with one growable array of heights: count, capacity and the heap pointer are
// plain fields that the array property reaches through their offsets.
class CBenchTrack : public CObject {
    DECLARE_CLASS_INFO(CBenchTrack)
public:
    CBenchTrack()               { InitProperties(); }
    ~CBenchTrack() override     { FreeProperties(); }

    unsigned int    m_Count = 0;
    unsigned int    m_Capacity = 0;
    int32_t*        m_pHeights = nullptr;
};

DEFINE_CLASS_INFO(CBenchTrack, CObject, 1.0f, false)
void CBenchTrack::AddProperties() {
    // Registers Heights as an array property over m_Count, m_Capacity and m_pHeights, with each
    // element read by an integer property bounded to -1000000..1000000.
    AddProperty2(new CPropertyArrayProperty("Heights", offsetof(CBenchTrack, m_Count), 4, nullptr,
                                            offsetof(CBenchTrack, m_Capacity), 4, nullptr,
                                            offsetof(CBenchTrack, m_pHeights), sizeof(int32_t*), nullptr,
                                            offsetof(CBenchTrack, m_Count), 16, nullptr, "m_Heights", true,
                                            new CIntProperty("Height", 0, 4, nullptr, CProperty::kEditable, 0,
                                                             nullptr, -1000000, 1000000),
                                            CProperty::kEditable, nullptr), __FILE__, __LINE__);
}

namespace {

constexpr int kElements = 100000;

const std::string& Text() {
    static const std::string s_Text = [] {
        // Built once; values are i % 5000 - 2500, so they stay within -2500..2499, inside the
        // element property's bounds.
        std::string text = "CBenchTrack\r\n{\r\n\tHeights=Array\r\n\t{\r\n";
        for (int i = 0; i < kElements; ++i)
            text += "\t\tHeight=" + std::to_string(i % 5000 - 2500) + "\r\n";
        text += "\t}\r\n}\r\n";
        return text;
    }();
    return s_Text;
}

void BM_AppendArrayElementsFromText(benchmark::State& state) {
    const std::string& text = Text();
    int64_t sum = 0;
    for (auto _ : state) {
        CMemFileBuf* buffer = new CMemFileBuf;
        buffer->OpenReadOnly(reinterpret_cast<const unsigned char*>(text.data()), uint32_t(text.size()));
        CObject* object = CObject::NewAndLoad(buffer, 0, nullptr, false);
        // The loaded object is treated as a CBenchTrack because the text names that class first.
        const CBenchTrack* track = static_cast<CBenchTrack*>(object);
        if (track->m_Count != kElements)
            state.SkipWithError("elements lost");
        // The last element is i = 99999, whose value is 2499; summing it makes the loaded data
        // observable.
        sum += track->m_pHeights[kElements - 1];
        delete object;
    }
    benchmark::DoNotOptimize(sum);
    // Items are elements appended and bytes the size of the text parsed, both per iteration.
    state.SetItemsProcessed(state.iterations() * kElements);
    state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(BM_AppendArrayElementsFromText)->Unit(benchmark::kMillisecond);

}  // namespace
