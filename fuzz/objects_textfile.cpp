// Text object files from outside: the class line and its block read into a
// new object (references on or off), the same through the flat memory block
// of the clipboard, and a block read into an existing object. The first byte
// chooses the reader; the rest is the file. Objects read are walked through
// their references, which must lead to live objects or nowhere. A refusal
// jumps out of the whole reader, past the destructors of its streams and
// half-read objects, so leaks count only for inputs read without one.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "foundation/FileBuf.h"
#include "fuzz/FuzzObjects.h"
#include "fuzz/FuzzRefusal.h"

namespace {

enum CReader { kNewAndLoad, kNewAndLoadWithReferences, kFlatMemoryBlock, kIntoGroup, kReaderCount };

// Reachable from here while a file is read, so a refusal abandons nothing.
CObject*        g_pObject = nullptr;
CObjectStream*  g_pStream = nullptr;
unsigned char*  g_pBytes = nullptr;

void Require(bool condition) {
    if (!condition)
        std::abort();
}

void TouchNode(const CFuzzNode* node) {
    volatile uint32_t sum = uint32_t(node->m_Count) + node->m_Visible + uint32_t(node->m_Label.GetLen());
    if (node->m_pPath)
        sum = sum + uint32_t(std::strlen(node->m_pPath));
    if (node->m_pBuddy)
        Require(node->m_pBuddy->GetClassInfo()->IsA(CFuzzNode::SGetClassInfo()));
    if (const CFuzzPicture* picture = TemplateSafeCast<CFuzzPicture>(node))
        for (unsigned int i = 0; i < picture->m_Size; ++i)
            sum = sum + picture->m_pBytes[i];
}

void TouchObject(CObject* object) {
    if (!object)
        return;
    if (CFuzzNode* node = TemplateSafeCast<CFuzzNode>(object))
        TouchNode(node);
    if (CFuzzGroup* group = TemplateSafeCast<CFuzzGroup>(object)) {
        Require(group->m_NumChildren <= CFuzzGroup::kMaxChildren);
        for (int i = 0; i < group->m_NumChildren; ++i)
            TouchNode(group->m_pChildren[i]);
    }
}

CMemFileBuf* Buffer(const uint8_t* data, size_t size) {
    CMemFileBuf* buffer = new CMemFileBuf;
    buffer->Write(data, uint32_t(size));
    buffer->SeekAbsolute(0);
    return buffer;
}

void Read(CReader reader, const uint8_t* data, size_t size) {
    switch (reader) {
    case kNewAndLoad:
    case kNewAndLoadWithReferences:
        g_pObject = CObject::NewAndLoad(Buffer(data, size), 0, &g_pObject, reader == kNewAndLoadWithReferences);
        break;
    case kFlatMemoryBlock:
        // An exact copy, so a read past the end is seen.
        g_pBytes = new unsigned char[size ? size : 1];
        std::memcpy(g_pBytes, data, size);
        CObject::GetClassInfoFromFlatMemoryBlock(g_pBytes, uint32_t(size));
        g_pObject = CObject::NewFromFlatMemoryBlock(g_pBytes, uint32_t(size));
        break;
    case kIntoGroup:
        g_pObject = new CFuzzGroup;
        g_pStream = new CObjectStream;
        if (g_pStream->Open(Buffer(data, size), kFileRead, CObjectStream::kReferencesOn))
            g_pObject->ReadAscii(g_pStream);
        g_pStream->Close();
        break;
    default:
        break;
    }
    TouchObject(g_pObject);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 0x100000u)
        return 0;
    const CReader reader = CReader(data[0] % kReaderCount);
    BrixFuzz::RunRefusable([&] { Read(reader, data + 1, size - 1); }, [] {
        delete g_pStream;                           // a refused read leaves it open: it patches the object
        g_pStream = nullptr;
        delete g_pObject;
        g_pObject = nullptr;
        delete[] g_pBytes;
        g_pBytes = nullptr;
        LastPropertyFileOpened = "Program.EXE";     // a refused name report leaves its own behind
    });
    return 0;
}
