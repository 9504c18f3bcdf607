#pragma once
// Whole objects on the system clipboard, as text object files under the
// format name "CObject" (no terminating NUL); plain text stands for a
// CStringWrappedInAnObject. A block naming a class this program does not know,
// or whose values do not read, gives no object: the paste is refused with the
// error sound, and nothing is lost.

class CClassInfo;
class CClipboard;
class CObject;

class CObjectClipboard {
public:
    static CObjectClipboard* Instance();                // made on first use over the system clipboard
    static const char*      GetCObjectClipboardFormatname()     { return "CObject"; }

    void                    CopyToClipboard(const CObject* object);     // a wrapped text as plain text
    // A new object the caller owns: from a "CObject" block, else (allowText) the
    // clipboard's text wrapped; null when neither reads.
    CObject*                GetObjectFromClipboard(bool allowText);
    CClassInfo*             GetClassInfoFromClipboardObject();  // null without a block that reads
    bool                    ObjectOnClipboardIsA(CClassInfo* classInfo);

private:
    explicit                CObjectClipboard(CClipboard* clipboard) : m_pClipboard(clipboard) {}

    // The block's object; hadBlock tells whether there was a block at all.
    CObject*                ReadBlock(bool* hadBlock);

    CClipboard*             m_pClipboard;               // not owned
};
