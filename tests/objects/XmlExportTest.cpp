/*
 * Tests that an object's properties export as XML with one element per object and per named
 * property, legal element names, escaped text, and a file that is only rewritten when its bytes
 * differ. A test record class supplies awkward property names and values. A dynamic property is
 * registered on it once. XmlOf serialises into memory for exact byte comparison. The external
 * xmllint tool checks that a written file parses and that values read back unchanged.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <utime.h>

#include "../foundation/TempFolder.h"
#include "foundation/FileBuf.h"
#include "foundation/TextHelpers.h"
#include "objects/DynamicProperty.h"
#include "objects/IntProperty.h"
#include "objects/Object.h"
#include "objects/ObjectStream.h"
#include "objects/StringProperty.h"

// Values whose text needs escaping come from a named special value; names need legalising.
class CTestXmlRecord : public CObject {
    DECLARE_CLASS_INFO(CTestXmlRecord)
public:
    // Properties are initialised in the constructor and freed in the destructor, so every instance
    // has the property list that AddProperties builds.
    CTestXmlRecord()                { InitProperties(); }
    ~CTestXmlRecord() override      { FreeProperties(); }

    // The expected output places this line after the property elements and before the closing tag.
    void WriteCustomPropertiesXML(CObjectStream* stream) const override { stream->WriteLine("<Custom/>"); }

    unsigned int    m_Limit = 0;        // 0 reads "<&> \"Unlimited\" 'x'"
    int             m_Speed = 0;
    bool            m_Depth = false;
    int             m_Unnamed = 0;
    CJString        m_Note;
};

DEFINE_CLASS_INFO(CTestXmlRecord, CObject, 1.0f, false)
void CTestXmlRecord::AddProperties() {
    // The range is 1 to 100 with default 1, so a reset record writes "1". Zero still exports as
    // the named special text below.
    AddProperty2(new CUintProperty("Limit", offsetof(CTestXmlRecord, m_Limit), sizeof(unsigned), (unsigned*)nullptr,
                                   CProperty::kEditable, 1, nullptr, 1, 100), __FILE__, __LINE__);
    static_cast<CUintProperty*>(GetLastProperty())->AddNamedSpecialValue(0, "<&> \"Unlimited\" 'x'");
    // The space and question mark become underscores, giving the element Ball_Speed_.
    AddProperty2(new CIntProperty("Ball Speed?", offsetof(CTestXmlRecord, m_Speed), sizeof(int), (int*)nullptr,
                                  CProperty::kEditable, 0, nullptr, 0, 0), __FILE__, __LINE__);
    // The name starts with a digit and holds a colon, so it becomes _3D_Depth_x. The value false
    // is written as 0.
    AddProperty2(new CBoolProperty("3D Depth:x", offsetof(CTestXmlRecord, m_Depth), sizeof(bool), (bool*)nullptr,
                                   CProperty::kEditable, false, nullptr), __FILE__, __LINE__);
    // The defaults test expects no element for this unnamed property.
    AddProperty2(new CIntProperty("", offsetof(CTestXmlRecord, m_Unnamed), sizeof(int), (int*)nullptr,
                                  CProperty::kEditable, 0, nullptr, 0, 0), __FILE__, __LINE__);
    AddProperty2(new CJStringProperty("Note", offsetof(CTestXmlRecord, m_Note), sizeof(CJString), (CJString*)nullptr,
                                      CProperty::kEditable, "plain", nullptr), __FILE__, __LINE__);
}

namespace {

CIntProperty* XmlBonusProperty() {
    // The lambda runs once, on the first call. Later calls return the same property, already
    // registered on CTestXmlRecord.
    static CIntProperty* s_Property = [] {
        CIntProperty* p = new CIntProperty("Test Xml Bonus", 0, sizeof(int), nullptr, CProperty::kEditable, 0,
                                           nullptr, 0, 0);
        p->RegisterForUseOn(CTestXmlRecord::SGetClassInfo(), 0);
        return p;
    }();
    return s_Property;
}

// The whole object is written into an in-memory buffer, and the buffer's bytes are returned as
// they stand, CRLF line ends included.
std::string XmlOf(const CObject& object) {
    CObjectStream stream;
    CMemFileBuf* buffer = new CMemFileBuf;
    stream.Open(buffer, kFileWrite | kFileCreate);
    object.WriteXML(&stream);
    return std::string(reinterpret_cast<const char*>(buffer->GetData()), buffer->GetLength());
}

// Runs a command, giving its standard output and, through *status, its exit status.
std::string RunCommand(const std::string& command, int* status) {
    std::string out;
    // On failure to start the command, the status is -1 and the output is empty.
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        *status = -1;
        return out;
    }
    char chunk[256];
    size_t n;
    // Reads 256-byte chunks until fread returns 0, at end of output or on error.
    while ((n = fread(chunk, 1, sizeof(chunk), pipe)) > 0)
        out.append(chunk, n);
    *status = pclose(pipe);
    return out;
}

}  // namespace

// Tests that write files by relative name use this fixture. Plain TEST cases work only in memory.
class XmlExportTest : public TempFolderTest {};

TEST_F(XmlExportTest, EscapedValuesMakeAWellFormedDocument) {
    CTestXmlRecord record;
    record.m_Limit = 0;
    record.m_Speed = -3;
    record.m_Note = "if a<b && b>c then \"<&>\" isn't text";
    // Setting a dynamic value makes the dynamic properties element appear as well, so it must also
    // be well formed.
    XmlBonusProperty()->SetValue(&record, 8);
    ASSERT_TRUE(record.WriteXML("record.xml", 0));

    int status = 0;
    // Standard error is merged into the output so the parser's complaints appear in the failure
    // message.
    const std::string errors = RunCommand("xmllint --noout record.xml 2>&1", &status);
    EXPECT_EQ(status, 0) << errors << TempFolderTest::ReadBytes("record.xml");
    // The parser gives back exactly the value's text (xmllint adds a line end).
    const std::string limit = RunCommand("xmllint --xpath 'string(/CTestXmlRecord/Limit)' record.xml", &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(limit, "<&> \"Unlimited\" 'x'\n");
    EXPECT_EQ(RunCommand("xmllint --xpath 'string(/CTestXmlRecord/Ball_Speed_)' record.xml", &status), "-3\n");
    EXPECT_EQ(RunCommand("xmllint --xpath 'string(/CTestXmlRecord/Note)' record.xml", &status),
              "if a<b && b>c then \"<&>\" isn't text\n");
}

TEST(XmlExport, OneElementPerObjectAndPerPropertyWithDefaultsWritten) {
    CTestXmlRecord record;
    record.ResetToDefault();
    EXPECT_EQ(XmlOf(record),
              "<CTestXmlRecord>\r\n"
              "\t<Limit>1</Limit>\r\n"
              "\t<Ball_Speed_>0</Ball_Speed_>\r\n"
              "\t<_3D_Depth_x>0</_3D_Depth_x>\r\n"
              "\t<Note>plain</Note>\r\n"
              "\t<Custom/>\r\n"
              "</CTestXmlRecord>\r\n");
    // Without dynamic values the manager's element is left out; with them it counts them.
    XmlBonusProperty()->SetValue(&record, 1);
    // One dynamic value set gives a count of 1.
    EXPECT_NE(XmlOf(record).find("\t<Dynamic_Properties>1</Dynamic_Properties>\r\n"), std::string::npos);
}

TEST(XmlExport, NamesAreMadeLegalAndTextIsEscaped) {
    struct NameCase { const char* in; const char* out; };
    // Characters other than letters, digits, '-', '.' and '_' become '_'. A name starting with a
    // digit, '-' or '.' gets a leading '_', and an empty name becomes "_".
    const NameCase names[] = {
        {"Ball Speed?", "Ball_Speed_"},
        {"a&b'c", "a_b_c"},
        {"3D", "_3D"},
        {"-x", "_-x"},
        {".x", "_.x"},
        {"", "_"},
        {"a:b<c>d\"e/f=g", "a_b_c_d_e_f_g"},
        {"Keep-These.And_9", "Keep-These.And_9"},
    };
    for (const NameCase& c : names)
        EXPECT_STREQ(ConvertToLegalXmlName(c.in).GetCharPtr(), c.out) << c.in;

    struct TextCase { std::string in; const char* out; };
    // Tab, CR and LF pass through. The five markup characters become entity references, and
    // non-ASCII characters become hex character references.
    const TextCase texts[] = {
        {"a<b>c&d\"e'f", "a&lt;b&gt;c&amp;d&quot;e&apos;f"},
        {"tab\tand\r\nlines", "tab\tand\r\nlines"},
        {"\x01\x1F", "&#xFFFD;&#xFFFD;"},                         // not allowed in XML at all
        {"caf\xC3\xA9", "caf&#xE9;"},                            // UTF-8
        {"caf\xE9", "caf&#xE9;"},                                // not UTF-8: read as Latin-1
        {"\xE2\x82\xAC", "&#x20AC;"},
        {"\xC3", "&#xC3;"},                                      // a sequence cut short
        {"\xED\xA0\x80", "&#xED;&#xA0;&#x80;"},                  // an encoded surrogate is not UTF-8
    };
    for (const TextCase& c : texts)
        EXPECT_STREQ(EscapeXmlText(c.in.c_str()).GetCharPtr(), c.out) << c.in;

    // The pair 0xD83D 0xDE00 combines to 0x1F600. The lone 0xDC00 becomes U+FFFD. The final 0 ends
    // the string.
    const unsigned short wide[] = {'<', 0x20AC, 0xD83D, 0xDE00, 0xDC00, 0};
    EXPECT_STREQ(EscapeXmlText(CJString(wide)).GetCharPtr(), "&lt;&#x20AC;&#x1F600;&#xFFFD;");
}

TEST_F(XmlExportTest, FileIsRewrittenOnlyWhenItsBytesChange) {
    CTestXmlRecord record;
    ASSERT_TRUE(record.WriteXML("same.xml", 0));
    const std::string first = ReadBytes("same.xml");
    EXPECT_EQ(first, XmlOf(record));

    // The modification time is set to a fixed old value so that any rewrite shows as a changed
    // time.
    struct utimbuf old = {1000000000, 1000000000};
    ASSERT_EQ(utime("same.xml", &old), 0);
    ASSERT_TRUE(record.WriteXML("same.xml", 0));
    struct stat info;
    ASSERT_EQ(stat("same.xml", &info), 0);
    EXPECT_EQ(info.st_mtime, 1000000000) << "unchanged bytes leave the file alone";

    // A changed value alters the bytes, so the file must be rewritten.
    record.m_Speed = 12;
    ASSERT_TRUE(record.WriteXML("same.xml", 0));
    ASSERT_EQ(stat("same.xml", &info), 0);
    EXPECT_NE(info.st_mtime, 1000000000);
    EXPECT_EQ(ReadBytes("same.xml"), XmlOf(record));

    // A shorter text replaces a longer one entirely.
    record.m_Speed = 0;
    ASSERT_TRUE(record.WriteXML("same.xml", 0));
    EXPECT_EQ(ReadBytes("same.xml"), first);

    // Writing fails and returns false when the target folder does not exist.
    EXPECT_FALSE(record.WriteXML("No Such Folder/record.xml", 0));
}
