// Sizes and counts read from a file are believed only as far as the bytes left
// in it allow: a file that claims more is refused like any damaged file, before
// anything of that size is allocated.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cerrno>
#include <string>

#include "foundation/File.h"
#include "foundation/FileBuf.h"
#include "images/Frame.h"
#include "images/FrameProperty.h"
#include "objects/IntProperty.h"
#include "objects/Object.h"
#include "objects/ObjectStream.h"
#include "objects/StringProperty.h"
#include "tests/foundation/ChildProcess.h"

// The ReadAscii tests read into this object through its three registered properties. The plain int
// comes after the hostile property in each text, which shows whether reading carried on
// afterwards.
class CTestSizedThing : public CObject {
    DECLARE_CLASS_INFO(CTestSizedThing)
public:
    CTestSizedThing()               { InitProperties(); }
    ~CTestSizedThing() override     { FreeProperties(); }

    int             m_Value = 0;
    unsigned char*  m_pBytes = nullptr;
    unsigned int    m_Size = 0;
    CFrame          m_Picture;
};

DEFINE_CLASS_INFO(CTestSizedThing, CObject, 1.0f, false)
void CTestSizedThing::AddProperties() {
    AddProperty2(new CIntProperty("Value", offsetof(CTestSizedThing, m_Value), sizeof(int), (int*)nullptr,
                                  CProperty::kEditable, 0, nullptr, 0, 0), __FILE__, __LINE__);
    // The blob property is told where both the data pointer and its byte count live, so a read
    // fills m_pBytes and m_Size together.
    AddProperty2(new CBlobProperty("Bytes", offsetof(CTestSizedThing, m_pBytes), sizeof(unsigned char*),
                                   (unsigned char**)nullptr, offsetof(CTestSizedThing, m_Size), sizeof(unsigned int),
                                   (unsigned int*)nullptr, CProperty::kNotEditable), __FILE__, __LINE__);
    AddProperty2(new CFrameProperty("Picture", offsetof(CTestSizedThing, m_Picture), sizeof(CFrame), (CFrame*)nullptr,
                                    CProperty::kNotEditable, 0, 0, 32), __FILE__, __LINE__);
}

namespace {

// getrusage reports the peak resident size of this process so far, which on Linux is in kilobytes.
long PeakKilobytes() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Reads the text as a file of the class; true when the read succeeded.
bool ReadText(CTestSizedThing* thing, const std::string& text) {
    // The text goes into a memory buffer and is rewound to the start, so the object stream reads
    // it from the beginning.
    CMemFileBuf* buffer = new CMemFileBuf;
    buffer->Write(text.data(), uint32_t(text.size()));
    buffer->SeekAbsolute(0);
    CObjectStream stream;
    stream.Open(buffer, kFileRead, CObjectStream::kReferencesOff);
    return thing->ReadAscii(&stream);
}

} // namespace

TEST(HostileSizes, TextClaimsBeyondTheFileAreRefusedWithoutALargeAllocation) {
    struct Case {
        const char* what;
        std::string body;
        bool readable;
    } cases[] = {
        {"a blob of 2,000,000,000 bytes", "\tBytes=2000000000 bytes of binary in ASCII esc\r\n\t{\r\n\t\tABCD\r\n\t}\r\n",
         false},
        {"a blob one byte longer than the file", "\tBytes=40 bytes of binary in ASCII esc\r\n\t{\r\n\t\tABCD\r\n\t}\r\n",
         false},
        {"a blob of 4,294,967,295 bytes", "\tBytes=4294967295 bytes of binary in ASCII esc\r\n\t{\r\n\t\tAB\r\n\t}\r\n",
         false},
        {"a negative blob", "\tBytes=-7 bytes of binary in ASCII esc\r\n\t{\r\n\t\tAB\r\n\t}\r\n", true},
        {"a picture of 60000 by 60000", "\tPicture=CFrame(60000,60000,32)\r\n\t{\r\n\t\t00000000\r\n\t}\r\n", false},
        {"a negative picture", "\tPicture=CFrame(-1,-1,32)\r\n", true},
        {"a blob that fits", "\tBytes=4 bytes of binary in ASCII esc\r\n\t{\r\n\t\tABCD\r\n\t}\r\n", true},
    };
    for (const Case& c : cases) {
        // The body is wrapped in the class header and braces, and Value=7 follows it, so a read
        // that gave up midway leaves m_Value at 0.
        const std::string text = "CTestSizedThing\r\n{\r\n" + c.body + "\tValue=7\r\n}\r\n";
        // In a child, so that its peak memory is its own.
        const int result = RunInChild([&] {
            const long before = PeakKilobytes();
            CTestSizedThing thing;
            const bool read = ReadText(&thing, text);
            // 64 * 1024 kilobytes is 64 MB. This is far below the claimed sizes, such as
            // 2,000,000,000 bytes or 60000 by 60000 pixels at 32 bits.
            if (PeakKilobytes() - before > 64 * 1024)
                return 9;                                   // something near the claimed size was allocated
            if (read && thing.m_Value != 7)
                return 8;                                   // the lines after the value were not read as properties
            return read ? 1 : 0;
        });
        // The child's result code is compared, so 9 or 8 fails the check with the case named.
        EXPECT_EQ(result, c.readable ? 1 : 0) << c.what;
    }
    CTestSizedThing thing;
    // This read happens in this process, so the blob's contents can be checked directly.
    ASSERT_TRUE(ReadText(&thing, "CTestSizedThing\r\n{\r\n\tBytes=4 bytes of binary in ASCII esc\r\n\t{\r\n\t\tABCD\r\n\t}\r\n}\r\n"));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(thing.m_pBytes), thing.m_Size), "ABCD");
}

TEST(HostileSizes, BinaryLengthsBeyondTheFileAreRefused) {
    struct Case {
        const char* what;
        uint32_t length;
    } cases[] = {{"2,000,000,000", 2000000000u}, {"negative", 0xFFFFFFF0u}, {"one past the end", 4u}};
    for (const Case& c : cases) {
        // The length prefix is written in native byte order and followed by just 3 bytes, so even
        // a length of 4 runs one past the end.
        std::string bytes(reinterpret_cast<const char*>(&c.length), 4);
        bytes += "abc";
        CMemFileBuf* buffer = new CMemFileBuf;
        buffer->Write(bytes.data(), uint32_t(bytes.size()));
        CFile file;
        file.Open(buffer, kFileRead);
        file.SeekAbsolute(0);
        CJString text("kept");
        file >> text;
        // A refused string read sets errno to ERANGE and leaves the target string as it was.
        EXPECT_EQ(errno, ERANGE) << c.what;
        EXPECT_STREQ(text.GetCharPtr(), "kept") << c.what;
        file.SeekAbsolute(0);
        char* dynamic = nullptr;
        // The dynamic read returns 0, leaves the pointer null and marks the file as having fallen
        // short.
        EXPECT_EQ(file.ReadDynamicStringBin(&dynamic), 0) << c.what;
        EXPECT_EQ(dynamic, nullptr) << c.what;
        EXPECT_TRUE(file.GetReadFellShort()) << c.what;
    }
}
