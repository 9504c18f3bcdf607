// Objects pasted from the clipboard: the input is put on the process's
// clipboard as a "CObject" block, as another copy of the program (or anything
// else) could leave it, and read as the editors read it: the object editor's
// paste queries (the class of the block, whether it is a given kind) and the
// paste itself. An object that reads is copied back onto the clipboard and must
// paste again as an object of the same class. A block naming no class this
// program can make gives no object, never a refusal of the whole program.
//
// Any registered class can be named, so the data folder is a scratch copy of
// the sample data with its lists built, as at start-up.

#include <cstdint>
#include <cstdlib>

#include "editors/ObjectClipboard.h"
#include "framework/Clipboard.h"
#include "fuzz/FuzzDataFolder.h"
#include "fuzz/FuzzRefusal.h"
#include "objects/ClassInfo.h"
#include "objects/Object.h"

namespace {

const size_t kMaxBlock = 0x10000;                       // a longer block adds nothing new

// Reachable from here while the block is read, so a refusal abandons nothing.
CObject* g_pPasted = nullptr;
CObject* g_pPastedAgain = nullptr;

void Require(bool condition) {
    if (!condition)
        std::abort();
}

void Paste(const uint8_t* data, size_t size) {
    CObjectClipboard* clipboard = CObjectClipboard::Instance();
    Require(CClipboard::Instance()->Set(CObjectClipboard::GetCObjectClipboardFormatname(), data,
                                        uint32_t(size)) == 0);
    CClassInfo* kind = clipboard->GetClassInfoFromClipboardObject();
    Require(clipboard->ObjectOnClipboardIsA(CObject::SGetClassInfo()) == (kind != nullptr));
    g_pPasted = clipboard->GetObjectFromClipboard(true);
    Require((g_pPasted != nullptr) == (kind != nullptr));
    if (!g_pPasted)
        return;
    Require(g_pPasted->GetClassInfo() == kind);
    clipboard->CopyToClipboard(g_pPasted);
    // A wrapped text goes back as plain text, anything else as a block.
    const bool text = TemplateSafeCast<CStringWrappedInAnObject>(g_pPasted) != nullptr;
    g_pPastedAgain = clipboard->GetObjectFromClipboard(true);
    Require(g_pPastedAgain && g_pPastedAgain->GetClassInfo() == kind);
    Require(text || clipboard->ObjectOnClipboardIsA(kind));
}

void Clean() {
    delete g_pPasted;
    g_pPasted = nullptr;
    delete g_pPastedAgain;
    g_pPastedAgain = nullptr;
    CClipboard::Instance()->Free();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    BrixFuzz::UseScratchDataFolder("/tmp/brix-fuzz-clipboard-XXXXXX", 32);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxBlock)
        return 0;
    BrixFuzz::RunRefusable([&] { Paste(data, size); }, Clean);
    return 0;
}
