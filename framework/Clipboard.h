#pragma once
// Text and named blocks of bytes on the clipboard. Edit fields copy and paste
// text through it; the editors copy and paste whole objects. Four named types
// are known: "Text" (8-bit text), "UnicodeText" (UTF-16 in the machine's byte
// order), "CObject" and "Dirty CObject" (the editors' object formats). The
// clipboard itself is the process's own store of named byte blocks; every
// write replaces whatever it held.

#include <cstdint>

class CJString;

class CClipboard {
public:
    static CClipboard*  Instance();                     // made on first use
                        ~CClipboard()                   { Free(); }

    int32_t             SetText(const CJString& text);  // "Text" or "UnicodeText", with the terminator; 0 or an error
    int32_t             Set(const char* type, const unsigned char* data, uint32_t size);
    bool                GetText(CJString* out);         // "UnicodeText" first, 8-bit when all ASCII; else "Text"
    unsigned char*      Get(const char* type, uint32_t* size = nullptr);   // held until the next read; null when absent
    void                Free();                         // the held buffer

    static uint32_t     GetFlavorType(const char* type);   // the four-character code; '????' for an unknown name

private:
                        CClipboard() : m_pBuffer(nullptr) {}

    unsigned char*      m_pBuffer;                      // the last read; owned
};

// The platform side. A read of text adds its terminator (one zero byte for
// "Text", two for "UnicodeText") and counts it in the size; a UTF-16 text that
// begins with a byte-order mark loses the mark and is read in the order it gives.
int32_t         HAL_SetClipboardData(const char* type, const unsigned char* data, uint32_t size);  // 0 or an error
unsigned char*  HAL_GetClipboardData(const char* type, uint32_t* size);    // new[]; null when absent
