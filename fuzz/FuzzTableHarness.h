#pragma once
// The body shared by the list- and array-property harnesses: the first byte
// chooses text (0) or binary (1); binary data is read property by property
// through the harness's own selection, text as a whole object file. Whatever
// was read must then write out again, and every array must hold no more than
// its capacity.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "foundation/FileBuf.h"
#include "fuzz/FuzzArrays.h"
#include "fuzz/FuzzRefusal.h"
#include "objects/ObjectStream.h"

namespace BrixFuzz {

// Reachable from here while the data is read, so a refusal abandons nothing.
inline CFuzzTable*&    TableUnderTest()     { static CFuzzTable* s_p = nullptr; return s_p; }
inline CObjectStream*& StreamUnderTest()    { static CObjectStream* s_p = nullptr; return s_p; }

inline void OpenExact(const uint8_t* data, size_t size) {
    unsigned char* block = new unsigned char[size ? size : 1];     // exact, so a read past the end is seen
    std::memcpy(block, data, size);
    StreamUnderTest() = new CObjectStream;
    StreamUnderTest()->Open(new CMemFileBuf(block, uint32_t(size), true), kFileRead);
}

inline void ReadSelected(const char* const* names) {
    const CClassInfo* classInfo = CFuzzTable::SGetClassInfo();
    for (; *names; ++names)
        if (!classInfo->FindProperty(*names)->ReadBin(InstanceDataOf(TableUnderTest()), StreamUnderTest()))
            return;
}

inline void CheckAndWrite() {
    const CFuzzTable* t = TableUnderTest();
    if (t->m_ValueCount > t->m_ValueCapacity || t->m_BrickCount > t->m_BrickCapacity)
        std::abort();
    CObjectStream out;
    out.Open(new CMemFileBuf, kFileWrite | kFileCreate);
    t->WriteAscii(&out, true);
    t->WriteBin(&out);
}

inline void RunTableOnce(const uint8_t* data, size_t size, const char* const* binaryProperties) {
    TableUnderTest() = new CFuzzTable;
    OpenExact(data + 1, size - 1);
    if (data[0] == 0)
        TableUnderTest()->ReadAscii(StreamUnderTest());
    else
        ReadSelected(binaryProperties);
    CheckAndWrite();
}

inline void CleanTable() {
    delete StreamUnderTest();
    StreamUnderTest() = nullptr;
    delete TableUnderTest();
    TableUnderTest() = nullptr;
    LastPropertyFileOpened = "Program.EXE";
}

// A refusal (an unknown name in a strict list, an unknown class) skips the
// destructors of the reader's locals, so such runs are not leak-checked.
inline int RunTableHarness(const uint8_t* data, size_t size, const char* const* binaryProperties) {
    if (size < 1 || size > 0x10000u)
        return 0;
    RunRefusable([&] { RunTableOnce(data, size, binaryProperties); }, CleanTable);
    return 0;
}

} // namespace BrixFuzz
