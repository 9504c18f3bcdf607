/*
 * These tests cover the text properties (CJStringProperty over plain and localized strings, and
 * CPStringProperty over char* buffers from new[]) and the blob property, using CTestNote, whose
 * property table is built in AddProperties. The helpers write one property line to a memory or
 * disk CObjectStream, followed by a marker line, then read it back as the text reader does. This
 * checks both the value and that the property consumed exactly the lines it wrote. Text comes out
 * as a single line, as a "multi-line" brace block, or in the UNICODE-HEX form when a block cannot
 * carry it. The tests also check binary and network forms, copying, defaults, setters, the blob's
 * escaped block format, the text-wrapping object and the dynamic Comment property.
 */
#include "objects/StringProperty.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "../foundation/TempFolder.h"
#include "foundation/FileBuf.h"
#include "foundation/LocalizedText.h"
#include "objects/DynamicProperty.h"
#include "objects/NetworkMessageStream.h"
#include "objects/Object.h"
#include "objects/ObjectStream.h"

// A class with one member of each text kind and a blob.
class CTestNote : public CObject {
    DECLARE_CLASS_INFO(CTestNote)
public:
    // The constructor leaves every member empty; defaults come only from ResetToDefault, as the
    // first test shows.
    CTestNote()                     { InitProperties(); }
    ~CTestNote() override           { FreeProperties(); }

    // Each setter counts its calls, so tests can tell which operations go through it.
    CJString        SetTitle(CJString v)        { ++m_SetterCalls; m_Title = v; return v; }
    char*           SetFile(const char* v)
                    {
                        ++m_SetterCalls;
                        delete[] m_pFile;
                        // The old buffer is freed and v is copied into a new one; a null v leaves
                        // the member null.
                        m_pFile = v ? strcpy(new char[strlen(v) + 1], v) : nullptr;
                        return m_pFile;
                    }

    CJString        m_Title;                    // default "Untitled", setter
    CJString        m_Script;                   // not written when empty
    CLocalizedStringProperty m_Caption;         // default "Hello"
    char*           m_pFile = nullptr;          // default "none.txt", setter
    char*           m_pPath = nullptr;          // default null
    unsigned char*  m_pThumbnail = nullptr;
    unsigned int    m_ThumbnailSize = 0;
    int             m_SetterCalls = 0;
};

DEFINE_CLASS_INFO(CTestNote, CObject, 1.0f, false)
void CTestNote::AddProperties() {
    // Title has default "Untitled" and its setter cast to the CObject member-pointer type the
    // property stores.
    AddProperty2(new CJStringProperty("Title", offsetof(CTestNote, m_Title), sizeof(CJString), (CJString*)nullptr,
                                      CProperty::kEditable, "Untitled",
                                      static_cast<CJString (CObject::*)(CJString)>(&CTestNote::SetTitle)),
                 __FILE__, __LINE__);
    AddProperty2(new CJStringProperty("Script", offsetof(CTestNote, m_Script), sizeof(CJString), (CJString*)nullptr,
                                      CProperty::kEditable, "", nullptr), __FILE__, __LINE__);
    // GetLastProperty is the Script property just added, so only Script skips writing when its
    // text is empty.
    GetLastProperty()->SetWriteToAsciiEvenWhenEmpty(false);
    // Caption is a CJStringProperty sized and typed for CLocalizedStringProperty, which the clone
    // test later sees as localized.
    AddProperty2(new CJStringProperty("Caption", offsetof(CTestNote, m_Caption), sizeof(CLocalizedStringProperty),
                                      (CLocalizedStringProperty*)nullptr, CProperty::kEditable, "Hello", nullptr),
                 __FILE__, __LINE__);
    AddProperty2(new CPStringProperty("File", offsetof(CTestNote, m_pFile), sizeof(char*), (char**)nullptr,
                                      CProperty::kEditable, "none.txt",
                                      static_cast<char* (CObject::*)(const char*)>(&CTestNote::SetFile)),
                 __FILE__, __LINE__);
    AddProperty2(new CPStringProperty("Path", offsetof(CTestNote, m_pPath), sizeof(char*), (char**)nullptr,
                                      CProperty::kEditable, nullptr, nullptr), __FILE__, __LINE__);
    // The name before "/" becomes the category ("Thumbnail"); the property is found by the part
    // after it. Two offsets tie the byte pointer to its size member.
    AddProperty2(new CBlobProperty("Thumbnail/Compressed Thumbnail", offsetof(CTestNote, m_pThumbnail),
                                   sizeof(unsigned char*), (unsigned char**)nullptr,
                                   offsetof(CTestNote, m_ThumbnailSize), sizeof(unsigned int), (unsigned int*)nullptr,
                                   CProperty::kNotEditable), __FILE__, __LINE__);
}

namespace {

const CProperty* P(const char* name) {
    return CTestNote::SGetClassInfo()->FindProperty(name);
}

const CBlobProperty* Blob() {
    return static_cast<const CBlobProperty*>(P("Compressed Thumbnail"));
}

// The reinterpret_cast relies on char16_t and unsigned short both being 16 bits wide.
CJString Wide(const std::u16string& text) {
    CJString s;
    s.SetUnicode(reinterpret_cast<const unsigned short*>(text.c_str()));
    return s;
}

// Converts a copy to 8-bit text for failure messages, leaving the tested value as it was.
std::string Narrow(const CJString& text) {
    CJString copy(text);
    copy.ConvertToASCII();
    return copy.GetCharPtr();
}

// Everything written to a memory stream so far.
std::string Contents(CObjectStream& stream) {
    // The position is saved and restored, so writing can continue after the contents are
    // inspected.
    const int32_t position = stream.GetPosition();
    std::string bytes(stream.GetLength(), '\0');
    stream.SeekAbsolute(0);
    stream.Read(&bytes[0], uint32_t(bytes.size()));
    stream.SeekAbsolute(position);
    return bytes;
}

void OpenMemory(CObjectStream& stream) {
    ASSERT_TRUE(stream.Open(new CMemFileBuf, kFileWrite | kFileRead));
}

// Writes the property line of a member, as the text writer does, with a line after it.
void WritePropertyLine(const CProperty* property, const CInstanceData* data, CObjectStream& stream) {
    // The marker line after the value lets the reader check where the property's own lines end.
    property->WriteAsciiNameEquals(data, &stream);
    property->WriteAscii(data, &stream);
    stream.WriteLine("After=1");
}

// Reads one property line back as the text reader does; false when the
// property took more or fewer lines than it wrote.
bool ReadPropertyLine(const CProperty* property, CInstanceData* data, CObjectStream& stream) {
    // Only the first '=' splits name from value, and the name must match the property exactly.
    CJString line;
    if (!stream.ReadLine(&line))
        return false;
    const int32_t equals = line.FindCharacter('=');
    if (equals < 0 || line.Mid(0, uint32_t(equals)).Compare(property->GetNameJ()) != 0)
        return false;
    const CJString value = line.Mid(uint32_t(equals) + 1);
    // The stream is passed along so a block form can read the lines that follow the value.
    property->SetValueFromAscii(data, value.GetCharPtr(), &stream);
    // The next line must be the marker; otherwise the property read too many or too few lines.
    return stream.ReadLine(&line) && line.Compare("After=1") == 0;
}

// Texts that must come back exactly, whatever form the writer picks.
std::vector<CJString> RoundTripTexts() {
    // The cases include empty first lines, lines that are "}" with or without blanks, carriage
    // returns, wide characters, and values that are literally "multi-line" in either case.
    return {
        "", "plain", "  blanks kept  ", "a\nb", "a\n\nb", "a\n", "a\n\n", "\nleading empty line", "\n", "\n\n",
        "a\n}\nb", "a\n \t}  \nb", "}", "}\n", "last\n}", "{\nbraces\n}", "\ttab\n  indented\n", "multi-line",
        "MULTI-Line", "cr\rinside", "crlf\r\ninside", "lfcr\n\rinside", "one } two", "}}\n}x",
        Wide(u"\u03A9mega"), Wide(u"\u03A9\nline"), Wide(u"x\n}\n\u4E2D"), Wide(u"\nfirst\u2026"),
    };
}

// A new member is empty (null for char*); the defaults come with a reset.
TEST(StringProperty, NewMembersAreEmptyUntilReset) {
    CTestNote note;
    EXPECT_TRUE(note.m_Title.IsEmpty());
    EXPECT_TRUE(note.m_Caption.GetEnglishString().IsEmpty());
    EXPECT_EQ(note.m_pFile, nullptr);
    EXPECT_EQ(note.m_pThumbnail, nullptr);
    EXPECT_EQ(note.m_ThumbnailSize, 0u);
    note.ResetToDefault();
    EXPECT_STREQ(note.m_Title.GetCharPtr(), "Untitled");
    EXPECT_STREQ(note.m_Caption.GetEnglishString().GetCharPtr(), "Hello");
    // With no translation table, the local text equals the English one.
    EXPECT_STREQ(note.m_Caption.GetLocalString().GetCharPtr(), "Hello");     // no translation table
    EXPECT_STREQ(note.m_pFile, "none.txt");
    // One call in all: File's default goes through SetFile, while Title's default is set without
    // its setter.
    EXPECT_EQ(note.m_SetterCalls, 1);                               // the char* default goes through the setter
    EXPECT_EQ(note.m_pPath, nullptr);
    // A blob never counts as holding its default.
    EXPECT_FALSE(Blob()->GetHasDefaultValue(InstanceDataOf(&note)));    // a blob is always written
    EXPECT_STREQ(Blob()->GetCatagory().GetCharPtr(), "Thumbnail");
}

TEST(StringProperty, TextWithLineFeedsIsWrittenAsABlockWhoseLinesStartTheLine) {
    CTestNote note;
    note.m_Script = "a\nb";
    CObjectStream stream;
    OpenMemory(stream);
    // With indenting on, the "{" and "}" lines are indented but the text line is not. The text
    // keeps its inner "\n" while each written line ends in "\r\n", and the trailing tab is the
    // indent for the next line.
    stream.Indent();
    P("Script")->WriteAsciiNameEquals(InstanceDataOf(&note), &stream);
    P("Script")->WriteAscii(InstanceDataOf(&note), &stream);
    EXPECT_EQ(Contents(stream), "\tScript=multi-line\r\n\t{\r\na\nb\r\n\t}\r\n\t");
    EXPECT_TRUE(stream.GetIndentingEnabled());

    note.m_Script = "one line";
    CObjectStream single;
    OpenMemory(single);
    // A text without line feeds is written as the bare value.
    P("Script")->WriteAscii(InstanceDataOf(&note), &single);
    EXPECT_EQ(Contents(single), "one line\r\n");
}

// A block would lose an empty first line, end at a line that is "}" and split
// lines at carriage returns; such texts are written so that they read back.
TEST(StringProperty, EveryTextReadsBackFromMemory) {
    // Each text is written, the stream is rewound, and the text is read into a fresh note.
    for (const CJString& text : RoundTripTexts()) {
        CTestNote note;
        note.m_Script = text;
        CObjectStream stream;
        OpenMemory(stream);
        WritePropertyLine(P("Script"), InstanceDataOf(&note), stream);
        stream.SeekAbsolute(0);
        CTestNote copy;
        EXPECT_TRUE(ReadPropertyLine(P("Script"), InstanceDataOf(&copy), stream)) << Contents(stream);
        EXPECT_EQ(copy.m_Script.Compare(text), 0) << Contents(stream) << " read as " << Narrow(copy.m_Script);
    }
}

class StringPropertyFiles : public TempFolderTest {};

// Same round trip through a file, to cover line handling on disk.
TEST_F(StringPropertyFiles, EveryTextReadsBackFromADiskFile) {
    for (const CJString& text : RoundTripTexts()) {
        CTestNote note;
        note.m_Script = text;
        {
            CObjectStream stream;
            ASSERT_TRUE(stream.Open("note.txt", kFileCreate | kFileWrite));
            WritePropertyLine(P("Script"), InstanceDataOf(&note), stream);
        }
        CObjectStream stream;
        ASSERT_TRUE(stream.Open("note.txt", kFileRead));
        CTestNote copy;
        EXPECT_TRUE(ReadPropertyLine(P("Script"), InstanceDataOf(&copy), stream)) << ReadBytes("note.txt");
        EXPECT_EQ(copy.m_Script.Compare(text), 0) << ReadBytes("note.txt") << " read as " << Narrow(copy.m_Script);
    }
}

TEST(StringProperty, TextsABlockCarriesAreWrittenAsBefore) {
    struct Case { const char* text; bool block; };
    // A block is used for line-feed texts it can carry. " }x" is not a bare "}", so it still goes
    // as a block. "\nb" would lose its first line, "a\n}\nb" would end the block early,
    // "multi-line" would be read as the marker and "c\rd" would be split, so these go to
    // UNICODE-HEX. "plain" needs neither.
    const Case cases[] = {
        {"a\nb", true}, {"a\n\nb", true}, {"a\n", true}, {" }x\n", true}, {"plain", false},
        {"a\n}\nb", false}, {"\nb", false}, {"multi-line", false}, {"c\rd", false},
    };
    for (const Case& c : cases) {
        CTestNote note;
        note.m_Script = c.text;
        CObjectStream stream;
        OpenMemory(stream);
        P("Script")->WriteAscii(InstanceDataOf(&note), &stream);
        const std::string written = Contents(stream);
        // rfind with position 0 is a starts-with test.
        EXPECT_EQ(written.rfind("multi-line\r\n", 0) == 0, c.block) << written;
        EXPECT_EQ(written.find("UNICODE-HEX<") != std::string::npos, !c.block && std::string(c.text) != "plain")
            << written;
    }
}

TEST(StringProperty, ReaderTakesBlocksAsTheyStand) {
    struct Case { const char* value; const char* following; const char* text; const char* next; };
    const Case cases[] = {
        {"multi-line", "{\r\n\r\nx\r\n\r\ny\r\n}\r\nnext", "x\n\ny", "next"},        // an empty first line is lost
        {"Multi-Line", "\t{\r\nx\r\n  }  \r\ny\r\n}\r\nnext", "x", "y"},             // "}" ends the block early
        {"multi-line", "{\r\n\tx\r\n  y", "\tx\n  y", "<end>"},                      // cut short by the end of file
        {"multi-line ", "{\r\nx\r\n}\r\nnext", "multi-line ", "{"},                  // any other value is literal
        {"UNICODE-HEX<03A9>!", "next", "\xCE\xA9!", "next"},
    };
    for (const Case& c : cases) {
        CObjectStream stream;
        OpenMemory(stream);
        stream.WriteString(c.following);
        stream.SeekAbsolute(0);
        CTestNote note;
        P("Script")->SetValueFromAscii(InstanceDataOf(&note), c.value, &stream);
        // The hex case is checked against 16-bit text, not against the 8-bit string in the table.
        if (std::string(c.value).rfind("UNICODE-HEX", 0) == 0) {
            EXPECT_EQ(note.m_Script.Compare(Wide(u"\u03A9!")), 0);
        } else {
            EXPECT_STREQ(note.m_Script.GetCharPtr(), c.text) << c.value;
        }
        CJString line;
        EXPECT_STREQ(stream.ReadLine(&line) ? line.GetCharPtr() : "<end>", c.next) << c.value;
    }
}

TEST(StringProperty, EmptyTextIsWrittenUnlessThePropertySaysNot) {
    CTestNote note;
    note.m_Title.Empty();
    // Title is written even when empty; Script is written only once it holds text.
    EXPECT_TRUE(P("Title")->GetHasAValueThatShouldBeWrittenToAscii(InstanceDataOf(&note)));
    EXPECT_FALSE(P("Script")->GetHasAValueThatShouldBeWrittenToAscii(InstanceDataOf(&note)));
    note.m_Script = "x";
    EXPECT_TRUE(P("Script")->GetHasAValueThatShouldBeWrittenToAscii(InstanceDataOf(&note)));
    // The default comparison is case-sensitive, so only "Untitled" counts.
    EXPECT_FALSE(P("Title")->GetHasDefaultValue(InstanceDataOf(&note)));
    note.m_Title = "untitled";
    EXPECT_FALSE(P("Title")->GetHasDefaultValue(InstanceDataOf(&note)));    // case matters
    note.m_Title = "Untitled";
    EXPECT_TRUE(P("Title")->GetHasDefaultValue(InstanceDataOf(&note)));
}

TEST(StringProperty, SetterTakesCopiesButNotTextResetsOrReads) {
    CTestNote note;
    CInstanceData* data = InstanceDataOf(&note);
    // Reading text, resetting and the binary round trip assign Title directly, so its setter count
    // stays 0; Copy is the first to call it.
    P("Title")->SetValueFromAscii(data, "Read", nullptr);
    P("Title")->ResetToDefault(data);
    CObjectStream stream;
    OpenMemory(stream);
    P("Title")->WriteBin(data, &stream);
    stream.SeekAbsolute(0);
    EXPECT_TRUE(P("Title")->ReadBin(data, &stream));
    EXPECT_EQ(note.m_SetterCalls, 0);
    CTestNote source;
    source.m_Title = "Copied";
    P("Title")->Copy(data, InstanceDataOf(&source), P("Title"));
    EXPECT_EQ(note.m_SetterCalls, 1);
    EXPECT_STREQ(note.m_Title.GetCharPtr(), "Copied");

    // For File, reading text, resetting and copying all go through SetFile: three more calls,
    // giving 4. The source was never reset, so its null File copies as "".
    P("File")->SetValueFromAscii(data, "a.txt", nullptr);
    P("File")->ResetToDefault(data);
    P("File")->Copy(data, InstanceDataOf(&source), P("File"));
    EXPECT_EQ(note.m_SetterCalls, 4);
    EXPECT_STREQ(note.m_pFile, "");                                 // the source's null copies as ""
}

TEST(StringProperty, TranslatableTextsKeepTheirLocalTextInStep) {
    CTestNote note;
    CInstanceData* data = InstanceDataOf(&note);
    // Reading text sets both the English and the local string.
    P("Caption")->SetValueFromAscii(data, "Goodbye", nullptr);
    EXPECT_STREQ(note.m_Caption.GetEnglishString().GetCharPtr(), "Goodbye");
    EXPECT_STREQ(note.m_Caption.GetLocalString().GetCharPtr(), "Goodbye");
    CJString text;
    P("Caption")->GetValueAsAscii(data, text);
    EXPECT_STREQ(text.GetCharPtr(), "Goodbye");
    P("Caption")->ResetToDefault(data);
    EXPECT_STREQ(note.m_Caption.GetLocalString().GetCharPtr(), "Hello");
    // Either kind copies from the other: both begin with the English text.
    note.m_Title = "Plain";
    P("Caption")->Copy(data, data, P("Title"));
    EXPECT_STREQ(note.m_Caption.GetLocalString().GetCharPtr(), "Plain");
    EXPECT_TRUE(P("Caption")->IsSame(data, data, P("Title")));
    P("Script")->Copy(data, data, P("Caption"));
    EXPECT_STREQ(note.m_Script.GetCharPtr(), "Plain");

    const CProperty* caption = P("Caption");
    // The clone stays localized, and ArrayAlloc builds localized elements, so writing items[1]
    // works before ArrayDealloc.
    CProperty* clone = caption->Clone();
    EXPECT_TRUE(static_cast<CJStringProperty*>(clone)->IsLocalized());
    CInstanceData* array = clone->ArrayAlloc(2, __FILE__, __LINE__);
    CLocalizedStringProperty* items = reinterpret_cast<CLocalizedStringProperty*>(array);
    items[1].GetModifiableEnglishString() = "two";
    clone->ArrayDealloc(array);
    delete clone;
}

TEST(StringProperty, BinaryFormsRoundTrip) {
    CTestNote source;
    source.m_Title = "A title";
    source.m_Script = Wide(u"\u03A9 and \u4E2D");                  // 16-bit text survives the 8-bit form
    source.m_Caption.GetModifiableEnglishString() = "Caption";
    source.SetFile("file.txt");
    CObjectStream stream;
    OpenMemory(stream);
    // All five text members are written back to back and read in the same order. Both texts here,
    // the 16-bit Script and the null Path, must survive.
    for (const char* name : {"Title", "Script", "Caption", "File", "Path"})
        EXPECT_TRUE(P(name)->WriteBin(InstanceDataOf(&source), &stream)) << name;
    stream.SeekAbsolute(0);
    CTestNote copy;
    for (const char* name : {"Title", "Script", "Caption", "File", "Path"})
        EXPECT_TRUE(P(name)->ReadBin(InstanceDataOf(&copy), &stream)) << name;
    EXPECT_STREQ(copy.m_Title.GetCharPtr(), "A title");
    EXPECT_EQ(copy.m_Script.Compare(source.m_Script), 0);
    EXPECT_STREQ(copy.m_Caption.GetLocalString().GetCharPtr(), "Caption");
    EXPECT_STREQ(copy.m_pFile, "file.txt");
    // A null char* is written as "" and reads back as a non-null empty buffer, which IsSame still
    // counts as equal to the source's null.
    ASSERT_NE(copy.m_pPath, nullptr);                               // null went out as ""
    EXPECT_STREQ(copy.m_pPath, "");
    EXPECT_TRUE(P("Path")->IsSame(InstanceDataOf(&copy), InstanceDataOf(&source), P("Path")));

    // A length that runs past the end fails and leaves the member alone.
    CObjectStream cut;
    OpenMemory(cut);
    // The length 50 runs past the five bytes written, so ReadBin fails.
    cut << 50u;
    cut.WriteString("short");
    cut.SeekAbsolute(0);
    EXPECT_FALSE(P("Title")->ReadBin(InstanceDataOf(&copy), &cut));
    EXPECT_STREQ(copy.m_Title.GetCharPtr(), "A title");

    EXPECT_FALSE(Blob()->ReadBin(InstanceDataOf(&copy), &stream));   // a blob has no binary form
}

TEST(StringProperty, DeltasCarryTheWholeText) {
    CTestNote source;
    source.m_Title = "Sent";
    source.m_Script = Wide(u"\u03A9\n2");
    source.SetFile(nullptr);
    CNetworkMessageStream bits;
    // Passing the source as its own earlier state shows that an unchanged text is still sent in
    // full. The null File arrives as "".
    for (const char* name : {"Title", "Script", "File"})
        P(name)->WriteDeltasToNetwork(InstanceDataOf(&source), &bits, InstanceDataOf(&source));
    CTestNote copy;
    for (const char* name : {"Title", "Script", "File"})
        P(name)->ReadDeltasFromNetwork(InstanceDataOf(&copy), &bits);
    EXPECT_STREQ(copy.m_Title.GetCharPtr(), "Sent");
    EXPECT_EQ(copy.m_Script.Compare(source.m_Script), 0);
    ASSERT_NE(copy.m_pFile, nullptr);
    EXPECT_STREQ(copy.m_pFile, "");
}

TEST(StringProperty, CharPointersCountNullAsEmpty) {
    CTestNote a;
    CTestNote b;
    const CProperty* path = P("Path");
    // Null and "" count as the same value, and "" counts as the default here because the default
    // is null.
    b.m_pPath = strcpy(new char[1], "");
    EXPECT_TRUE(path->IsSame(InstanceDataOf(&a), InstanceDataOf(&b), path));
    EXPECT_TRUE(path->GetHasDefaultValue(InstanceDataOf(&b)));
    CJString text("x");
    // A null member gives empty text, replacing the "x" already in the output.
    path->GetValueAsAscii(InstanceDataOf(&a), text);
    EXPECT_TRUE(text.IsEmpty());
    path->SetValueFromAscii(InstanceDataOf(&a), "UNICODE-HEX<0041>", nullptr);
    EXPECT_STREQ(a.m_pPath, "UNICODE-HEX<0041>");                   // no decoding for char*
    // Setting a member from its own buffer must keep the text.
    path->SetValueFromAscii(InstanceDataOf(&a), a.m_pPath, nullptr);    // its own text
    EXPECT_STREQ(a.m_pPath, "UNICODE-HEX<0041>");
    path->Free(InstanceDataOf(&a));
    EXPECT_EQ(a.m_pPath, nullptr);

    CPStringProperty names("Names", 0, sizeof(char*), nullptr, CProperty::kEditable, nullptr, nullptr);
    // ArrayAlloc starts every pointer element at nullptr.
    char** items = reinterpret_cast<char**>(names.ArrayAlloc(3, __FILE__, __LINE__));
    EXPECT_EQ(items[0], nullptr);
    EXPECT_EQ(items[2], nullptr);
    names.ArrayDealloc(reinterpret_cast<CInstanceData*>(items));
}

TEST(StringProperty, DynamicTextsDefaultUntilSet) {
    // The static registers the property only once per run, on CObject, so CTestNote instances
    // carry it.
    static CPStringProperty* s_Label = [] {
        auto* p = new CPStringProperty("Test Label", 0, sizeof(char*), nullptr, CProperty::kEditable, "label", nullptr);
        p->RegisterForUseOn(CObject::SGetClassInfo(), 0);
        return p;
    }();
    CTestNote note;
    // An unset value reads as the default, yet DetachValue has nothing to hand over and returns
    // nullptr.
    EXPECT_STREQ(s_Label->GetValue(&note), "label");
    EXPECT_EQ(s_Label->DetachValue(&note), nullptr);
    s_Label->SetValue(&note, "mine");
    EXPECT_STREQ(s_Label->GetValue(&note), "mine");
    // Once detached, the buffer belongs to the caller, which frees it with delete[], and the value
    // reads as nullptr rather than the default.
    char* detached = s_Label->DetachValue(&note);
    EXPECT_STREQ(detached, "mine");
    EXPECT_EQ(s_Label->GetValue(&note), nullptr);                   // carried, now empty
    delete[] detached;
}

// ---------------------------------------------------------------------------
// Blobs

std::string WriteBlob(const std::vector<unsigned char>& bytes, CTestNote& note) {
    // Old bytes are freed first. An empty vector leaves the pointer as Free left it and sets the
    // size to 0.
    Blob()->Free(InstanceDataOf(&note));
    note.m_ThumbnailSize = unsigned(bytes.size());
    if (!bytes.empty()) {
        note.m_pThumbnail = new unsigned char[bytes.size()];
        memcpy(note.m_pThumbnail, bytes.data(), bytes.size());
    }
    CObjectStream stream;
    OpenMemory(stream);
    Blob()->WriteAsciiNameEquals(InstanceDataOf(&note), &stream);
    Blob()->WriteAscii(InstanceDataOf(&note), &stream);
    return Contents(stream);
}

std::vector<unsigned char> ReadBlob(const std::string& text, CTestNote& note, std::string* next = nullptr) {
    CObjectStream stream;
    OpenMemory(stream);
    stream.WriteString(text.c_str());
    stream.SeekAbsolute(0);
    CJString line;
    stream.ReadLine(&line);
    const int32_t equals = line.FindCharacter('=');
    // The value passed starts right after the first '='; the stream then holds the block lines.
    Blob()->SetValueFromAscii(InstanceDataOf(&note), line.GetCharPtr() + equals + 1, &stream);
    if (next)
        *next = stream.ReadLine(&line) ? line.GetCharPtr() : "<end>";
    return note.m_pThumbnail ? std::vector<unsigned char>(note.m_pThumbnail, note.m_pThumbnail + note.m_ThumbnailSize)
                             : std::vector<unsigned char>();
}

// The exact escaped output is fixed for sample bytes: the count goes on the header line, and
// inside the braces each line starts with a tab.
TEST(BlobProperty, EscapesControlCharactersBracesAndTheEscapeItself) {
    CTestNote note;
    EXPECT_EQ(WriteBlob({0x00, 0x41, 0x7B}, note),
              "Compressed Thumbnail=3 bytes of binary in ASCII esc\r\n{\r\n\t!&A!$\r\n}\r\n");
    EXPECT_EQ(WriteBlob({0x20, 0x21, 0x7D, 0xFF, 0xFE, 0x0D, 0x0A}, note),
              "Compressed Thumbnail=7 bytes of binary in ASCII esc\r\n{\r\n\t!F!\"!%!#\xFE!3!0\r\n}\r\n");
    CTestNote copy;
    EXPECT_EQ(ReadBlob(WriteBlob({0x00, 0x41, 0x7B}, note), copy), std::vector<unsigned char>({0x00, 0x41, 0x7B}));
}

TEST(BlobProperty, LinesHoldEightyOneBytes) {
    CTestNote note;
    // 200 bytes are split as 81 + 81 + 38.
    const std::string text = WriteBlob(std::vector<unsigned char>(200, 0x41), note);
    std::vector<size_t> lengths;
    for (size_t start = text.find("{\r\n") + 3; start < text.size();) {
        const size_t end = text.find("\r\n", start);
        const std::string line = text.substr(start, end - start);
        if (line == "}")
            break;
        EXPECT_EQ(line[0], '\t');
        lengths.push_back(line.size() - 1);
        start = end + 2;
    }
    EXPECT_EQ(lengths, std::vector<size_t>({81, 81, 38}));
    EXPECT_EQ(text.substr(text.size() - 3), "}\r\n");

    // Escaped bytes count once each: 81 of them take 162 characters.
    std::string escapedLine;
    for (int i = 0; i < 81; ++i)
        escapedLine += "!%";
    // 82 escaped bytes: 81 of them fill the first line, and the last one goes alone on the second.
    EXPECT_EQ(WriteBlob(std::vector<unsigned char>(82, 0x7D), note),
              "Compressed Thumbnail=82 bytes of binary in ASCII esc\r\n{\r\n\t" + escapedLine + "\r\n\t!%\r\n}\r\n");
}

TEST(BlobProperty, EveryByteValueReadsBack) {
    // 768 bytes: every value three times, with the middle round in descending order.
    std::vector<unsigned char> bytes;
    for (int round = 0; round < 3; ++round)
        for (int b = 0; b < 256; ++b)
            bytes.push_back((unsigned char)(round == 1 ? 255 - b : b));
    CTestNote note;
    const std::string text = WriteBlob(bytes, note);
    CTestNote copy;
    std::string next;
    EXPECT_EQ(ReadBlob(text + "After=1\r\n", copy, &next), bytes);
    EXPECT_EQ(next, "After=1");                                     // the closing "}" was taken
    EXPECT_EQ(copy.m_ThumbnailSize, bytes.size());
}

TEST(BlobProperty, EmptyShortAndDamagedBlocks) {
    CTestNote note;
    // An empty blob writes only the header line, with no braces.
    const std::string empty = WriteBlob({}, note);
    EXPECT_EQ(empty, "Compressed Thumbnail=0 bytes of binary in ASCII esc\r\n");
    CTestNote copy;
    std::string next;
    WriteBlob({1, 2, 3}, copy);
    // Reading the empty form clears the three bytes copy already held, leaving null and 0.
    EXPECT_TRUE(ReadBlob(empty + "After=1\r\n", copy, &next).empty());
    EXPECT_EQ(copy.m_pThumbnail, nullptr);
    EXPECT_EQ(copy.m_ThumbnailSize, 0u);
    EXPECT_EQ(next, "After=1");

    // A block cut short keeps what it held; the rest reads as 0.
    EXPECT_EQ(ReadBlob("T=5 bytes of binary in ASCII esc\r\n{\r\n  AB\r\n\r\n}\r\nAfter=1\r\n", copy, &next),
              std::vector<unsigned char>({'A', 'B', 0, 0, 0}));
    EXPECT_EQ(next, "After=1");
    // Lines are joined with no separator, so "AB" and "C" give three bytes; the end of file ends
    // the block.
    EXPECT_EQ(ReadBlob("T=4 bytes of binary in ASCII esc\r\n{\r\nAB\r\nC", copy, &next),
              std::vector<unsigned char>({'A', 'B', 'C', 0}));
    EXPECT_EQ(next, "<end>");
    // Extra characters on the last line are ignored; a negative count reads as
    // no bytes and its block is skipped.
    EXPECT_EQ(ReadBlob("T=2 bytes of binary in ASCII esc\r\n{\r\nABCD\r\n}\r\nAfter=1\r\n", copy, &next),
              std::vector<unsigned char>({'A', 'B'}));
    EXPECT_EQ(next, "After=1");
    EXPECT_TRUE(ReadBlob("T=-3 bytes of binary in ASCII esc\r\n{\r\nABC\r\n}\r\nAfter=1\r\n", copy, &next).empty());
    EXPECT_EQ(copy.m_ThumbnailSize, 0u);
    EXPECT_EQ(next, "After=1");
}

TEST(BlobProperty, CopiesOwnTheirBytes) {
    CTestNote a;
    CTestNote b;
    WriteBlob({9, 8, 7}, a);
    WriteBlob({1}, b);
    // Copy gives b its own three-byte buffer rather than sharing a's.
    Blob()->Copy(InstanceDataOf(&b), InstanceDataOf(&a), Blob());
    ASSERT_EQ(b.m_ThumbnailSize, 3u);
    EXPECT_NE(b.m_pThumbnail, a.m_pThumbnail);
    EXPECT_EQ(b.m_pThumbnail[2], 7);
    Blob()->Copy(InstanceDataOf(&a), InstanceDataOf(&a), Blob());  // onto itself: unchanged
    EXPECT_EQ(a.m_pThumbnail[0], 9);
    Blob()->ResetToDefault(InstanceDataOf(&b));
    EXPECT_EQ(b.m_pThumbnail, nullptr);
    EXPECT_EQ(b.m_ThumbnailSize, 0u);
    CJString text("kept");
    // GetValueAsAscii leaves the output untouched for a blob.
    Blob()->GetValueAsAscii(InstanceDataOf(&a), text);
    EXPECT_STREQ(text.GetCharPtr(), "kept");
    EXPECT_FALSE(Blob()->CanBeUsedByDynamicProperties());
}

// ---------------------------------------------------------------------------
// The text object and the comment every object may carry

TEST(StringWrappedInAnObject, HoldsOneTextAndDescribesItselfByIt) {
    // The class is created by name through the class-info list and checked with TemplateSafeCast
    // before use.
    EXPECT_FLOAT_EQ(CStringWrappedInAnObject::SGetClassInfo()->GetVersion(), 29.0f);
    CObject* object = GetClassInfoList().New("CStringWrappedInAnObject", __FILE__, __LINE__);
    ASSERT_NE(object, nullptr);
    CStringWrappedInAnObject* wrapped = TemplateSafeCast<CStringWrappedInAnObject>(object);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_TRUE(wrapped->GetString().IsEmpty());
    wrapped->SetPropertyFromAscii("String", "Some text", nullptr);
    CJString description;
    wrapped->GetDescription(description);
    EXPECT_STREQ(description.GetCharPtr(), "Some text");
    const CProperty* property = CStringWrappedInAnObject::SGetClassInfo()->FindProperty("String");
    ASSERT_NE(property, nullptr);
    EXPECT_EQ(property->GetEditable(), CProperty::kEditable);
    CObject* clone = wrapped->CloneObject(__FILE__, __LINE__);
    EXPECT_TRUE(clone->IsSame(wrapped));
    delete clone;
    delete object;
}

TEST(CommentProperty, AnyObjectCarriesAFreeCommentOverSeveralLines) {
    // The comment property is looked up through CTestNote's registry but found on CObject's, and
    // the name matches in either case.
    CProperty* comment = CTestNote::SGetClassInfo()->GetDynamicPropertyRegistry()->FindPropertyByName("comment");
    ASSERT_NE(comment, nullptr);
    EXPECT_EQ(CObject::SGetClassInfo()->GetDynamicPropertyRegistry()->FindPropertyByName("Comment"), comment);
    const CJStringProperty* text = static_cast<const CJStringProperty*>(comment);
    CTestNote note;
    EXPECT_TRUE(text->GetValue(&note)->IsEmpty());
    EXPECT_FALSE(comment->IsOn(&note));

    CObjectStream stream;
    OpenMemory(stream);
    stream.WriteString("{\r\nfirst\r\n\r\n  second\r\n}\r\nAfter=1\r\n");
    stream.SeekAbsolute(0);
    // The "multi-line" value makes the property read the following block. Inner empty lines and
    // leading blanks are kept, and the marker line is left in the stream.
    note.ReadCustomPropertyAscii("Comment", "multi-line", &stream);
    ASSERT_TRUE(comment->IsOn(&note));
    EXPECT_STREQ(text->GetValue(&note)->GetCharPtr(), "first\n\n  second");
    CJString line;
    EXPECT_TRUE(stream.ReadLine(&line));
    EXPECT_STREQ(line.GetCharPtr(), "After=1");

    CTestNote copy;
    copy.Copy(&note);
    EXPECT_STREQ(text->GetValue(&copy)->GetCharPtr(), "first\n\n  second");
    // Changing the copy's comment leaves the original's alone, so Copy gave each object its own
    // text.
    text->SetValue(&copy, "changed");
    EXPECT_STREQ(text->GetValue(&copy)->GetCharPtr(), "changed");
    EXPECT_STREQ(text->GetValue(&note)->GetCharPtr(), "first\n\n  second");
}

}  // namespace
