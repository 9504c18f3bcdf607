#pragma once
// The readers' view of one line of an object file: objects and arrays read
// their blocks through it.

#include <cstdint>
#include <cstring>

#include "foundation/FileBuf.h"
#include "foundation/JString.h"
#include "foundation/Platform.h"
#include "objects/ObjectStream.h"

// One line of a block, its leading white space gone, split at its first '='
// into a name and a value. A line of 8-bit text is taken straight from a
// memory stream's bytes into a buffer of the line's own, on the stack for
// short lines, so a long file reads without a string or an allocation a line;
// other streams give their lines through the file's own reader.
class CPropertyLine {
public:
                        CPropertyLine();
                        ~CPropertyLine()                            { delete m_pWide; }
                        CPropertyLine(const CPropertyLine&) = delete;
    CPropertyLine&      operator=(const CPropertyLine&) = delete;

    bool                Read(CObjectStream* stream) {               // false when no line is left
        // The lines of a memory buffer already seen go straight to its reader.
        if (m_pMemory && !m_IsUnicode && stream->GetFileBuf() == m_pBuffer && !stream->HasUnicodeHeader())
            return ReadFromMemory(m_pMemory);
        return ReadAnyway(stream);
    }
    bool                ReadSkippingBlankLines(CObjectStream* stream);
    int32_t             GetPosition(CObjectStream* stream) const {  // the stream's, asked of its memory buffer when it has one
        return m_pMemory && stream->GetFileBuf() == m_pBuffer ? int32_t(m_pMemory->CMemFileBuf::GetPosition())
                                                              : stream->GetPosition();
    }
    int32_t             GetStart() const                            { return m_Start; }     // the stream's position at the line
    int32_t             GetNext() const                             { return m_Next; }      // and after it
    const char*         GetText() const                             { return m_IsUnicode ? m_pWide->m_Text.GetCharPtr() : m_pText; }
    unsigned            GetFirst() const                            { return (unsigned char)m_pText[0]; }   // 0: a blank line
    bool                IsAlone(char brace) const                   { return GetFirst() == (unsigned char)brace && !m_pText[1]; }
    bool                IsComment() const                           { return !strncmp(m_pText, kCommentPrefix, sizeof(kCommentPrefix) - 1); }
    bool                Split() {                                   // false: the line holds no '='
        if (m_IsUnicode || m_Equals < 0)
            return SplitSlowly();
        m_pText[m_Equals] = 0;
        return true;
    }
    const char*         GetName() const                             { return m_IsUnicode ? m_pWide->m_Name.GetCharPtr() : m_pText; }
    const char*         GetValue() const                            { return m_IsUnicode ? m_pWide->m_Value.GetCharPtr() : m_pText + m_Equals + 1; }
    bool                IsUnicode() const                           { return m_IsUnicode; }
    uint32_t            GetNameLength() const                       { return uint32_t(m_Equals); }  // 8-bit lines, once split
    CJString            GetNameJ() const                            { return m_IsUnicode ? m_pWide->m_Name : CJString(m_pText); }  // 16-bit names whole

    static constexpr char kCommentPrefix[] = "----------";

private:
    enum { kUnknownEquals = -2, kNoEquals = -1 };

    // A line of 16-bit text, trimmed, and its two halves: made for the first such line.
    struct CWideLine {
        CJString        m_Text, m_Name, m_Value;
    };

    bool                ReadAnyway(CObjectStream* stream);
    bool                ReadFromMemory(CMemFileBuf* memory);
    bool                SplitSlowly();                              // 16-bit lines, or no '=' seen yet
    void                Take(const char* text, uint32_t length);    // trims the start and copies the rest
    static void         Release(void* line);

    char                m_Short[192];
    char*               m_pText;                                    // m_Short or m_Long's block
    CFileBuf*           m_pBuffer;                                  // the buffer of the stream last read
    CMemFileBuf*        m_pMemory;                                  // the same when it is a memory buffer
    int32_t             m_Start, m_Next;
    int32_t             m_Equals;                                   // where the '=' is in m_pText
    bool                m_IsUnicode;                                // the line is m_pWide's
    CJString            m_Long;
    CWideLine*          m_pWide;                                    // owned; null until a line of 16-bit text
    CFatalErrorRelease  m_Release;                                  // a refused read jumps past the destructor
};
