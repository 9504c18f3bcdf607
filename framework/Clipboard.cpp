/*
 * Keeps the clipboard as a process-local list of byte blocks keyed by four-character type codes. A
 * write clears the list and stores one copy, so only the last written type can be read back. A
 * read copies the block into a new buffer, reorders UTF-16 text that begins with a byte-order mark
 * and appends a zero terminator. CClipboard holds that buffer until its next read.
 */
#include "framework/Clipboard.h"

#include <strings.h>

#include <cstring>

#include "foundation/Array.h"
#include "foundation/JString.h"

namespace {

// The first character goes to the highest byte, so "TEXT" puts its first T in bits 24 to 31 and
// its last T in bits 0 to 7.
constexpr uint32_t FourCC(const char (&c)[5]) {
    return uint32_t(uint8_t(c[0])) << 24 | uint32_t(uint8_t(c[1])) << 16 | uint32_t(uint8_t(c[2])) << 8 |
           uint32_t(uint8_t(c[3]));
}

const uint32_t kText = FourCC("TEXT");
const uint32_t kUnicodeText = FourCC("utxt");

struct CFlavorName {
    const char* m_pName;
    uint32_t    m_Type;
};

// GetFlavorType searches these names ignoring case.
const CFlavorName kFlavorNames[] = {
    {"Text", kText}, {"UnicodeText", kUnicodeText}, {"CObject", FourCC("CObj")}, {"Dirty CObject", FourCC("DCob")},
};

// The clipboard's store: one byte block per flavour, kept in the process.
class CScrap {
public:
    static CScrap&  Instance() {
        static CScrap s_Scrap;
        return s_Scrap;
    }
                    ~CScrap()                           { Clear(); }

    void            Clear() {
        for (uint32_t i = 0; i < m_Flavors.GetCount(); ++i)
            delete[] m_Flavors[i].m_pBytes;
        m_Flavors.RemoveAll();
    }
    void            Put(uint32_t type, const unsigned char* data, uint32_t size) {
        // At least one byte is allocated, so a zero-size write still stores a non-null block and
        // Get can tell an empty block from an absent type.
        unsigned char* bytes = new unsigned char[size ? size : 1];
        if (size)
            memcpy(bytes, data, size);
        // A second write of the same type frees the old bytes and takes the slot over, so each
        // type appears once.
        if (CFlavor* flavor = Find(type)) {
            delete[] flavor->m_pBytes;
            *flavor = CFlavor{type, bytes, size};
        } else {
            m_Flavors.Add(CFlavor{type, bytes, size});
        }
    }
    const unsigned char* Get(uint32_t type, uint32_t* size) {
        const CFlavor* flavor = Find(type);
        if (!flavor)
            return nullptr;
        *size = flavor->m_Size;
        return flavor->m_pBytes;
    }

private:
    struct CFlavor {
        uint32_t        m_Type;
        unsigned char*  m_pBytes;                       // owned
        uint32_t        m_Size;
    };
    CFlavor*        Find(uint32_t type) {
        for (uint32_t i = 0; i < m_Flavors.GetCount(); ++i)
            if (m_Flavors[i].m_Type == type)
                return &m_Flavors[i];
        return nullptr;
    }

    CArrayPOD<CFlavor> m_Flavors;
};

// Drops a leading byte-order mark and brings the text into the machine's
// (little-endian) order; size is in bytes and stays even.
void MendUnicodeOrder(unsigned char* bytes, uint32_t* size) {
    // Fewer than two bytes cannot hold a mark.
    if (*size < 2)
        return;
    const bool littleEndian = bytes[0] == 0xFF && bytes[1] == 0xFE;
    const bool bigEndian = bytes[0] == 0xFE && bytes[1] == 0xFF;
    // Text without a mark is left as it stands and taken to be in the machine's order already.
    if (!littleEndian && !bigEndian)
        return;
    *size -= 2;
    // The regions overlap, so memmove is needed rather than memcpy.
    memmove(bytes, bytes + 2, *size);
    // Swaps each byte pair; an odd last byte stays untouched because the loop needs both bytes of
    // a pair.
    if (bigEndian)
        for (uint32_t i = 0; i + 1 < *size; i += 2) {
            const unsigned char high = bytes[i];
            bytes[i] = bytes[i + 1];
            bytes[i + 1] = high;
        }
}

} // namespace

uint32_t CClipboard::GetFlavorType(const char* type) {
    for (const CFlavorName& flavor : kFlavorNames)
        if (type && strcasecmp(type, flavor.m_pName) == 0)
            return flavor.m_Type;
    return FourCC("????");
}

int32_t HAL_SetClipboardData(const char* type, const unsigned char* data, uint32_t size) {
    CScrap& scrap = CScrap::Instance();
    // Clearing first means setting "Text" also removes any "UnicodeText", and the reverse.
    scrap.Clear();
    scrap.Put(CClipboard::GetFlavorType(type), data, size);
    return 0;
}

unsigned char* HAL_GetClipboardData(const char* type, uint32_t* size) {
    const uint32_t flavor = CClipboard::GetFlavorType(type);
    uint32_t stored = 0;
    const unsigned char* data = CScrap::Instance().Get(flavor, &stored);
    if (!data) {
        if (size)
            *size = 0;
        return nullptr;
    }
    // Other types get no terminator, so their reported size is the stored size.
    const uint32_t terminator = flavor == kUnicodeText ? 2 : flavor == kText ? 1 : 0;
    // The mark's removal only shrinks the length, so this buffer always has room for the
    // terminator at its new end.
    unsigned char* buffer = new unsigned char[stored + terminator];
    memcpy(buffer, data, stored);
    uint32_t length = stored;
    if (flavor == kUnicodeText) {
        MendUnicodeOrder(buffer, &length);
        length &= ~1u;                                  // half a character cannot be read
    }
    // For seven stored "UnicodeText" bytes with a big-endian mark, the buffer has nine bytes, the
    // length drops to five and then to four, two zeros land at bytes four and five, and the size
    // reported is six.
    memset(buffer + length, 0, terminator);
    if (size)
        *size = length + terminator;
    return buffer;
}

CClipboard* CClipboard::Instance() {
    static CClipboard s_Clipboard;
    return &s_Clipboard;
}

void CClipboard::Free() {
    delete[] m_pBuffer;
    m_pBuffer = nullptr;
}

int32_t CClipboard::Set(const char* type, const unsigned char* data, uint32_t size) {
    return HAL_SetClipboardData(type, data, size);
}

int32_t CClipboard::SetText(const CJString& text) {
    // For Unicode text each character, the terminator included, takes two bytes.
    const uint32_t characters = text.GetLen() + 1;      // with the terminator
    if (text.IsUnicode())
        return Set("UnicodeText", reinterpret_cast<const unsigned char*>(text.GetUnicodePtr()), characters * 2);
    return Set("Text", reinterpret_cast<const unsigned char*>(text.GetCharPtr()), characters);
}

unsigned char* CClipboard::Get(const char* type, uint32_t* size) {
    // The previous buffer is freed first, so any pointer an earlier Get returned is invalid
    // afterwards.
    Free();
    m_pBuffer = HAL_GetClipboardData(type, size);
    return m_pBuffer;
}

bool CClipboard::GetText(CJString* out) {
    if (const unsigned char* unicode = Get("UnicodeText")) {
        const unsigned short* text = reinterpret_cast<const unsigned short*>(unicode);
        out->SetUnicode(text);
        bool ascii = true;
        // The scan stops at the terminator or at the first unit of 128 or more; empty text counts
        // as ASCII.
        for (const unsigned short* c = text; *c && ascii; ++c)
            ascii = *c < 128;
        if (ascii)
            out->ConvertToASCII();
        return true;
    }
    if (const unsigned char* text = Get("Text")) {
        out->Set(reinterpret_cast<const char*>(text));
        return true;
    }
    return false;
}
