// Binary object data from outside: one or two nodes read back to back from a
// stream holding exactly the input's bytes, references off or on (a saved
// game's form, with its reference list). The first byte chooses; the rest is
// the data. References read must lead to the nodes read or nowhere.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "foundation/FileBuf.h"
#include "fuzz/FuzzObjects.h"
#include "fuzz/FuzzRefusal.h"

namespace {

// Reachable from here while the data is read, so a refusal abandons nothing.
CFuzzNode*      g_pNodes[2] = {};
CObjectStream*  g_pStream = nullptr;
bool            g_Read = false;

void Require(bool condition) {
    if (!condition)
        std::abort();
}

bool Read(bool references, int count, const uint8_t* data, size_t size) {
    unsigned char* block = new unsigned char[size ? size : 1];     // exact, so a read past the end is seen
    std::memcpy(block, data, size);
    g_pStream = new CObjectStream;
    g_pStream->Open(new CMemFileBuf(block, uint32_t(size), true), kFileRead,
                    references ? CObjectStream::kReferencesOn : CObjectStream::kReferencesOff);
    bool read = true;
    for (int i = 0; i < count && read; ++i)
        read = g_pNodes[i]->ReadBin(g_pStream);
    g_pStream->Close();
    return read;
}

// Checks what a read that ran to its end left, then frees it all.
void CheckAndClean(int count) {
    if (g_Read) {
        for (int i = 0; i < count; ++i) {
            const CFuzzNode* node = g_pNodes[i];
            Require(!node->m_pBuddy || node->m_pBuddy == g_pNodes[0] || node->m_pBuddy == g_pNodes[1]);
            volatile uint32_t sum = uint32_t(node->m_Count) + node->m_Visible + node->m_Label.GetLen();
            if (node->m_pPath)
                sum = sum + uint32_t(std::strlen(node->m_pPath));
        }
    }
    delete g_pStream;
    g_pStream = nullptr;
    for (CFuzzNode*& node : g_pNodes) {
        delete node;
        node = nullptr;
    }
    g_Read = false;
    LastPropertyFileOpened = "Program.EXE";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 0x100000u)
        return 0;
    const bool references = (data[0] & 1) != 0;
    const int count = 1 + ((data[0] >> 1) & 1);
    // An unknown class name is refused through FatalError, whose report is
    // left behind by the jump: such inputs run with leak tracking off.
    BrixFuzz::RunRefusable(
        [&] {
            g_pNodes[0] = new CFuzzNode;
            g_pNodes[1] = new CFuzzNode;
            g_Read = Read(references, count, data + 1, size - 1);
        },
        [&] { CheckAndClean(count); });
    return 0;
}
