#pragma once
// Settings: small named values addressed by an INI file name, a section and a
// key, each kept in a file of its own below the preferences folder
// ("<prefs>/INI/<ini>/<section>/<key>") and written to disk at once. A second
// store of the same kind ("<prefs>/Registry/<key path>/<value>") stands in for
// a registry. A classic INI file beside the program can be imported.
//
// Section, key and value names are stored as single file names: "/", "\",
// "%", control bytes and a leading "." are written as "%XX" escapes (an empty
// name as "%00"), so no name reaches outside its folder and every name reads
// back. Other names keep their plain file names. Every value is written to a
// temporary file beside it and renamed over the old one.

#include <cstdint>

class CJString;

// INI values. Reads fall back to the default; writes that cannot create their
// file change nothing. Numbers are read from at most 511 bytes.
int         ReadINIInt(const char* ini, const char* section, const char* key, int defaultValue);
bool        ReadINIBool(const char* ini, const char* section, const char* key, bool defaultValue);
float       ReadINIFloat(const char* ini, const char* section, const char* key, float defaultValue);
void        ReadINIString(const char* ini, const char* section, const char* key, char* value,
                          unsigned int size);          // value holds the default on entry
void        WriteINIInt(const char* ini, const char* section, const char* key, int value);      // "%d"
void        WriteINIBool(const char* ini, const char* section, const char* key, bool value);    // 1 or 0
void        WriteINIFloat(const char* ini, const char* section, const char* key, float value);  // "%f"
void        WriteINIString(const char* ini, const char* section, const char* key, const char* value);
int         StripControlAs(CJString* text);             // removes every byte 0x01; 1 when there was one

// Names of INI files in use.
CJString    GetDefaultConfigFilename();                 // "./Config.INI"
CJString    GetGameConfigFilename(const char* programName, bool installWritable);  // "./%s.CFG", else "%sCD.INI"

// Imports a classic INI file from the program's folder (found ignoring case)
// into the values of the INI file of that name. Nothing when it is missing.
void        unixParseINI(const char* name);

// An INI file name and a default section for the callers that read and write
// texts. Names and texts hold at most 255 characters; 16-bit texts travel in
// their "UNICODE-HEX<" form.
class CConfigFile {
public:
    constexpr   CConfigFile() : m_FileName{"./Config.INI"}, m_SectionName{"Options"} {}
                CConfigFile(const char* file, const char* section);     // then imports the classic file

    void        SetFileName(const char* file);
    void        SetSectionName(const char* section);
    const char* GetFileName() const                     { return m_FileName; }
    const char* GetSectionName() const                  { return m_SectionName; }

    void        GetString(const char* key, CJString* value) const;      // value holds the default on entry
    void        GetString(const char* section, const char* key, CJString* value) const;
    void        WriteString(const char* key, const char* value) const;
    void        WriteString(const char* section, const char* key, const char* value) const;
    void        WriteString(const char* key, const CJString& value) const;
    void        WriteString(const char* section, const char* key, const CJString& value) const;

private:
    char        m_FileName[256];
    char        m_SectionName[256];
};

extern CConfigFile ConfigFile;                          // the game's settings file, named by the game base

// Registry emulation. Key paths use "\" (or "/") between their levels.
CJString    RegistryGetStringValue(const char* key, const char* valueName, bool* found);  // found may be null
int         RegistryGetIntValue(const char* key, const char* valueName, bool* found);     // 0 when missing
int         RegistrySetStringValue(const char* key, const char* valueName, const char* value);  // 1: text written
int         RegistrySetIntValue(const char* key, const char* valueName, int value);
bool        RegistryIsKeyPresent(const char* key);
bool        RegistryCreateKey(const char* key);

// The machine-wide registry and file associations do not exist here.
int         RegistryLocalMachineGetStringValue(const char* key, const char* valueName, CJString& value);  // "", 0
int         RegistryLocalMachineRecursiveSearchForValueNameSubString(const char* key, const char* subString,
                                                                     CJString& value);  // 0
void        UpdateFileAssociations();
int         RegistrySetFileAssociationExtension(const CJString& extension, const CJString& type);      // 2
int         RegistrySetFileAssociationOpenCommand(const CJString& type, const CJString& command);      // 2
int         RegistrySetFileAssociationIcon(const CJString& type, const CJString& icon);                // 2
