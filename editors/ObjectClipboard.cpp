/*
 * Moves whole objects between the program and the system clipboard. Copying writes an object's
 * flat memory block under the "CObject" format, or a wrapped string as plain text. Reading goes
 * through ReadBlock, which parses a block only when its first non-blank line names a class this
 * program can make. GetObjectFromClipboard falls back to plain text only when there was no block
 * at all. The class queries build a whole object and delete it again just to learn its class.
 */
#include "editors/ObjectClipboard.h"

#include "foundation/JString.h"
#include "foundation/VirtualArray.h"
#include "framework/Clipboard.h"
#include "framework/EngineMessages.h"
#include "objects/ClassInfo.h"
#include "objects/GamePlugIn.h"
#include "objects/Object.h"

namespace {

// The name read error messages give the file while a block is read.
const char kClipboardFileName[] = "Your Clipboard!!!!!!";

// The class named by the block's first non-blank line, when this program can
// make one; null for an unknown or abstract class (which the registry would
// treat as a fatal error: a clipboard is outside input).
CClassInfo* MakeableClassOfBlock(const unsigned char* data, uint32_t size) {
    // Skips leading blanks and line ends; for "\n  CFoo\r\n..." i stops at the C.
    uint32_t i = 0;
    while (i < size && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
        ++i;
    uint32_t end = i;
    // The block carries no terminator, so the scan stops at a line end, a NUL or size, and never
    // reads past the block.
    while (end < size && data[end] != '\r' && data[end] != '\n' && data[end] != 0)
        ++end;
    // Trailing spaces and tabs are trimmed, so "CFoo  " is looked up as "CFoo".
    while (end > i && (data[end - 1] == ' ' || data[end - 1] == '\t'))
        --end;
    // An empty or all-blank block, or one whose first non-blank byte is a NUL, names no class.
    if (end == i)
        return nullptr;
    const CJString name(reinterpret_cast<const char*>(data + i), end - i);
    CClassInfo* classInfo = GetClassInfoList().Find(name.GetCharPtr(), static_cast<int*>(nullptr));
    if (!classInfo || classInfo->IsAbstract())
        return nullptr;
    return classInfo;
}

void PlayErrorSound() {
    CPlaySoundMessage error("Player Error.wav");
    CGamePlugInManager::Instance()->HandleMessage(&error);
}

} // namespace

CObjectClipboard* CObjectClipboard::Instance() {
    // A function-local static: built on the first call, shared afterwards and never deleted.
    static CObjectClipboard* s_pInstance = new CObjectClipboard(CClipboard::Instance());
    return s_pInstance;
}

void CObjectClipboard::CopyToClipboard(const CObject* object) {
    if (!object)
        return;
    // A wrapped string goes out as plain text, so GetObjectFromClipboard(true) wraps it again on
    // paste.
    if (const CStringWrappedInAnObject* text = TemplateSafeCast<CStringWrappedInAnObject>(object)) {
        m_pClipboard->SetText(text->GetString());
        return;
    }
    uint32_t length = 0;
    // The block comes from new[] and is freed here once Set returns; a null block leaves the
    // clipboard untouched.
    unsigned char* block = object->WriteToFlatMemoryBlock(&length);
    if (!block)
        return;
    m_pClipboard->Set(GetCObjectClipboardFormatname(), block, length);
    delete[] block;
}

CObject* CObjectClipboard::ReadBlock(bool* hadBlock) {
    uint32_t size = 0;
    const unsigned char* data = m_pClipboard->Get(GetCObjectClipboardFormatname(), &size);
    *hadBlock = data != nullptr;
    if (!data)
        return nullptr;
    CObject* object = nullptr;
    if (MakeableClassOfBlock(data, size)) {
        // Read errors name the clipboard instead of the last file opened; the old name is put back
        // afterwards.
        const CJString previous = LastPropertyFileOpened;
        LastPropertyFileOpened = kClipboardFileName;
        object = CObject::NewFromFlatMemoryBlock(data, size);
        LastPropertyFileOpened = previous;
    }
    return object;
}

CObject* CObjectClipboard::GetObjectFromClipboard(bool allowText) {
    bool hadBlock = false;
    if (CObject* object = ReadBlock(&hadBlock))
        return object;
    if (hadBlock) {
        PlayErrorSound();                               // a block that makes no object: the paste is refused
        return nullptr;
    }
    if (!allowText)
        return nullptr;
    CJString text;
    if (!m_pClipboard->GetText(&text))
        return nullptr;
    // The caller owns the new wrapper, as it owns any object read from a block.
    CStringWrappedInAnObject* wrapped = new CStringWrappedInAnObject;
    wrapped->SetString(text);
    return wrapped;
}

CClassInfo* CObjectClipboard::GetClassInfoFromClipboardObject() {
    bool hadBlock = false;
    CObject* object = ReadBlock(&hadBlock);
    if (!object)
        return nullptr;
    CClassInfo* classInfo = object->GetClassInfo();
    // The object exists only to ask for its class; the class info is returned after the object is
    // deleted.
    delete object;
    return classInfo;
}

bool CObjectClipboard::ObjectOnClipboardIsA(CClassInfo* classInfo) {
    CClassInfo* onClipboard = GetClassInfoFromClipboardObject();
    // False when there is no readable block or classInfo is null; otherwise the answer is whatever
    // IsA decides.
    return onClipboard && classInfo && onClipboard->IsA(classInfo);
}
