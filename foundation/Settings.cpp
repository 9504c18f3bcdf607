/*
 * Stores INI-style settings and registry-style values as one small file per value under the
 * preferences folder: an INI value at <prefs>/INI/<ini path>/<section>/<key>, a registry value at
 * <prefs>/Registry/<key levels>/<value name>, with each name escaped so it stays a single file
 * name. Readers build the path, find the file ignoring case and parse its text, keeping the
 * caller's default when it cannot be read. Writers strip bytes 0x01 and replace the file in one
 * rename. unixParseINI copies a text INI file beside the program into these files, and every
 * CConfigFile runs it on construction before it serves reads and writes for its file and section.
 */
#include "foundation/Settings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/File.h"
#include "foundation/JString.h"
#include "foundation/PathUtils.h"
#include "foundation/Platform.h"
#include "foundation/TextHelpers.h"

// Being global, its constructor, and with it the INI import for its file name, runs during static
// initialisation.
CConfigFile ConfigFile;

namespace {

const uint32_t kNumberTextSize = 512;          // a number's text is read from at most 511 bytes
// GetString's buffer: a string read through CConfigFile keeps at most 255 bytes, fewer when its
// default is marked with 0x01.
const uint32_t kConfigTextSize = 256;
// Import lines are cut to this many bytes before parsing.
const uint32_t kImportLineLength = 511;
// A default string holding this byte asks ReadINIString to put it before every byte it reads.
const char kControlA = '\x01';

// ---------------------------------------------------------------- names

bool NeedsEscape(unsigned char c, uint32_t at) {
    // The escape character itself is escaped ("%" becomes "%25"), so no name can encode to
    // another's result; a leading "." is escaped so ".", ".." and hidden names never appear, e.g.
    // ".." becomes "%2E.".
    return c == '/' || c == '\\' || c == '%' || c < 0x20 || c == 0x7F || (at == 0 && c == '.');
}

// Appends name as one file name, escaping what would make it a path, a hidden
// name or a special folder. False when it does not fit.
bool AppendEncodedName(char* out, uint32_t size, const char* name) {
    static const char kHex[] = "0123456789ABCDEF";
    uint32_t o = uint32_t(strlen(out));
    // An empty name becomes "%00", a real file name that no non-empty name encodes to, since every
    // "%" of a name is escaped.
    if (!*name) {
        // Room for the three escape bytes plus the terminator; callers give up on false.
        if (o + 3 >= size)
            return false;
        memcpy(out + o, "%00", 4);
        return true;
    }
    for (uint32_t i = 0; name[i]; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (NeedsEscape(c, i)) {
            if (o + 3 >= size)
                return false;
            out[o++] = '%';
            // High then low nibble, e.g. "/" (0x2F) becomes "%2F".
            out[o++] = kHex[c >> 4];
            out[o++] = kHex[c & 15];
        } else {
            if (o + 1 >= size)
                return false;
            out[o++] = char(c);
        }
    }
    out[o] = 0;
    return true;
}

bool AppendText(char* out, uint32_t size, const char* text) {
    const size_t o = strlen(out), n = strlen(text);
    // All of text or nothing; n + 1 also copies the terminator.
    if (o + n >= size)
        return false;
    memcpy(out + o, text, n + 1);
    return true;
}

// The INI file's name is a path the program chooses ("./Config.INI"); only a
// ".." level could lead out of the settings, so such a level is escaped.
bool AppendININame(char* out, uint32_t size, const char* ini) {
    // Splits at either separator and joins with "/", e.g. "./Config.INI" stays "./Config.INI"
    // while "a\\..\\b" becomes "a/%2E./b".
    const char* p = ini;
    for (;;) {
        const char* end = p;
        while (*end && *end != '/' && *end != '\\')
            ++end;
        const bool parent = end - p == 2 && p[0] == '.' && p[1] == '.';
        // The level is copied so it can be appended with its own terminator.
        if (!AppendText(out, size, parent ? "%2E." : CJString(p, uint32_t(end - p)).GetCharPtr()))
            return false;
        if (!*end)
            return true;
        if (!AppendText(out, size, "/"))
            return false;
        p = end + 1;
    }
}

// A name without its bytes 0x01; the section also without its leading white space.
CJString CleanName(const char* name, bool skipLeadingWhiteSpace) {
    CJString clean(name);
    StripControlAs(&clean);
    // Only sections lose leading white space; keys keep theirs.
    if (skipLeadingWhiteSpace)
        clean.LTrim();
    return clean;
}

bool MakeINIFolder(char* out, const char* ini, const char* section) {
    if (!BuildPrefPath(out, kMaxPathLength))
        return false;
    // A null ini or section counts as empty, so an empty section gives the folder "%00".
    return AppendText(out, kMaxPathLength, "/INI/") && AppendININame(out, kMaxPathLength, ini ? ini : "") &&
           AppendText(out, kMaxPathLength, "/") &&
           AppendEncodedName(out, kMaxPathLength, CleanName(section ? section : "", true).GetCharPtr());
}

bool AppendKeyName(char* out, const char* key) {
    // A null key counts as empty and becomes the file "%00".
    return AppendText(out, kMaxPathLength, "/") &&
           AppendEncodedName(out, kMaxPathLength, CleanName(key ? key : "", false).GetCharPtr());
}

bool MakeINIValuePath(char* out, const char* ini, const char* section, const char* key) {
    return MakeINIFolder(out, ini, section) && AppendKeyName(out, key);
}

// "<prefs>/Registry" and the key's levels, each level one escaped name.
bool MakeRegistryKeyFolder(char* out, const char* key) {
    if (!BuildPrefPath(out, kMaxPathLength) || !AppendText(out, kMaxPathLength, "/Registry"))
        return false;
    const char* p = key ? key : "";
    while (*p) {
        const char* end = p;
        while (*end && *end != '/' && *end != '\\')
            ++end;
        // Empty levels are skipped, so "A//B", "\\A\\B" and "A/B" name one folder; a null or empty
        // key gives "<prefs>/Registry" itself.
        if (end != p && (!AppendText(out, kMaxPathLength, "/") ||
                         !AppendEncodedName(out, kMaxPathLength, CJString(p, uint32_t(end - p)).GetCharPtr())))
            return false;
        // At the terminator p stays put so the loop ends instead of reading past it.
        p = *end ? end + 1 : end;
    }
    return true;
}

bool MakeRegistryValuePath(char* out, const char* key, const char* valueName) {
    return MakeRegistryKeyFolder(out, key) && AppendText(out, kMaxPathLength, "/") &&
           AppendEncodedName(out, kMaxPathLength, valueName ? valueName : "");
}

// ---------------------------------------------------------------- value files

// Reads up to max bytes of a value file (looked up ignoring case). -1 when it
// cannot be opened.
int32_t ReadValueFile(const char* path, char* out, uint32_t max) {
    char resolved[kMaxPathLength];
    strcpy(resolved, path);
    if (!findFileCase(resolved))
        return -1;
    const int fd = open(resolved, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat info;
    // A folder of the same name is not a value: it reads as -1.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return -1;
    }
    uint32_t got = 0;
    // read may return fewer bytes than asked; EINTR is retried, and end of file or an error stops
    // with what was read so far.
    while (got < max) {
        const ssize_t n = read(fd, out + got, max - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += uint32_t(n);
    }
    close(fd);
    return int32_t(got);
}

bool WriteAll(int fd, const char* data, uint32_t n) {
    // A partial write continues from where it stopped; a zero write counts as failure so the loop
    // cannot spin.
    while (n) {
        const ssize_t w = write(fd, data, n);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        data += w;
        n -= uint32_t(w);
    }
    return true;
}

// Writes a value file: the folder chain is made (owner-only), the bytes go to
// a temporary file in the same folder, reach the disk, and the file is renamed
// over the old value, so a crash leaves either the old value or the new one.
// An existing file whose name differs only in case is the one replaced.
bool WriteValueFile(const char* folder, const char* path, const char* data, uint32_t n) {
    if (!CreateDirectoryRecursive(folder))
        return false;
    char resolvedFolder[kMaxPathLength];
    strcpy(resolvedFolder, folder);
    // An existing folder spelt in another case is the one used.
    if (!findFileCase(resolvedFolder))
        return false;
    // Escaped names hold no separator: the path's last part is the whole name.
    char target[kMaxPathLength];
    // A negative snprintf result turns huge as unsigned, so it fails too.
    if (uint32_t(snprintf(target, sizeof(target), "%s/%s", resolvedFolder, GetFileNameFromPathName(path))) >=
        sizeof(target))
        return false;
    searchForCase(target);

    // A file that already holds these bytes stays as it is: windows store
    // their places each time they close, mostly unchanged, and every rewrite
    // waits for the disk.
    if (n < 4096) {
        char existing[4096];
        // Asking n + 1 bytes catches a longer file: old "12" against new "1" gives 2, not 1, and
        // is rewritten.
        const int32_t got = ReadValueFile(target, existing, n + 1);
        if (got == int32_t(n) && memcmp(existing, data, n) == 0)
            return true;
    }

    // Escaped names never begin with ".", so the temporary name meets no value.
    char temporary[kMaxPathLength];
    if (uint32_t(snprintf(temporary, sizeof(temporary), "%s/.tmp-XXXXXX", resolvedFolder)) >= sizeof(temporary))
        return false;
    // mkostemp fills in the X's and creates the file exclusively.
    const int fd = mkostemp(temporary, O_CLOEXEC);
    if (fd < 0)
        return false;
    // fsync before the rename, so the new name never points at bytes still unwritten.
    bool ok = WriteAll(fd, data, n) && fsync(fd) == 0;
    // The close happens and is checked even when writing failed.
    ok = close(fd) == 0 && ok;
    if (ok)
        ok = rename(temporary, target) == 0;
    // On any failure the temporary file goes and the old value stays.
    if (!ok)
        unlink(temporary);
    return ok;
}

bool WriteINIValue(const char* ini, const char* section, const char* key, const char* text) {
    char folder[kMaxPathLength], path[kMaxPathLength];
    if (!MakeINIFolder(folder, ini, section))
        return false;
    // The value path extends the same folder string, so the folder made and the file written
    // agree.
    strcpy(path, folder);
    if (!AppendKeyName(path, key))
        return false;
    // The file holds the text without its terminator.
    return WriteValueFile(folder, path, text, uint32_t(strlen(text)));
}

// The value's text, NUL-terminated; false when the file is missing or empty.
bool ReadININumberText(const char* ini, const char* section, const char* key, char* text) {
    char path[kMaxPathLength];
    if (!MakeINIValuePath(path, ini, section, key))
        return false;
    // At most 511 bytes, leaving room for the terminator written below.
    const int32_t got = ReadValueFile(path, text, kNumberTextSize - 1);
    // An empty file counts as missing, so numbers keep their default.
    if (got <= 0)
        return false;
    text[got] = 0;
    return true;
}

} // namespace

// ---------------------------------------------------------------- INI values

int StripControlAs(CJString* text) {
    // Returns 1 when the text held a 0x01 and was rebuilt without it, 0 when it is left untouched.
    if (text->FindCharacter(uint8_t(kControlA)) < 0)
        return 0;
    CJString stripped;
    const uint32_t n = text->GetLen();
    for (uint32_t i = 0; i < n; ++i) {
        const unsigned short c = text->GetCharacter(i);
        if (c != uint8_t(kControlA))
            stripped += c;
    }
    text->Set(stripped);
    return 1;
}

int ReadINIInt(const char* ini, const char* section, const char* key, int defaultValue) {
    char text[kNumberTextSize];
    // atoi gives 0 for text that is not a number ("abc") and stops at the first non-digit ("12px"
    // gives 12).
    return ReadININumberText(ini, section, key, text) ? atoi(text) : defaultValue;
}

bool ReadINIBool(const char* ini, const char* section, const char* key, bool defaultValue) {
    // Any non-zero stored number is true; unreadable text reads 0, so false.
    return ReadINIInt(ini, section, key, defaultValue ? 1 : 0) != 0;
}

float ReadINIFloat(const char* ini, const char* section, const char* key, float defaultValue) {
    char text[kNumberTextSize];
    return ReadININumberText(ini, section, key, text) ? float(atof(text)) : defaultValue;
}

void ReadINIString(const char* ini, const char* section, const char* key, char* value, unsigned int size) {
    // value holds the default on entry and stays so when the file cannot be opened; an empty file
    // still gives an empty string.
    if (!value || size == 0)
        return;
    const bool marked = strchr(value, kControlA) != nullptr;
    char path[kMaxPathLength];
    if (!MakeINIValuePath(path, ini, section, key))
        return;
    char* bytes = new char[size];
    const int32_t got = ReadValueFile(path, bytes, size - 1);
    if (got >= 0) {
        // Only whole pairs fit after a marked default: never more than size - 1 bytes.
        uint32_t o = 0;
        for (int32_t i = 0; i < got; ++i) {
            if (marked) {
                // With size 8 at most 7 bytes fit: pairs stop at o = 6, so three stored bytes come
                // back.
                if (o + 2 > size - 1)
                    break;
                value[o++] = kControlA;
            }
            value[o++] = bytes[i];
        }
        value[o] = 0;
    }
    delete[] bytes;
}

void WriteINIInt(const char* ini, const char* section, const char* key, int value) {
    char text[16];
    // Sixteen bytes hold any int, e.g. "-2147483648".
    snprintf(text, sizeof(text), "%d", value);
    WriteINIValue(ini, section, key, text);
}

void WriteINIBool(const char* ini, const char* section, const char* key, bool value) {
    WriteINIValue(ini, section, key, value ? "1" : "0");
}

void WriteINIFloat(const char* ini, const char* section, const char* key, float value) {
    CJString text;
    // "%f" keeps six decimals, e.g. 0.5 is stored as "0.500000".
    text.Format("%f", double(value));
    WriteINIValue(ini, section, key, text.GetCharPtr());
}

void WriteINIString(const char* ini, const char* section, const char* key, const char* value) {
    CJString text(value);
    // A marked string read back and written again is stored as its plain bytes.
    StripControlAs(&text);
    WriteINIValue(ini, section, key, text.GetCharPtr());
}

CJString GetDefaultConfigFilename() { return CJString("./Config.INI"); }

CJString GetGameConfigFilename(const char* programName, bool installWritable) {
    CJString name;
    // For "Game": "./Game.CFG" when installWritable, else "GameCD.INI".
    name.Format(installWritable ? "./%s.CFG" : "%sCD.INI", programName ? programName : "");
    return name;
}

// ---------------------------------------------------------------- import

void unixParseINI(const char* name) {
    char path[kMaxPathLength];
    if (!name || !GetProgramPath(path, sizeof(path)))
        return;
    AppendPathSeparatorIfNeeded(path);
    if (!AppendText(path, sizeof(path), name) || !findFileCase(path))
        return;
    CFile file;
    if (!file.Open(path, kFileRead | kFileNativePath | kFileNoLoadOrderLog))
        return;
    CJString line;
    CJString section;
    bool inSection = false;
    char text[kImportLineLength + 1];
    while (file.ReadLine(&line)) {
        // Unicode lines are brought to single bytes before parsing.
        if (line.IsUnicode())
            line.ConvertToASCII();
        snprintf(text, sizeof(text), "%s", line.GetCharPtr());
        char* p = FindFirstNonWhiteSpace(text);
        RTrim(p);
        const size_t n = strlen(p);
        // A header needs its closing bracket; a "[" line without one is skipped and the current
        // section stays.
        if (p[0] == '[') {
            if (n >= 2 && p[n - 1] == ']') {
                p[n - 1] = 0;
                section = p + 1;
                inSection = true;
            }
            continue;
        }
        // Comments and lines before the first section are skipped.
        if (p[0] == ';' || !inSection)
            continue;
        char* equals = strchr(p, '=');
        // Lines without "=" or with an empty key are skipped.
        if (!equals || equals == p)
            continue;
        *equals = 0;
        RTrim(p);
        // Key trimmed on both sides, value on both; each import writes every value, so the text
        // file's values replace stored ones with the same key.
        WriteINIString(name, section.GetCharPtr(), p, FindFirstNonWhiteSpace(equals + 1));
    }
}

// ---------------------------------------------------------------- CConfigFile

CConfigFile::CConfigFile(const char* file, const char* section) : m_FileName{}, m_SectionName{} {
    SetFileName(file);
    SetSectionName(section);
    unixParseINI(m_FileName);
}

// Longer names are cut to the buffer; null becomes empty.
void CConfigFile::SetFileName(const char* file) { snprintf(m_FileName, sizeof(m_FileName), "%s", file ? file : ""); }

void CConfigFile::SetSectionName(const char* section) {
    snprintf(m_SectionName, sizeof(m_SectionName), "%s", section ? section : "");
}

void CConfigFile::GetString(const char* key, CJString* value) const { GetString(m_SectionName, key, value); }

void CConfigFile::GetString(const char* section, const char* key, CJString* value) const {
    // The incoming value is the default; a Unicode one is hex-encoded to pass through the byte
    // buffer, and the decode below turns a hex-encoded stored value back.
    CJString fallback = value->IsUnicode() ? value->EncodeUnicodeAsHex() : *value;
    char text[kConfigTextSize];
    snprintf(text, sizeof(text), "%s", fallback.GetCharPtr());
    ReadINIString(m_FileName, section, key, text, sizeof(text));
    value->Set(text);
    value->DecodeHexUnicode();
}

void CConfigFile::WriteString(const char* key, const char* value) const {
    WriteINIString(m_FileName, m_SectionName, key, value);
}

void CConfigFile::WriteString(const char* section, const char* key, const char* value) const {
    WriteINIString(m_FileName, section, key, value);
}

void CConfigFile::WriteString(const char* key, const CJString& value) const {
    WriteString(m_SectionName, key, value);
}

void CConfigFile::WriteString(const char* section, const char* key, const CJString& value) const {
    // Unicode values are stored hex-encoded, which GetString decodes.
    if (value.IsUnicode())
        WriteINIString(m_FileName, section, key, value.EncodeUnicodeAsHex().GetCharPtr());
    else
        WriteINIString(m_FileName, section, key, value.GetCharPtr());
}

// ---------------------------------------------------------------- registry

CJString RegistryGetStringValue(const char* key, const char* valueName, bool* found) {
    if (found)
        *found = false;
    char path[kMaxPathLength];
    if (!MakeRegistryValuePath(path, key, valueName) || !findFileCase(path))
        return CJString();
    struct stat info;
    // The size limit keeps size + 1 from overflowing.
    if (stat(path, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > 0x7FFFFFFF)
        return CJString();
    const uint32_t size = uint32_t(info.st_size);
    char* text = new char[size + 1];
    const int32_t got = ReadValueFile(path, text, size);
    CJString value;
    if (got >= 0)
        value.Set(text, uint32_t(got));
    delete[] text;
    if (found)
        *found = got >= 0 && uint32_t(got) == size;
    return value;
}

int RegistryGetIntValue(const char* key, const char* valueName, bool* found) {
    bool whole = false;
    const CJString text = RegistryGetStringValue(key, valueName, &whole);
    int value = 0;
    // Not found unless the text begins with a number: "abc" gives 0 and false.
    const bool read = whole && sscanf(text.GetCharPtr(), "%d", &value) == 1;
    if (found)
        *found = read;
    return read ? value : 0;
}

int RegistrySetStringValue(const char* key, const char* valueName, const char* value) {
    char folder[kMaxPathLength], path[kMaxPathLength];
    if (!MakeRegistryKeyFolder(folder, key) || !MakeRegistryValuePath(path, key, valueName))
        return 0;
    const uint32_t n = value ? uint32_t(strlen(value)) : 0;
    // A null or empty value is still written, as an empty file, but returns 0.
    return WriteValueFile(folder, path, value ? value : "", n) && n != 0 ? 1 : 0;
}

int RegistrySetIntValue(const char* key, const char* valueName, int value) {
    char text[16];
    snprintf(text, sizeof(text), "%d", value);
    return RegistrySetStringValue(key, valueName, text);
}

bool RegistryIsKeyPresent(const char* key) {
    char folder[kMaxPathLength];
    // A key is present when its folder exists.
    return MakeRegistryKeyFolder(folder, key) && FolderExists(folder);
}

bool RegistryCreateKey(const char* key) {
    char folder[kMaxPathLength];
    return MakeRegistryKeyFolder(folder, key) && CreateDirectoryRecursive(folder);
}

int RegistryLocalMachineGetStringValue(const char*, const char*, CJString& value) {
    // Always empties value and returns 0.
    value.Empty();
    return 0;
}

int RegistryLocalMachineRecursiveSearchForValueNameSubString(const char*, const char*, CJString&) { return 0; }

void UpdateFileAssociations() {}

// These three do nothing and return 2.
int RegistrySetFileAssociationExtension(const CJString&, const CJString&) { return 2; }

int RegistrySetFileAssociationOpenCommand(const CJString&, const CJString&) { return 2; }

int RegistrySetFileAssociationIcon(const CJString&, const CJString&) { return 2; }
