#pragma once
// Object files: the file objects are read from and written to, and what the
// rest of the system knows of the one being read.

#include "foundation/File.h"
#include "foundation/JString.h"
#include "foundation/Platform.h"
#include "foundation/VirtualArray.h"     // LastPropertyFileOpened: the file being read

class CReferencePatcher;

// A file opened for reading or writing objects. Property descriptors read and
// write their values through it: binary values with CFile's operators, text
// lines with its line reader and writer. Each stream owns the reference
// patcher that gives the objects written to it identities and patches the
// references read from it once the stream is flushed.
class CObjectStream : public CFile {
public:
    // Streams with references on are the save-game streams (saved games, clipboard).
    enum CReferenceOption {
        kReferencesOn  = 0,
        kReferencesOff = 1
    };

                        CObjectStream();
                        ~CObjectStream() override;              // Close, then the patcher goes
                        CObjectStream(const CObjectStream&) = delete;
    CObjectStream&      operator=(const CObjectStream&) = delete;

    // CFile's flags; on success the patcher starts a new opening.
    int                 Open(const char* file, unsigned int flags, CReferenceOption option = kReferencesOff);
    int                 Open(CFileBuf* buffer, unsigned int flags, CReferenceOption option = kReferencesOff);
    bool                Flush();                                // first call per opening: the patcher closes; else false
    bool                Close() override;                       // Flush, then the file

    bool                GetAreReferencesEnabled() const;
    bool                GetIsSaveGameFile() const               { return GetAreReferencesEnabled(); }
    void                SetIsBinaryFile(bool binary)            { m_IsTextFile = !binary; }
    bool                GetIsAsciiFile() const                  { return m_IsTextFile; }
    bool                GetSuppressDefaultValues() const        { return m_SuppressDefaultValues; }
    void                SetSuppressDefaultValues(bool suppress) { m_SuppressDefaultValues = suppress; }
    CReferencePatcher*  GetReferencePatcher() const             { return m_pReferencePatcher; }
    CJString&           GetValueText()                          { return m_ValueText; }  // a value's text on its way out, its block kept

private:
    CReferencePatcher*  m_pReferencePatcher;                    // owned
    CJString            m_ValueText;
    bool                m_Flushed;
    bool                m_IsTextFile;
    bool                m_SuppressDefaultValues;                // while an object that asks for it is written
};

// A loader's own stream, in its frame: a fatal error that abandons the loader
// (a refused file) closes it and frees what it holds before the program ends.
class CLoaderStream : public CObjectStream {
public:
                        CLoaderStream() : m_Release(ReleaseAbandoned, this) {}

private:
    static void         ReleaseAbandoned(void* stream)          { static_cast<CLoaderStream*>(stream)->CObjectStream::~CObjectStream(); }

    CFatalErrorRelease  m_Release;
};
