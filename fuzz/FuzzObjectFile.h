#pragma once
// The body shared by the harnesses of one reflected class's files: the first
// byte chooses the text form (even) or the binary form (odd) of the rest, read
// into a new object of the class. An object read is handed to the harness's
// check, then written out again in both forms. A refusal (an unknown property
// in a strict block, a bad class line) jumps out of the reader, so only the
// runs that end without one are leak-checked.

#include <cstdint>
#include <cstring>

#include "foundation/FileBuf.h"
#include "fuzz/FuzzRefusal.h"
#include "objects/ObjectStream.h"

namespace BrixFuzz {

// Reachable from here while the data is read, so a refusal abandons nothing.
inline CObject*&       ObjectUnderTest()    { static CObject* s_p = nullptr; return s_p; }
inline CObjectStream*& ObjectStreamUnderTest() { static CObjectStream* s_p = nullptr; return s_p; }

template <class T, class Check>
inline int RunObjectFileHarness(const uint8_t* data, size_t size, Check check) {
    if (size < 1 || size > 0x10000u)
        return 0;
    const bool binary = data[0] & 1;
    RunRefusable(
        [&] {
            unsigned char* block = new unsigned char[size];          // exact, so a read past the end is seen
            std::memcpy(block, data + 1, size - 1);
            T* object = new T;
            ObjectUnderTest() = object;
            ObjectStreamUnderTest() = new CObjectStream;
            ObjectStreamUnderTest()->Open(new CMemFileBuf(block, uint32_t(size - 1), true), kFileRead,
                                          CObjectStream::kReferencesOff);
            const bool read = binary ? object->ReadBin(ObjectStreamUnderTest())
                                     : object->ReadAscii(ObjectStreamUnderTest());
            if (!read)
                return;
            check(object);
            CObjectStream out;
            out.Open(new CMemFileBuf, kFileWrite | kFileCreate);
            object->WriteAscii(&out, true);
            object->WriteBin(&out);
        },
        [&] {
            delete ObjectStreamUnderTest();
            ObjectStreamUnderTest() = nullptr;
            delete ObjectUnderTest();
            ObjectUnderTest() = nullptr;
        });
    return 0;
}

} // namespace BrixFuzz
