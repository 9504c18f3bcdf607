#pragma once
// Translated texts. Every text the system shows is English in the program and
// its data; "Local.txt" maps English keys to local texts. CLocalizedText is the
// table read from that file, CTranslatedJString an interface text made before
// the program starts and translated when the file is loaded, and
// CLocalizedStringProperty the English and local pair a data object keeps.

#include <cstdint>

#include "foundation/JString.h"

// The grammar of the translation file. Entries read
//   ENGLISH: text[END] (translator comment)
//   LOCALIZED: local text[END]
// and either part may run over several lines up to its "[END]".
#define ENGLISH_STRING_DELIMITER                "ENGLISH: "
#define LOCALIZED_STRING_DELIMITER              "LOCALIZED: "
#define END_LOCALIZATION_LINE_STRING_DELIMITER  "[END]"
#define ANNOTATION_FORMAT_STRING                " (%s)"

extern const uint32_t ENGLISH_STRING_DELIMITER_LENGTH;                  // 9
extern const uint32_t LOCALIZED_STRING_DELIMITER_LENGTH;                // 11
extern const uint32_t END_LOCALIZATION_LINE_STRING_DELIMITER_LENGTH;    // 5
extern const uint32_t ANNOTATION_FORMAT_STRING_LENGTH;                  // the format less its "%s"

// One key and its translation.
struct CLocalizedTextPair {
    CJString    m_English;                      // the text, or 'text[END] (comment)'
    CJString    m_Local;
};

// The translation table. There is one, LocalizedText, filled once at start-up;
// a text it lacks is added to it and appended to the file for the translators.
class CLocalizedText {
public:
    enum CSimulateTranslation : int32_t {       // simulated translation is switched off
        kDontSimulateTranslation = 0,
        kSimulateTranslation     = 1,
    };

    constexpr   CLocalizedText()
                    : m_FileName{}, m_FoundThroughDataPath(0), m_Count(0), m_Capacity(0), m_pTable(nullptr),
                      m_Error(0), m_pProcessString(nullptr) {}

    bool        Load(const char* name, bool addExtraText);     // false: no file; any fault ends the program
    void        Translate(CJString* text, const char* comment, CSimulateTranslation simulate);
    static void QueToBeGottenWhenAvailable2(CJString* text, const char* comment, CSimulateTranslation simulate);
    static void RemoveFromQueue(const CJString* text);          // a queued string that is going away
    void        ProcessForceAddQueue();                         // Translate on every queued string, in order

    void        Add(const CJString* key, const CJString* local, bool sort);
    void        Sort();                                         // by key, with case
    void        RemoveTables();
    void        ReportError(CJString message, unsigned int line, const CJString& english);
    void        ValidateTranslatedString(unsigned int line, const CJString& english, const CJString& local);

    bool        IsLocalizationFilePresent() const               { return m_pTable != nullptr; }
    void        SetProcessStringFunction(void (*process)(CJString*))  { m_pProcessString = process; }
    bool        GetAddExtraTextToTranslation() const            { return false; }
    void        AddExtraTextToTranslation(CJString*)            {}
    static bool DoesStringContainExtraTextAddedToSimulateTranslation(const CJString* text);

    uint32_t    GetCount() const                                { return m_Count; }
    uint32_t    GetCapacity() const                             { return m_Capacity; }
    const CLocalizedTextPair* GetPair(uint32_t i) const         { return &m_pTable[i]; }   // unchecked
    bool        GetErrorFlag() const                            { return m_Error != 0; }
    const char* GetFileName() const                             { return m_FileName; }
    bool        WasFoundThroughDataPath() const                 { return m_FoundThroughDataPath != 0; }

    static int32_t s_ValidationEnabled;                         // 1: placeholder checks on
    static int32_t s_AddExtraTextToTranslation;

private:
    void        Grow();                                         // 10 pairs more
    void        AppendEntryToFile(const CJString& text, const char* comment);
    static int  CompairItems(const void* a, const void* b);

    char        m_FileName[256];
    int32_t     m_FoundThroughDataPath;     // opened by the normal lookup, not as a plain path
    uint32_t    m_Count;
    uint32_t    m_Capacity;
    CLocalizedTextPair* m_pTable;           // null until a file is loaded
    int32_t     m_Error;
    void        (*m_pProcessString)(CJString*);
};

// The one table. Constant-initialised, so texts made before the program starts
// may queue themselves in any file order. It lives until the process ends.
extern CLocalizedText LocalizedText;
extern int32_t SLocalizedFileLoaded;         // 1 once a translation file has been read

// An interface text: holds its English text until the table translates it.
// Meant for static objects, all queued before the file is loaded.
class CTranslatedJString : public CJString {
public:
                CTranslatedJString(const char* english, const char* comment = nullptr,
                                   CLocalizedText::CSimulateTranslation simulate =
                                       CLocalizedText::kDontSimulateTranslation);
                ~CTranslatedJString();
                CTranslatedJString(const CTranslatedJString&) = delete;
    CTranslatedJString& operator=(const CTranslatedJString&) = delete;
    using CJString::operator=;

    const char* GetEnglish() const                      { return m_pEnglish; }

private:
    const char* m_pEnglish;
};

// The value of a translatable string property: the English text and the local
// text shown in its place.
class CLocalizedStringProperty {
public:
                CLocalizedStringProperty() {}
                CLocalizedStringProperty(const CJString* english, const CJString* local);

    const char* c_str() const                           { return m_Local.GetCharPtr(); }
    const CJString& GetLocalString() const              { return m_Local; }
    CJString&   GetModifiableLocalString()              { return m_Local; }
    const CJString& GetEnglishString() const            { return m_English; }
    CJString&   GetModifiableEnglishString()            { return m_English; }
    void        EnglishChanged_FixLocal();              // local = the English text, translated

private:
    CJString    m_English;
    CJString    m_Local;
};
