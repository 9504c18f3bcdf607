#include "foundation/LocalizedText.h"

#include <cstdio>
#include <cstring>

#include "foundation/Array.h"
#include "foundation/File.h"
#include "foundation/List.h"
#include "foundation/Platform.h"

const uint32_t ENGLISH_STRING_DELIMITER_LENGTH = sizeof(ENGLISH_STRING_DELIMITER) - 1;
const uint32_t LOCALIZED_STRING_DELIMITER_LENGTH = sizeof(LOCALIZED_STRING_DELIMITER) - 1;
const uint32_t END_LOCALIZATION_LINE_STRING_DELIMITER_LENGTH = sizeof(END_LOCALIZATION_LINE_STRING_DELIMITER) - 1;
const uint32_t ANNOTATION_FORMAT_STRING_LENGTH = sizeof(ANNOTATION_FORMAT_STRING) - 1 - 2;

CLocalizedText LocalizedText;
int32_t SLocalizedFileLoaded = 0;
int32_t CLocalizedText::s_ValidationEnabled = 1;
int32_t CLocalizedText::s_AddExtraTextToTranslation = 0;

namespace {

const uint32_t kTableGrowth = 10;

struct CQueuedText {
    CJString*   m_pString;
    const char* m_pComment;
    CLocalizedText::CSimulateTranslation m_Simulate;
};

// Texts made before the program starts queue themselves here from any file's
// static initialisers, so the queue is made on first use. It is never
// destroyed: static texts leave it from their destructors at exit.
CList<CQueuedText>& TranslationQueue() {
    static CList<CQueuedText>* s_pQueue = new CList<CQueuedText>;
    return *s_pQueue;
}

bool StartsWith(const CJString& line, const char* delimiter, uint32_t length) {
    return line.GetLen() >= length && line.ComparePartialNoCase(delimiter, length) == 0;
}

// The key a text is stored under: the text alone, or with its translator
// comment as 'text[END] (comment)', the form the file's English lines take.
CJString MakeKey(const CJString& text, const char* comment) {
    CJString key(text);
    if (comment && *comment) {
        key += END_LOCALIZATION_LINE_STRING_DELIMITER;
        CJString note;
        note.Format(ANNOTATION_FORMAT_STRING, comment);
        key += note;
    }
    return key;
}

} // namespace

// ---------------------------------------------------------------- the table

void CLocalizedText::Grow() {
    CLocalizedTextPair* grown = new CLocalizedTextPair[m_Capacity + kTableGrowth];
    for (uint32_t i = 0; i < m_Count; ++i)
        grown[i] = m_pTable[i];
    delete[] m_pTable;
    m_pTable = grown;
    m_Capacity += kTableGrowth;
}

void CLocalizedText::Add(const CJString* key, const CJString* local, bool sort) {
    if (m_Count == m_Capacity)
        Grow();                     // only a table nobody loaded: its first pairs
    m_pTable[m_Count].m_English = *key;
    m_pTable[m_Count].m_Local = *local;
    if (++m_Count == m_Capacity)
        Grow();
    if (sort)
        Sort();
}

int CLocalizedText::CompairItems(const void* a, const void* b) {
    return static_cast<const CLocalizedTextPair*>(a)->m_English.Compare(
        static_cast<const CLocalizedTextPair*>(b)->m_English);
}

// The pairs move as bytes: a string is one pointer to its shared block.
void CLocalizedText::Sort() {
    if (m_Count != 0)
        SortArrayItems(static_cast<void*>(m_pTable), m_Count, sizeof(CLocalizedTextPair), CompairItems);
}

void CLocalizedText::RemoveTables() {
    delete[] m_pTable;
    m_pTable = nullptr;
    m_Count = 0;
    m_Capacity = 0;
}

bool CLocalizedText::DoesStringContainExtraTextAddedToSimulateTranslation(const CJString* text) {
    return text->GetCharacter(0) <= 3;
}

// ---------------------------------------------------------------- reports and checks

void CLocalizedText::ReportError(CJString message, unsigned int line, const CJString& english) {
    m_Error = 1;
    CJString text;
    text.Format("Error in localization text at line %d.  ", int(line));
    text += message;
    if (!english.IsEmpty()) {
        text += "  The problem occured in the line with english text of \"";
        text += english;
        text += "\"";
    }
    if (text.IsUnicode())
        text.ConvertToASCII();
    ShowSystemMessage("Error in localization text", text.GetCharPtr());
}

// Every placeholder of the English text must be in the local text as often as
// it is in the English one: "%d", "%s", "%%" and bracket tokens like "%s[Name]".
// A "%" before a blank, "," or "." is a plain percent sign ("50% off").
void CLocalizedText::ValidateTranslatedString(unsigned int line, const CJString& english, const CJString& local) {
    if (!s_ValidationEnabled)
        return;
    CJString rest(local);
    const uint32_t length = english.GetLen();
    uint32_t i = 0;
    while (i < length) {
        if (english.GetCharacter(i) != '%') {
            ++i;
            continue;
        }
        CJString token;
        if (english.GetCharElse0(i + 2) == '[') {
            const int32_t close = english.FindCharacter(']', i + 3);
            if (close < 0) {
                ReportError("Bad string to be localized.  No closing ]", line, english);
                ++i;
                continue;
            }
            token = english.Mid(i, uint32_t(close) + 1 - i);
        } else {
            const unsigned short next = english.GetCharElse0(i + 1);
            if (next == ' ' || next == ',' || next == '.') {
                ++i;
                continue;
            }
            token = english.Mid(i, 2);
        }
        const int32_t at = rest.FindString(token);
        if (at < 0) {
            CJString message("Bad Localization.  Localized version of the string is missing the \"");
            message += token;
            message += "\" token";
            ReportError(message, line, english);
        } else {
            rest.RemovePartOfString(uint32_t(at), token.GetLen());
        }
        i += token.GetLen();
    }
}

// ---------------------------------------------------------------- loading

namespace {

// Joins the following lines to text with line feeds until a line holds "[END]".
// A line that starts a new part means the previous part lost its "[END]".
void ContinueUntilEnd(CLocalizedText* table, CFile* file, CJString* line, CJString* text, const CJString* english) {
    while (line->FindString(END_LOCALIZATION_LINE_STRING_DELIMITER) < 0 && file->ReadLine(line)) {
        if (StartsWith(*line, LOCALIZED_STRING_DELIMITER, LOCALIZED_STRING_DELIMITER_LENGTH) ||
            StartsWith(*line, ENGLISH_STRING_DELIMITER, ENGLISH_STRING_DELIMITER_LENGTH)) {
            CJString message("Found the begining of a new line before the previous line was properly terminated.  "
                             "The previous line is mising a proper \"");
            message += END_LOCALIZATION_LINE_STRING_DELIMITER;
            message += "\".";
            table->ReportError(message, uint32_t(file->GetLineNumber()), english ? *english : *text);
        }
        *text += "\n";
        *text += *line;
    }
}

CJString ExpectedLineMessage(const char* delimiter, const CJString& line) {
    CJString message("Was expecting to find a line starting with \"");
    message += delimiter;
    message += "\" but instead found \"";
    message += line;
    message += "\".  ";
    return message;
}

} // namespace

bool CLocalizedText::Load(const char* name, bool addExtraText) {
    m_Error = 0;
    snprintf(m_FileName, sizeof(m_FileName), "%s", name ? name : "");
    m_FoundThroughDataPath = 0;
    CFile file;
    if (!file.Open(m_FileName, kFileRead | kFileNativePath | kFileReadIntoMemory)) {
        m_FoundThroughDataPath = 1;
        if (!file.Open(m_FileName, kFileRead)) {
            ProcessForceAddQueue();
            return false;
        }
    }
    s_AddExtraTextToTranslation = addExtraText ? 1 : 0;
    RemoveTables();
    m_pTable = new CLocalizedTextPair[kTableGrowth];
    m_Capacity = kTableGrowth;

    CJString line;
    while (file.ReadLine(&line)) {
        if (!StartsWith(line, ENGLISH_STRING_DELIMITER, ENGLISH_STRING_DELIMITER_LENGTH)) {
            if (!line.IsAllWhiteSpace())
                ReportError(ExpectedLineMessage(ENGLISH_STRING_DELIMITER, line), uint32_t(file.GetLineNumber()),
                            CJString());
            continue;
        }
        CJString english = line.Mid(ENGLISH_STRING_DELIMITER_LENGTH);
        ContinueUntilEnd(this, &file, &line, &english, nullptr);
        const int32_t englishEnd = english.FindString(END_LOCALIZATION_LINE_STRING_DELIMITER);
        if (englishEnd < 0) {
            ReportError("Could not find the \"[END]\" in the english version of the string\"",
                        uint32_t(file.GetLineNumber()), english);
        } else if (uint32_t(englishEnd) + END_LOCALIZATION_LINE_STRING_DELIMITER_LENGTH == english.GetLen()) {
            english = english.Mid(0, uint32_t(englishEnd));
        }

        if (!file.ReadLine(&line))
            line.Empty();
        if (!StartsWith(line, LOCALIZED_STRING_DELIMITER, LOCALIZED_STRING_DELIMITER_LENGTH))
            ReportError(ExpectedLineMessage(LOCALIZED_STRING_DELIMITER, line), uint32_t(file.GetLineNumber()),
                        english);
        CJString local = line.Mid(LOCALIZED_STRING_DELIMITER_LENGTH);
        ContinueUntilEnd(this, &file, &line, &local, &english);
        const int32_t localEnd = local.FindString(END_LOCALIZATION_LINE_STRING_DELIMITER);
        if (localEnd < 0)
            ReportError("Could not find the \"[END]\" in the localized version of the string\"",
                        uint32_t(file.GetLineNumber()), english);
        else
            local = local.Mid(0, uint32_t(localEnd));

        const int32_t keyEnd = english.FindString(END_LOCALIZATION_LINE_STRING_DELIMITER);
        ValidateTranslatedString(uint32_t(file.GetLineNumber()), keyEnd < 0 ? english : english.Mid(0, uint32_t(keyEnd)),
                                 local);
        Add(&english, &local, false);
    }

    // The messages have told the translator every fault; a half-read table would
    // show a mix of languages, so the program stops here.
    if (m_Error)
        ExitProgram(-1);
    Sort();
    file.Close();
    ProcessForceAddQueue();
    SLocalizedFileLoaded = 1;
    return true;
}

// ---------------------------------------------------------------- translating

void CLocalizedText::Translate(CJString* text, const char* comment, CSimulateTranslation) {
    if (!text || text->IsEmpty())
        return;
    const CJString english(*text);
    if (m_pTable) {
        const CJString key = MakeKey(*text, comment);
        int32_t lo = 0, hi = int32_t(m_Count) - 1;
        bool found = false;
        while (lo <= hi) {
            const int32_t probe = (lo + hi) / 2;
            const int d = key.Compare(m_pTable[probe].m_English);
            if (d == 0) {
                text->Set(m_pTable[probe].m_Local);
                found = true;
                break;
            }
            if (d < 0)
                hi = probe - 1;
            else
                lo = probe + 1;
        }
        if (!found) {
            // From now on the English text stands in as its own translation, so
            // the entry is appended to the file only once.
            Add(&key, text, true);
            AppendEntryToFile(*text, comment);
        }
    }
    if (m_pProcessString)
        m_pProcessString(text);
    ValidateTranslatedString(uint32_t(-1), english, *text);
}

// A file whose last line has no line break would glue the new entry onto it and
// break the file for the next start, so one is written first.
void CLocalizedText::AppendEntryToFile(const CJString& text, const char* comment) {
    CFile file;
    if (!file.Open(m_FileName, kFileWrite | (m_FoundThroughDataPath ? 0u : kFileNativePath)))
        return;
    const uint32_t length = file.GetLength();
    if (length != 0) {
        char last = 0;
        file.SeekAbsolute(int(length - 1));
        file.Read(&last, 1);
        file.SeekAbsolute(int(length));
        if (last != '\n' && last != '\r')
            file.WriteLine(static_cast<const char*>(nullptr));
    }
    CJString line(ENGLISH_STRING_DELIMITER);
    line += MakeKey(text, comment);
    if (!comment || !*comment)
        line += END_LOCALIZATION_LINE_STRING_DELIMITER;
    file.WriteLine(line);
    line = LOCALIZED_STRING_DELIMITER;
    line += text;
    line += END_LOCALIZATION_LINE_STRING_DELIMITER;
    file.WriteLine(line);
    file.WriteLine("");
    file.Close();
}

// ---------------------------------------------------------------- the queue

// A text made after the file was loaded (a function's static, say) would
// otherwise wait for a load that never comes: it is translated at once.
void CLocalizedText::QueToBeGottenWhenAvailable2(CJString* text, const char* comment, CSimulateTranslation simulate) {
    if (!text || text->IsEmpty())
        return;
    CQueuedText entry = {text, comment, simulate};
    TranslationQueue().Add(entry);
    if (SLocalizedFileLoaded)
        LocalizedText.Translate(text, comment, simulate);
}

void CLocalizedText::RemoveFromQueue(const CJString* text) {
    CList<CQueuedText>& queue = TranslationQueue();
    // Statics go in the reverse order of their making: search from the end.
    for (uint32_t i = queue.GetCount(); i-- > 0;)
        if (queue[i].m_pString == text) {
            queue.RemoveByIndex(i);
            return;
        }
}

void CLocalizedText::ProcessForceAddQueue() {
    CList<CQueuedText>& queue = TranslationQueue();
    for (uint32_t i = 0; i < queue.GetCount(); ++i)
        Translate(queue[i].m_pString, queue[i].m_pComment, queue[i].m_Simulate);
}

// ---------------------------------------------------------------- texts

CTranslatedJString::CTranslatedJString(const char* english, const char* comment,
                                       CLocalizedText::CSimulateTranslation simulate)
    : CJString(english), m_pEnglish(english) {
    CLocalizedText::QueToBeGottenWhenAvailable2(this, comment, simulate);
}

CTranslatedJString::~CTranslatedJString() { CLocalizedText::RemoveFromQueue(this); }

CLocalizedStringProperty::CLocalizedStringProperty(const CJString* english, const CJString* local)
    : m_English(*english), m_Local(*local) {}

void CLocalizedStringProperty::EnglishChanged_FixLocal() {
    m_Local = m_English;
    LocalizedText.Translate(&m_Local, nullptr, CLocalizedText::kDontSimulateTranslation);
}
