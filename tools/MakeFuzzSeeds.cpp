// Writes the fuzzing harnesses' seed files with the system's own writers:
//   fuzz_seeds <corpus folder>      (normally fuzz/corpus)
// Each harness's seeds go to <corpus folder>/<harness>/. Built with the fuzzing
// configuration; run it again whenever a reader's format changes.

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>

extern "C" {
#include <jpeglib.h>
}

#include "foundation/Compression.h"
#include "foundation/File.h"
#include "foundation/FileBuf.h"
#include "foundation/JString.h"
#include "fuzz/BitStreamBlocks.h"
#include "drawing/FontBitmap.h"
#include "framework/ParticleGeneratorInfo.h"
#include "framework/Sequence.h"
#include "framework/SequenceOfCoordinates.h"
#include "fuzz/FuzzArrays.h"
#include "fuzz/FuzzDataFolder.h"
#include "fuzz/FuzzObjects.h"
#include "images/Color.h"
#include "foundation/PathUtils.h"
#include "images/Frame.h"
#include "foundation/Rand.h"
#include "framework/ParticleGeneratorInfoList.h"
#include "framework/Polygon2D.h"
#include "framework/PolygonPoints.h"
#include "framework/SpriteList.h"
#include "playfield/Playfield.h"
#include "images/FreeTypeFontFace.h"
#include "images/ImageFileHandler.h"
#include "images/RLEStream.h"
#include "objects/NetworkMessageStream.h"
#include "framework/LayeredSprite.h"
#include "playfield/DemoRecorder.h"
#include "playfield/PlayerAI.h"
#include "tests/common/DemoBlocks.h"
#include "tests/common/FrameFixtures.h"
#include "tests/drawing/RLETestImages.h"

namespace {

std::string g_Root;

// Builds <root>/<harness>/<name> and writes the bytes in binary mode, truncating any earlier seed
// of the same name. Returns true only when the open, the whole write and the close all succeed. A
// size of zero writes an empty file and still counts as success.
bool Save(const char* harness, const char* name, const void* data, size_t size) {
    const std::string folder = g_Root + "/" + harness;
    // The result is ignored on purpose. Every seed after the first of a harness finds the folder
    // already there. A real failure to create it shows up as fopen failing just below.
    mkdir(folder.c_str(), 0755);
    const std::string path = folder + "/" + name;
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        return false;
    // With an element size of 1, fwrite's count is a byte count, so a short write on a full disk
    // or a closed pipe makes ok false.
    const bool ok = std::fwrite(data, 1, size, out) == size;
    // fclose sits on the left of &&, so it runs even when the write fell short and the handle is
    // never leaked. A failed close is also reported, because buffered bytes may be lost there.
    return std::fclose(out) == 0 && ok;
}

// lead: a byte put before the buffer's content; -1 for none.
bool Save(const char* harness, const char* name, const CMemFileBuf& buffer, int lead = -1) {
    // With lead 1 and a 10-byte buffer the seed is 11 bytes, starting 0x01. Any negative lead
    // gives an empty prefix. Values 0 to 255 fit the single char.
    std::string bytes = lead < 0 ? std::string() : std::string(1, char(lead));
    // The buffer is copied from its start for GetLength bytes, whatever its read or write
    // position.
    bytes.append(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
    return Save(harness, name, bytes.data(), bytes.size());
}

// A file written through CFile into a memory buffer the caller keeps.
struct CMemoryFile {
    // The members are built in declaration order, so m_pBuffer exists before m_File and before the
    // constructor body opens the file on it. The struct has no destructor of its own and does not
    // delete m_pBuffer itself.
    CMemFileBuf*    m_pBuffer = new CMemFileBuf;
    CFile           m_File;
    CMemoryFile()   { m_File.Open(m_pBuffer, kFileWrite); }
    // Reports the length through size before detaching, and hands the raw bytes to the caller.
    unsigned char*  Take(uint32_t* size) {
        *size = m_pBuffer->GetLength();
        return m_pBuffer->DetachBuffer();
    }
};

// Covers CRLF, LF, lone CR and LF-CR line ends, an empty line, a line of spaces, tabs, a ';' line
// and a last line with no break. This lets every line reader meet each case. Users take sizeof
// kText - 1 so the terminating NUL is never part of a seed.
const char kText[] =
    "; Round set\r\n"
    "Name\tFirst Steps\r\n"
    "\r\n"
    "Bricks\r\n"
    "\t\tPlain 12\r\n"
    "   \r\n"
    "Unix line\n"
    "Old Mac line\r"
    "Reversed line\n\r"
    "last line without a break";

// Each record goes through CZLibCompressor into a fresh memory file, and the result is saved as
// one seed. A raw copy of kText is added so the harness also sees input that is not a record. The
// ok &= form keeps writing the other seeds after one fails.
bool Compression() {
    bool ok = true;
    // Sizes are written by hand and must match the literals. The empty record has size 0. The
    // repeating one is 28 "ab" pairs, 56 bytes.
    const struct { const char* name; const char* data; size_t size; } records[] = {
        {"text-record", kText, sizeof kText - 1},
        {"empty-record", "", 0},
        {"repeat-record", "abababababababababababababababababababababababababababab", 56},
    };
    for (const auto& record : records) {
        CMemoryFile file;
        CZLibCompressor compressor;
        // CompressAndWrite must return exactly 1. Any other result, including a partial write,
        // marks the run as failed.
        ok &= compressor.CompressAndWrite(&file.m_File, reinterpret_cast<const unsigned char*>(record.data),
                                          record.size, 6) == 1;
        ok &= Save("foundation_compression", record.name, *file.m_pBuffer);
    }
    ok &= Save("foundation_compression", "plain-text", kText, sizeof kText - 1);
    return ok;
}

// The first byte chooses the reader (see fuzz/foundation_files.cpp).
enum { kLines = 0, kSkipping = 1, kFixed = 2, kDisk = 3, kBinary = 4, kWhole = 5 };

// Writes kText behind five lead bytes, a 16-bit text behind its mark, and a stream of typed binary
// values with an operation byte before each. Every value goes through CFile's own writers, so the
// encodings match what the readers expect.
bool Files() {
    const char* h = "foundation_files";
    bool ok = true;
    // The text-fixed lead is 2 + 6 * 20 = 122. Its remainder by six, the number of reader kinds in
    // the enum, is still kFixed, and the extra 120 rides above it. The other leads are the bare
    // enum values.
    const char lead[][2] = {{kLines, 0}, {kSkipping, 0}, {char(kFixed + 6 * 20), 0}, {kDisk, 0}, {kWhole, 0}};
    const char* names[] = {"text-lines", "text-skipping", "text-fixed", "text-disk", "text-whole"};
    // The count 5 must match both lead and names, which are parallel arrays.
    for (int i = 0; i < 5; ++i) {
        std::string bytes(1, lead[i][0]);
        bytes.append(kText, sizeof kText - 1);
        ok &= Save(h, names[i], bytes.data(), bytes.size());
    }
    {   // 16-bit text behind its byte-order mark
        CMemoryFile file;
        // The mark is written as a native unsigned short, so its bytes follow the host byte order.
        const unsigned short mark = 0xFEFF;
        file.m_File.Write(&mark, 2);
        // Mixes plain letters, a tab, two code units above 0xFF, and CRLF, LF and LF-CR endings,
        // ending on a unit with no line break.
        const unsigned short units[] = {'N', 'a', 'm', 'e', '\t', 0x4E16, 0x754C, '\r', '\n', 'x', '\n', '\r', 'y'};
        file.m_File.Write(units, sizeof units);
        ok &= Save(h, "unicode-lines", *file.m_pBuffer, kLines);
    }
    {   // binary values, each behind the operation byte that reads it back
        CMemoryFile file;
        CFile& f = file.m_File;
        // Each operation byte 0 to 15 is followed by a value of the type that operation reads. The
        // << overloads choose the encoding from the C++ type, so the casts and literal suffixes
        // here decide the bytes.
        f << (unsigned char)0 << 'c';
        f << (unsigned char)1 << -5;
        f << (unsigned char)2 << 7u;
        f << (unsigned char)3 << int64_t(-123456789012345);
        f << (unsigned char)4 << 1.5f;
        f << (unsigned char)5 << 2.25;
        f << (unsigned char)6 << true;
        f << (unsigned char)7 << (unsigned long long)42;
        // 8 + 16 * 8 = 136. Its low four bits are still 8, so values above 15 keep the operation
        // number in those bits and carry more above them.
        f << (unsigned char)(8 + 16 * 8) << "short";
        f << (unsigned char)9 << "dynamic string";
        f << (unsigned char)10 << CJString("brick kind");
        f << (unsigned char)11 << "whole";
        // 12 + 16 * 15 = 252 and 13 + 16 * 3 = 61. Both keep their operation numbers in the low
        // four bits, and the two operation bytes come back to back before "xyz".
        f << (unsigned char)(12 + 16 * 15) << (unsigned char)(13 + 16 * 3) << "xyz";
        // 14 + 16 * 2 = 46, then operation 15, which is the last byte of the stream with no value
        // after it.
        f << (unsigned char)(14 + 16 * 2) << (unsigned char)15;
        ok &= Save(h, "binary-values", *file.m_pBuffer, kBinary);
    }
    return ok;
}

// Builds four message streams, one per seed, each in a fresh CNetworkMessageStream. It saves
// exactly the bytes written, from GetWriteBase for GetNumBytesWriten bytes.
bool BitStream() {
    using namespace BrixFuzzBlocks;
    const char* h = "objects_bitstream";
    bool ok = true;
    for (int seed = 0; seed < 4; ++seed) {
        CNetworkMessageStream s;
        // Block readers are registered before any block is written, with the same kMask the write
        // helpers use.
        s.RegisterAllBlockReaders(kMask);
        std::string name;
        switch (seed) {
        case 0:
            name = "ship-and-items";
            WriteShip(&s, 400, 580, true, CFPoint(-12.5f, 300.0f));
            WriteItems(&s, 4, 2, 11);
            // The second ship uses 0 and 599 with a point a thousand units off in both directions.
            // Together with the first call this gives two sets of extreme field values.
            WriteShip(&s, 0, 599, false, CFPoint(1000.0f, -1000.0f));
            WriteItems(&s, 4, 0, 7);
            break;
        case 1:
            name = "ranged";
            WriteRanged(&s, -100, 100, 37, -3);
            // int(0x80000000) is INT_MIN on two's-complement targets, so this range spans the
            // whole 32-bit signed space. The next call has equal bounds, 10 to 10, a range of
            // width zero.
            WriteRanged(&s, int(0x80000000), 0x7FFFFFFF, 5, 3);
            WriteRanged(&s, 10, 10, 10, 0);
            break;
        case 2: {
            name = "text";
            // A NUL-terminated array of 16-bit units with one unit above 0xFF, so CJString holds
            // wide text rather than plain bytes.
            const unsigned short wide[] = {'W', 0x4E16, 'd', 0};
            WriteText(&s, CJString(wide), "copy", "inline");
            // The same block with the two extra strings empty.
            WriteText(&s, CJString("narrow"), "", "");
            break;
        }
        case 3:
            name = "file";
            // Writes a carried file whose text has a CRLF ending, followed by an ordinary ship
            // block, so that reading must continue after the file.
            WriteFile(&s, "Carried file\r\n");
            WriteShip(&s, 1, 2, false, CFPoint(0, 0));
            break;
        }
        ok &= Save(h, name.c_str(), s.GetWriteBase(), s.GetNumBytesWriten());
    }
    return ok;
}

// table holds ENGLISH/LOCALIZED pairs ended by [END]. It includes an empty line, a note after
// [END], a pair spanning two lines, %d and %s in opposite orders, a literal '%', and LF-only
// endings. faulty pairs a %d with a translation lacking it, then a stray unmarked line.
bool LocalText() {
    const char* h = "foundation_localtext";
    const char table[] =
        "ENGLISH: Play[END]\r\n"
        "LOCALIZED: Spielen[END]\r\n"
        "\r\n"
        "ENGLISH: Lives: %d of %s[Name][END] (status line)\r\n"
        "LOCALIZED: %s[Name] hat %d Leben[END]\r\n"
        "ENGLISH: Two\r\n"
        "lines[END]\r\n"
        "LOCALIZED: Zwei\r\n"
        "Zeilen[END]\r\n"
        "ENGLISH: 50% off[END]\n"
        "LOCALIZED: 50% weniger[END]\n";
    const char faulty[] =
        "ENGLISH: Score %d[END]\r\n"
        "LOCALIZED: Punkte[END]\r\n"
        "stray line\r\n";
    // The && chain means faulty is not written when table fails.
    return Save(h, "table", table, sizeof table - 1) && Save(h, "faulty", faulty, sizeof faulty - 1);
}

// The first byte chooses the reader (see fuzz/foundation_settings.cpp).
bool Settings() {
    const char* h = "foundation_settings";
    const unsigned short wide[] = {'S', 0x00E9, 0x4E16, 0};
    // A std::string is used because the lead here is a NUL byte. The hex text of a wide string
    // with units above 0x7F follows it.
    const std::string hex = std::string(1, '\0') + CJString(wide).EncodeUnicodeAsHex().GetCharPtr();
    // "\0" and "-42" are separate literals joined by the compiler. sizeof - 1 gives 4 bytes: NUL,
    // '-', '4', '2'.
    const char number[] = "\0" "-42";
    // The split matters here. Written as "\1123", the digits would join the octal escape and make
    // one different byte.
    const char registry[] = "\1" "123";
    // Lead 2 followed by an INI-like text with a comment, a section, spaces around '=', leading
    // and trailing spaces, a section name with "../", LF-only lines, slashes in a key and an empty
    // key.
    const char import[] =
        "\2"
        "; classic settings\r\n"
        "[Options]\r\n"
        "Sound = 1\r\n"
        "  Name=Player One  \r\n"
        "[../Escaped]\n"
        "key/with/slashes=x\n"
        "=no key\n";
    return Save(h, "hex-text", hex.data(), hex.size()) && Save(h, "number", number, sizeof number - 1) &&
           Save(h, "registry", registry, sizeof registry - 1) && Save(h, "import", import, sizeof import - 1);
}

// Little-endian: 0x1234 becomes 34 12. Bits above 16 are dropped by the char conversions.
void Put16(std::string* out, uint32_t v) {
    out->push_back(char(v));
    out->push_back(char(v >> 8));
}

// Low half first, so 0x04034B50 becomes the bytes 50 4B 03 04.
void Put32(std::string* out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// A zip archive of stored members: local headers with their bytes, the
// directory, the end record with the given signature.
std::string MakeZip(const char* const* names, const char* const* contents, int count, uint16_t method,
                    uint32_t endSignature) {
    std::string zip, directory;
    for (int i = 0; i < count; ++i) {
        // Taken before the local header is written, so the directory entry points to the header
        // itself.
        const uint32_t offset = uint32_t(zip.size());
        const uint32_t nameLength = uint32_t(std::strlen(names[i]));
        const uint32_t size = uint32_t(std::strlen(contents[i]));
        // The CRC covers the raw content, which is also what is stored.
        const uint32_t crc = CalculateCRC32(contents[i], size);
        Put32(&zip, 0x04034B50);
        // Version needed 10, general-purpose flags 0, then the compression method.
        Put16(&zip, 10); Put16(&zip, 0); Put16(&zip, method);
        Put16(&zip, 0x6000); Put16(&zip, 0x5A21);               // 12:00, 1 Jan 2025
        // Packed and unpacked sizes are both the raw length, because the bytes are stored
        // unchanged.
        Put32(&zip, crc); Put32(&zip, size); Put32(&zip, size);
        // Name length, then an extra-field length of 0.
        Put16(&zip, nameLength); Put16(&zip, 0);
        zip += names[i];
        zip += contents[i];
        // 0x02014B50 is the zip central directory header signature. It is followed by version made
        // by 20, version needed 10, flags 0 and the method.
        Put32(&directory, 0x02014B50);
        Put16(&directory, 20); Put16(&directory, 10); Put16(&directory, 0); Put16(&directory, method);
        Put16(&directory, 0x6000); Put16(&directory, 0x5A21);
        Put32(&directory, crc); Put32(&directory, size); Put32(&directory, size);
        // Name length, extra length, comment length, disk number start and internal attributes are
        // all as shown, followed by 32-bit external attributes of 0.
        Put16(&directory, nameLength); Put16(&directory, 0); Put16(&directory, 0);
        Put16(&directory, 0); Put16(&directory, 0); Put32(&directory, 0);
        Put32(&directory, offset);
        directory += names[i];
    }
    // The directory starts right after the last member's content. The end record stores this
    // offset.
    const uint32_t directoryOffset = uint32_t(zip.size());
    zip += directory;
    Put32(&zip, endSignature);
    // Both disk numbers are 0. The entry count is then written twice, for this disk and in total,
    // truncated to 16 bits.
    Put16(&zip, 0); Put16(&zip, 0);
    Put16(&zip, uint16_t(count)); Put16(&zip, uint16_t(count));
    Put32(&zip, uint32_t(directory.size())); Put32(&zip, directoryOffset);
    // Comment length 0, so the end record is the last 22 bytes of the archive.
    Put16(&zip, 0);
    return zip;
}

// stored has three members, including a name ending in '/' with no content and two names differing
// only in case. qx has only the first member with another end signature. deflated has only the
// third member, declaring method 8 over bytes that are plain text.
bool Zip() {
    const char* h = "foundation_zip";
    const char* names[] = {"Data/Rounds/First.txt", "Data/Sounds/", "data/rounds/second.TXT"};
    const char* contents[] = {kText, "", "Line one\r\nLine two\n"};
    const std::string stored = MakeZip(names, contents, 3, 0, 0x06054B50);
    const std::string qx = MakeZip(names, contents, 1, 0, 0x06055851);
    // names + 2 and contents + 2 with a count of 1 select the third member alone.
    const std::string deflated = MakeZip(names + 2, contents + 2, 1, 8, 0x06054B50);
    return Save(h, "stored", stored.data(), stored.size()) && Save(h, "qx-signature", qx.data(), qx.size()) &&
           Save(h, "deflated", deflated.data(), deflated.size());
}

// A group of three nodes that refer to each other, one of them with a blob.
void MakeGroup(CFuzzGroup* group) {
    group->m_Round = 7;
    CFuzzNode* first = group->AddChild(new CFuzzNode);
    CFuzzPicture* picture = new CFuzzPicture;
    group->AddChild(picture);
    CFuzzNode* last = group->AddChild(new CFuzzNode);
    first->m_Count = -12;
    first->m_Label = "First brick";
    first->m_pBuddy = last;
    picture->m_Speed = 2.75f;
    picture->m_Visible = true;
    // 12 bytes: the 11 characters of "Data/Bricks" and the terminator that strcpy writes.
    picture->m_pPath = new char[12];
    std::strcpy(picture->m_pPath, "Data/Bricks");
    // m_Size must equal the five bytes allocated next. The values sit on both sides of the signed
    // and unsigned byte edges.
    picture->m_Size = 5;
    picture->m_pBytes = new unsigned char[5]{0, 1, 0x7F, 0x80, 0xFF};
    picture->m_pBuddy = picture;
    last->m_pBuddy = first;
}

// The first byte chooses the reader (see fuzz/objects_textfile.cpp).
enum { kNewAndLoad = 0, kNewAndLoadWithReferences = 1, kFlatMemoryBlock = 2, kIntoGroup = 3 };

// Saves the group's flat memory block behind three leads, the group's ASCII block alone behind
// kIntoGroup, one plain node written with references off, and a hand-written picture. Each seed's
// lead byte must agree with the stream mode used to write it.
bool TextObjects() {
    const char* h = "objects_textfile";
    bool ok = true;
    CFuzzGroup group;
    MakeGroup(&group);
    uint32_t length = 0;
    // The block comes back as new[] memory with its length in length. It is released with delete[]
    // once the three copies are made.
    unsigned char* flat = group.WriteToFlatMemoryBlock(&length);
    for (int lead : {kNewAndLoad, kNewAndLoadWithReferences, kFlatMemoryBlock}) {
        std::string bytes(1, char(lead));
        bytes.append(reinterpret_cast<const char*>(flat), length);
        // Seed names are "group-0", "group-1" and "group-2", from '0' + lead.
        ok &= Save(h, (std::string("group-") + char('0' + lead)).c_str(), bytes.data(), bytes.size());
    }
    delete[] flat;
    {   // the group's block alone, for a group read in place
        CObjectStream stream;
        CMemFileBuf* buffer = new CMemFileBuf;
        // The stream writes into buffer with references on, which the cyclic buddy pointers of the
        // group need.
        stream.Open(buffer, kFileWrite | kFileCreate, CObjectStream::kReferencesOn);
        group.WriteAscii(&stream, false);
        // Flushed before Save copies the buffer, so everything the stream holds is in the saved
        // bytes.
        stream.Flush();
        ok &= Save(h, "group-block", *buffer, kIntoGroup);
    }
    {   // one plain node, references off
        CFuzzNode node;
        node.m_Count = 999;
        node.m_Label = "Single";
        CObjectStream stream;
        CMemFileBuf* buffer = new CMemFileBuf;
        stream.Open(buffer, kFileWrite | kFileCreate, CObjectStream::kReferencesOff);
        // References are off here. The node has no buddy, so nothing in it needs a reference.
        node.WriteAscii(&stream, true);
        ok &= Save(h, "node", *buffer, kNewAndLoad);
    }
    {   // a picture whose blob claims far more bytes than the file holds
        std::string bytes(1, char(kNewAndLoad));
        // The Bytes= line claims 2000000000 bytes, while only the four characters "ABCD" follow
        // inside the braces.
        bytes += "CFuzzPicture\r\n{\r\n\tBytes=2000000000 bytes of binary in ASCII esc\r\n\t{\r\n\t\tABCD\r\n"
                 "\t}\r\n}\r\n";
        ok &= Save(h, "huge-blob", bytes.data(), bytes.size());
    }
    return ok;
}

// The first byte: bit 0 references on, bit 1 two nodes (see fuzz/objects_binary.cpp).
bool BinaryObjects() {
    // Leads 0, 1 and 3 are written. With lead 1 the first node points at the second, but only the
    // first node is in the stream. With lead 3 both are written and refer to each other. Lead 2
    // has no seed.
    const char* h = "objects_binary";
    bool ok = true;
    for (int lead : {0, 1, 3}) {
        const bool references = (lead & 1) != 0;
        // Both nodes are locals that outlive the writes, so the buddy pointers stay valid while
        // the stream is written.
        CFuzzNode first, second;
        first.m_Count = 42;
        first.m_Visible = true;
        first.m_Speed = -1.25f;
        first.m_Label = "Binary";
        // 6 bytes: the five characters of "a/b/c" and the terminator.
        first.m_pPath = new char[6];
        std::strcpy(first.m_pPath, "a/b/c");
        second.m_Label = "Second";
        if (references) {
            first.m_pBuddy = &second;
            second.m_pBuddy = &first;
        }
        CObjectStream stream;
        CMemFileBuf* buffer = new CMemFileBuf;
        stream.Open(buffer, kFileWrite | kFileCreate,
                    references ? CObjectStream::kReferencesOn : CObjectStream::kReferencesOff);
        first.WriteBin(&stream);
        if (lead & 2)
            second.WriteBin(&stream);
        stream.Flush();
        // Names are "nodes-0", "nodes-1" and "nodes-3". The lead byte is the same lead that chose
        // the stream mode and node count.
        ok &= Save(h, (std::string("nodes-") + char('0' + lead)).c_str(), *buffer, lead);
    }
    return ok;
}

// A table with every list and array filled; the first byte chooses text (0) or
// the binary data of the harness's properties in order (1).
void FillTable(CFuzzTable* table) {
    // Starts from defaults so every property not set below has its default value. Each name looked
    // up below must exist on CFuzzTable, since the results are used without a check.
    table->ResetToDefault();
    CInstanceData* data = InstanceDataOf(table);
    const CClassInfo* classInfo = CFuzzTable::SGetClassInfo();
    // Sound is set through its own ASCII parser rather than a field, so the stored value is
    // whatever that parser makes of "Hum".
    classInfo->FindProperty("Sound")->SetValueFromAscii(data, "Hum", nullptr);
    table->m_pKind = CFuzzBrick::SGetClassInfo();
    const CPropertyArrayProperty* values = static_cast<const CPropertyArrayProperty*>(classInfo->FindProperty("Values"));
    // i * 7 - 3 gives -3, 4, 11, 18 and 25, so the array holds negative and positive values. Each
    // AddItem returns the new item's storage, which is cast to the element type.
    for (int i = 0; i < 5; ++i)
        *reinterpret_cast<int32_t*>(values->AddItem(data)) = i * 7 - 3;
    const CPropertyArrayProperty* names = static_cast<const CPropertyArrayProperty*>(classInfo->FindProperty("Names"));
    *reinterpret_cast<CJString*>(names->AddItem(data)) = "first";
    *reinterpret_cast<CJString*>(names->AddItem(data)) = "second";
    // Sets only one slot of m_pSeasons. The other slots keep their defaults from ResetToDefault.
    table->m_pSeasons[2] = 30;
    const CPropertyArrayProperty* sounds = static_cast<const CPropertyArrayProperty*>(classInfo->FindProperty("Sounds"));
    *reinterpret_cast<unsigned int*>(sounds->AddItem(data)) = 2;
    *reinterpret_cast<unsigned int*>(sounds->AddItem(data)) = 0;
    const CObjectArrayProperty* bricks = static_cast<const CObjectArrayProperty*>(classInfo->FindProperty("Bricks"));
    // Each AddItem on the object array gives a CFuzzBrick, and a different field of each of the
    // two bricks is set.
    static_cast<CFuzzBrick*>(bricks->AddItem(data, 0))->m_Hits = 3;
    static_cast<CFuzzBrick*>(bricks->AddItem(data, 1))->m_Name = "Corner";
}

// Writes two seeds from one filled table. The first is the whole table as text with lead 0. The
// second holds only the named properties, each written by its own WriteBin in list order, with
// lead 1.
bool TableSeeds(const char* h, const char* const* binaryProperties) {
    CFuzzTable table;
    FillTable(&table);
    bool ok = true;
    {
        CObjectStream stream;
        CMemFileBuf* buffer = new CMemFileBuf;
        stream.Open(buffer, kFileWrite | kFileCreate, CObjectStream::kReferencesOff);
        table.WriteAscii(&stream, true);
        stream.Flush();
        ok &= Save(h, "table-text", *buffer, 0);
    }
    {
        CObjectStream stream;
        CMemFileBuf* buffer = new CMemFileBuf;
        stream.Open(buffer, kFileWrite | kFileCreate, CObjectStream::kReferencesOff);
        // Walks the list until its nullptr terminator, so every list passed in must end with one.
        for (; *binaryProperties; ++binaryProperties)
            CFuzzTable::SGetClassInfo()->FindProperty(*binaryProperties)->WriteBin(InstanceDataOf(&table), &stream);
        stream.Flush();
        ok &= Save(h, "table-binary", *buffer, 1);
    }
    return ok;
}

bool ListAndArrayTables() {
    // "Sound" is listed twice, so the binary seed holds it both first and last, four values in
    // all.
    static const char* const s_ListProperties[] = {"Sound", "Music", "Kind", "Sound", nullptr};
    static const char* const s_ArrayProperties[] = {"Values", "Names", "Seasons", "Sounds", "Bricks", nullptr};
    // The objects_arrays seed is not written when the objects_listprops pair fails.
    return TableSeeds("objects_listprops", s_ListProperties) && TableSeeds("objects_arrays", s_ArrayProperties);
}

// Copies the first four bytes in host order with memcpy, which needs no alignment. Callers use the
// result as the number of bytes to copy from the start of a run-length buffer.
uint32_t LengthWord(const uint8_t* block) {
    uint32_t length;
    std::memcpy(&length, block, 4);
    return length;
}

// A frame file behind the numbers of a transformed draw (see fuzz/drawing_transform.cpp):
// x, y, rotation, scale x and y, pivot x and y, the tint and the mode.
bool TransformSeeds(const std::string& name, const CMemFileBuf& file) {
    struct CDraw { const char* name; float numbers[7]; uint8_t tint[4]; uint8_t mode; };
    // One draw rotates in place, one scales across the top edge with a pivot and a partial tint,
    // and one mirrors at 270 degrees and a small scale with half alpha.
    static const CDraw s_Draws[] = {
        { "turned", { 30.0f, 20.0f, 37.5f, 1.0f, 1.0f, 0.0f, 0.0f }, { 255, 255, 255, 255 }, 0 },
        { "scaled-across-edge", { 60.0f, -3.0f, 0.0f, 2.5f, 0.75f, 4.0f, 2.0f }, { 200, 120, 255, 180 }, 1 },
        { "mirrored-small", { 10.0f, 40.0f, 270.0f, 0.2f, 0.3f, -1.0f, 0.0f }, { 255, 255, 255, 128 }, 6 },
    };
    bool ok = true;
    for (const CDraw& draw : s_Draws) {
        std::string bytes(reinterpret_cast<const char*>(draw.numbers), sizeof(draw.numbers));
        bytes.append(reinterpret_cast<const char*>(draw.tint), 4);
        bytes.push_back(char(draw.mode));
        bytes.append(reinterpret_cast<const char*>(file.GetData()), file.GetLength());
        // Names are the frame's name plus the draw's, e.g. "plain16-turned".
        ok &= Save("drawing_transform", (name + "-" + draw.name).c_str(), bytes.data(), bytes.size());
    }
    return ok;
}

// Frames of marks, draws, erases and copies (see fuzz/drawing_dirtyrects.cpp).
bool DirtyRectangleSequences() {
    struct COp { uint8_t kind; int16_t left, top, right, bottom; };
    auto save = [](const char* name, uint8_t setup, std::initializer_list<COp> ops) {
        std::string bytes(1, char(setup));
        for (const COp& op : ops) {
            bytes.push_back(char(op.kind));
            const int16_t v[4] = {op.left, op.top, op.right, op.bottom};
            bytes.append(reinterpret_cast<const char*>(v), sizeof(v));
        }
        return Save("drawing_dirtyrects", name, bytes.data(), bytes.size());
    };
    // Sprites moving over two frames: draw, copy, switch, erase, draw again.
    const bool moving = save("sprites-moving", 0x08 | 0x04 | 0x10,
                             {{3, 10, 10, 0, 0}, {3, 40, 30, 0, 0}, {2, 60, 5, 90, 20}, {6, 0, 0, 0, 0},
                              {7, 0, 0, 0, 0}, {4, 0, 0, 0, 0}, {3, 14, 12, 0, 0}, {3, -4, 60, 0, 0},
                              {6, 0, 0, 0, 0}, {7, 0, 0, 0, 0}, {4, 0, 0, 0, 0}, {6, 0, 0, 0, 0}});
    // Marks past every edge, a clip, drawing only into what is dirty, lines.
    const bool edges = save("marks-past-the-edges", 0x01,
                            {{0, -50, -50, 10, 10}, {1, 20, 5, 400, 9}, {9, 2, 2, 30, 15}, {8, 1, 0, 0, 0},
                             {3, 5, 5, 0, 0}, {2, -3, -3, 200, 200}, {8, 0, 0, 0, 0}, {11, -10, 3, 50, 16},
                             {5, 8, 8, 4, 4}, {6, 0, 0, 0, 0}, {4, 0, 0, 0, 0}, {6, 0, 0, 0, 0}});
    // Pages changed between copies, a pre-draw, a whole frame marked.
    const bool pages = save("pages-and-pre-draw", 0x02 | 0x04 | 0x20,
                            {{3, 100, 50, 0, 0}, {10, 2, 0, 0, 0}, {8, 3, 0, 0, 0}, {3, 60, 20, 0, 0},
                             {8, 0, 0, 0, 0}, {1, 0, 0, 130, 70}, {6, 0, 0, 0, 0}, {7, 0, 0, 0, 0},
                             {10, 0, 0, 0, 0}, {4, 0, 0, 0, 0}, {6, 0, 0, 0, 0}});
    // The three seeds are stored in separate constants first, so all three are written even when
    // an earlier one fails.
    return moving && edges && pages;
}

// The first byte: bit 0 borrows the file's bytes (see fuzz/images_framefile.cpp).
// The drawing harness reads the same files, and two soft-edged sprites as the
// game draws them: 16 bits with 8-bit alpha, and 24 bits with 8-bit alpha.
bool FrameFiles() {
    bool ok = true;
    for (int kind = 0; kind < 9; ++kind) {
        CFrame frame;
        std::string name;
        switch (kind) {
        // A 10 by 3 frame at 8 bits, with a negative upper-left offset so the saved file carries a
        // non-zero origin.
        case 0: name = "plain8"; frame.Initialize(10, 3, 8); FillPattern(frame, 1); frame.SetUpperLeftOffset(-4, -2); break;
        case 1: name = "plain16"; frame.Initialize(5, 4, 16); FillPattern(frame, 2); break;
        case 2: name = "plain24"; frame.Initialize(7, 3, 24); FillPattern(frame, 3); break;
        case 3: name = "plain32"; frame.Initialize(6, 5, 32); FillPattern(frame, 4); break;
        case 4: name = "five-level8"; MakeFiveLevel8(frame); break;
        case 5: {
            name = "five-level32-layer80";
            // The frame and its layer are both 16 by 3 at 32 bits and compressed the same way.
            // Only the fill level differs, 255 against 200.
            frame.Initialize(16, 3, 32);
            FillHalfClear32(frame, 255);
            CCompress32Five::Compress(&frame);
            CFrame layer;
            layer.Initialize(16, 3, 32);
            FillHalfClear32(layer, 200);
            CCompress32Five::Compress(&layer);
            // The frame takes the layer's buffer and Y table under 0x80. layer's pixel data is
            // detached only after that, and layer itself ends with this case while frame lives on.
            frame.AttachLayer(0x80, layer.GetBuffer(), layer.GetYTable());
            layer.DetachPixelData();
            break;
        }
        case 6: {
            name = "alpha16-layers";
            frame.Initialize(12, 4, 32);
            FillHalfClear32(frame, 255);
            // The 32-bit frame is compressed, then converted in place to 16-bit colour through
            // CRLEChangeBitDepth. The 12 and 4 passed must equal the frame's width and height.
            CCompress32As16::Compress(&frame);
            CRLEChangeBitDepth<CPixel32To16Color, CSkipBlackDoNothing>::Compress(frame.GetBuffer(), frame.GetYTable(),
                                                                                 12, 4, true, nullptr, nullptr);
            CFrame colour, alpha;
            MakeColourAndAlpha(colour, alpha);
            frame.AttachLayer(0x80, colour.GetBuffer(), colour.GetYTable());
            colour.DetachPixelData();
            frame.AttachLayer(0x60, alpha.GetBuffer(), alpha.GetYTable());
            alpha.DetachPixelData();
            // Set after the layers are attached, so the saved header reports 16-bit depth for the
            // converted pixel data.
            frame.SetDepthFlags(16);
            break;
        }
        case 7: name = "sprite16-alpha"; MakeAlphaTestFrame(&frame, 21, 9, 16, 7); break;
        case 8: name = "sprite24-alpha"; MakeAlphaTestFrame(&frame, 27, 6, 24, 8); break;
        }
        CMemoryFile file;
        // Save must return exactly 1. The seeds are still written from whatever the buffer holds.
        ok &= frame.Save(&file.m_File) == 1;
        for (const char* h : {"images_framefile", "drawing_frameblit"})
            for (int lead : {0, 1})
                ok &= Save(h, (name + (lead ? "-borrowed" : "-copied")).c_str(), *file.m_pBuffer, lead);
        // Kinds 1, 3, 6, 7 and 8 get transform seeds.
        if (kind == 1 || kind == 3 || kind >= 6)             // plain 16 and 32 bits, and the alpha sprites
            ok &= TransformSeeds(name, *file.m_pBuffer);
    }
    return ok;
}

// Writes height 32-bit entries in host byte order, one per row.
void PutTable(std::string* out, const uint32_t* table, uint32_t height) {
    for (uint32_t y = 0; y < height; ++y)
        out->append(reinterpret_cast<const char*>(&table[y]), 4);
}

// Mode byte, width, height, tables, blocks (see fuzz/images_rlestream.cpp).
bool RunLengthStreams() {
    // Each seed is a mode byte, three header bytes, the Y tables, then the compressed bytes.
    // Copying uses LengthWord, so each buffer's own leading length decides how much is written.
    const char* h = "images_rlestream";
    bool ok = true;
    {
        CFrame frame;
        MakeFiveLevel8(frame);
        // Header bytes 0, 20, 0, 4. The table written next has 4 entries, and both must match the
        // frame that MakeFiveLevel8 builds.
        std::string bytes = {char(0), char(20), char(0), char(4)};
        PutTable(&bytes, frame.GetYTable(), 4);
        bytes.append(reinterpret_cast<const char*>(frame.GetBuffer()), LengthWord(frame.GetBuffer()));
        ok &= Save(h, "pixels8", bytes.data(), bytes.size());
    }
    {
        CFrame frame;
        frame.Initialize(9, 3, 16);
        // Columns 0 and 1 stay as Initialize left them. Columns 2 to 5 share 0x1234 and form a
        // run. Columns 6 to 8 vary, e.g. x 6 on row 0 gives 6 * 977 = 5862.
        for (uint32_t y = 0; y < 3; ++y)
            for (uint32_t x = 2; x < 9; ++x)
                Row<uint16_t>(frame, y)[x] = uint16_t(x < 6 ? 0x1234 : x * 977 + y);
        // The minimum fill size is process-wide. Setting it to 2 lets short runs compress as
        // fills, and it is set back to 8 afterwards so later compressions use 8.
        CFilterRLEColor0::SetMinFillSize(2);
        CCompress16::Compress(&frame);
        CFilterRLEColor0::SetMinFillSize(8);
        std::string bytes = {char(1), char(9), char(0), char(3)};
        PutTable(&bytes, frame.GetYTable(), 3);
        bytes.append(reinterpret_cast<const char*>(frame.GetBuffer()), LengthWord(frame.GetBuffer()));
        ok &= Save(h, "pixels16", bytes.data(), bytes.size());
    }
    {
        CFrame frame;
        frame.Initialize(16, 3, 32);
        FillHalfClear32(frame, 255);
        CCompress32As8Alpha::Compress(&frame);
        // The alpha-compressed 32-bit data is converted in place to 24-bit colour. The 16 and 3
        // must match the frame's size.
        CRLEChangeBitDepth<CPixel32To24Color, CSkipBlackDoNothing>::Compress(frame.GetBuffer(), frame.GetYTable(), 16,
                                                                             3, true, nullptr, nullptr);
        std::string bytes = {char(2), char(16), char(0), char(3)};
        PutTable(&bytes, frame.GetYTable(), 3);
        bytes.append(reinterpret_cast<const char*>(frame.GetBuffer()), LengthWord(frame.GetBuffer()));
        ok &= Save(h, "pixels24", bytes.data(), bytes.size());
    }
    {
        CFrame colour, alpha;
        MakeColourAndAlpha(colour, alpha);
        const uint32_t colourLength = LengthWord(colour.GetBuffer());
        // Mode 1 | 4 = 5, with two tables, colour then alpha, each with 4 entries.
        std::string bytes = {char(1 | 4), char(12), char(0), char(4)};
        PutTable(&bytes, colour.GetYTable(), 4);
        PutTable(&bytes, alpha.GetYTable(), 4);
        // The colour length is stored as two bytes, low first, so only its low 16 bits reach the
        // seed. The alpha bytes follow the colour bytes with no length of their own.
        bytes.push_back(char(colourLength));
        bytes.push_back(char(colourLength >> 8));
        bytes.append(reinterpret_cast<const char*>(colour.GetBuffer()), colourLength);
        bytes.append(reinterpret_cast<const char*>(alpha.GetBuffer()), LengthWord(alpha.GetBuffer()));
        ok &= Save(h, "colour16-and-alpha", bytes.data(), bytes.size());
    }
    return ok;
}

} // namespace

// JPEG pictures and frame cache bodies (see fuzz/images_jpeg.cpp: lead byte 0
// for a JPEG file, 1 for a cache body). The built-in writer gives baseline
// colour and grey; progressive scans and restart markers come from libjpeg's
// own settings on the same picture.
bool Jpeg() {
    const char* h = "images_jpeg";
    const uint32_t width = 24, height = 16;
    // 24 by 16 pixels of three bytes each, 1152 bytes on the stack.
    unsigned char rgb[width * height * 3];
    for (uint32_t i = 0; i < width * height; ++i) {
        // Red wraps every so often, green falls by 6 per column (column 23 gives 200 - 138 = 62,
        // so it never wraps), and blue rises by 15 per row up to 225.
        rgb[i * 3] = uint8_t(i * 7);
        rgb[i * 3 + 1] = uint8_t(200 - (i % width) * 6);
        rgb[i * 3 + 2] = uint8_t((i / width) * 15);
    }
    bool ok = true;
    for (int grey = 0; grey < 2; ++grey) {
        CMemoryFile memory;
        // The built-in writer makes two seeds. The one written with true is named "colour", the
        // other "grey". The ok = ok && form skips later writes once one fails.
        ok = ok && RGBToJpegFile(&memory.m_File, rgb, width, height, grey == 0, 75) &&
             Save(h, grey ? "grey" : "colour", *memory.m_pBuffer, 0);
    }
    for (int kind = 0; kind < 2; ++kind) {
        jpeg_compress_struct info;
        jpeg_error_mgr error;
        // libjpeg's standard error manager, whose default error exit ends the process. A fatal
        // libjpeg error therefore never returns here with ok false.
        info.err = jpeg_std_error(&error);
        jpeg_create_compress(&info);
        unsigned char* bytes = nullptr;
        unsigned long size = 0;
        // libjpeg allocates the output with malloc and fills bytes and size when compression
        // finishes. That is why free releases it below.
        jpeg_mem_dest(&info, &bytes, &size);
        info.image_width = width;
        info.image_height = height;
        info.input_components = 3;
        info.in_color_space = JCS_RGB;
        // jpeg_set_defaults reads in_color_space, so the colour space must be set before it is
        // called.
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, 75, TRUE);
        // Kind 0 uses libjpeg's simple progressive script. Kind 1 keeps baseline but puts a
        // restart marker after every MCU.
        if (kind == 0)
            jpeg_simple_progression(&info);
        else
            info.restart_interval = 1;
        jpeg_start_compress(&info, TRUE);
        // One row per call, taken from next_scanline, until all 16 rows are written.
        while (info.next_scanline < height) {
            JSAMPROW row = rgb + info.next_scanline * width * 3;
            jpeg_write_scanlines(&info, &row, 1);
        }
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        // Lead 0 marks a JPEG file, as for the built-in writer's seeds.
        std::string seed(1, '\0');
        seed.append(reinterpret_cast<const char*>(bytes), size);
        free(bytes);
        ok = ok && Save(h, kind == 0 ? "progressive" : "restart-markers", seed.data(), seed.size());
    }
    CFrame sprite;
    sprite.Initialize(width, height, 32);
    for (uint32_t i = 0; i < width * height; ++i) {
        // The sprite stores each pixel as blue, green, red, alpha, taken from the RGB rows above.
        // Alpha i * 5 wraps, giving a range of values.
        uint8_t* px = sprite.GetBuffer() + i * 4;
        px[0] = rgb[i * 3 + 2];
        px[1] = rgb[i * 3 + 1];
        px[2] = rgb[i * 3];
        px[3] = uint8_t(i * 5);
    }
    CMemoryFile lossy;
    const uint8_t flag = 0;
    // One zero byte goes into the file before the JPEG-encoded frame, and the whole file is then
    // saved behind lead 1.
    ok = ok && lossy.m_File.Write(&flag, 1) == 1 &&
         CFrame::SaveJPEGEncoded(&sprite, &lossy.m_File, 60, CJPEGFileIO::kExternalOrBuiltInEncoder) &&
         Save(h, "cache-lossy", *lossy.m_pBuffer, 1);
    CMemoryFile lossless;
    // The lossless cache uses the same sprite through SaveCompressedToOpenFile, again behind lead
    // 1.
    ok = ok && sprite.SaveCompressedToOpenFile(&lossless.m_File, 60, true) &&
         Save(h, "cache-lossless", *lossless.m_pBuffer, 1);
    return ok;
}

// Sequences with a missing, an empty and two real frames, as binary data and
// as a cache (see fuzz/framework_sequence.cpp).
bool Sequences() {
    const char* h = "framework_sequence";
    CSequence sequence;
    sequence.ResetToDefault();
    // Frame 0 is 3 by 2, frame 1 is a null entry, frame 2 has width 0 and height 4, and frame 3 is
    // 6 by 5. Offsets go -1 across and 0 to -3 down.
    for (uint32_t i = 0; i < 4; ++i) {
        CFrame* frame = nullptr;
        if (i != 1) {
            frame = new CFrame;
            frame->Initialize(i == 2 ? 0 : 3 + i, 2 + i, 32);
            frame->SetUpperLeftOffset(-1, -int(i));
            if (i != 2)
                frame->PSet(0, 0, CColor(200, 40, 10, 255));
        }
        sequence.AddFrame(frame);
    }
    bool ok = true;
    {
        CObjectStream stream;
        CMemFileBuf* buffer = new CMemFileBuf;
        stream.Open(buffer, kFileWrite | kFileCreate, CObjectStream::kReferencesOff);
        sequence.WriteBin(&stream);
        // The binary form with lead 0, written with references off.
        ok &= Save(h, "binary", *buffer, 0);
    }
    for (int rle = 0; rle < 2; ++rle) {
        CObjectStream stream;
        CMemFileBuf* buffer = new CMemFileBuf;
        stream.Open(buffer, kFileWrite | kFileCreate, CObjectStream::kReferencesOff);
        // Two cache seeds, identical except for the last argument, which is false for "cache" and
        // true for "cache-rle". Both use lead 1.
        sequence.SaveCompressedSequenceToOpenFile(&stream, 80, true, rle != 0);
        ok &= Save(h, rle ? "cache-rle" : "cache", *buffer, 1);
    }
    return ok;
}

// A file of the project's "Data" folder, whole.
std::string DataFile(const char* name) {
    // Reads the file under BRIX_SOURCE_DIR/data whole, in binary. If the file cannot be opened,
    // nothing is inserted and the result is an empty string, which SaveLead then refuses.
    std::ifstream in(std::string(BRIX_SOURCE_DIR) + "/data/" + name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool SaveLead(const char* harness, const char* name, int lead, const std::string& body) {
    const std::string bytes = std::string(1, char(lead)) + body;
    // The empty check runs first. A missing or empty body fails without writing a seed that holds
    // only the lead byte.
    return !body.empty() && Save(harness, name, bytes.data(), bytes.size());
}

// An object read from its text and written back in the binary form.
bool SaveBinaryOf(const char* harness, const char* name, CObject* object, const std::string& text) {
    // Copies the text into its own new[] buffer and reads it through the object's text reader. A
    // parse failure returns false with nothing written. It then writes the object in binary with
    // references off, flushes, and saves behind lead 1.
    CObjectStream in;
    unsigned char* bytes = new unsigned char[text.size()];
    std::memcpy(bytes, text.data(), text.size());
    in.Open(new CMemFileBuf(bytes, uint32_t(text.size()), true), kFileRead);
    if (!object->ReadAscii(&in))
        return false;
    CObjectStream out;
    CMemFileBuf* buffer = new CMemFileBuf;
    out.Open(buffer, kFileWrite | kFileCreate, CObjectStream::kReferencesOff);
    object->WriteBin(&out);
    out.Flush();
    return Save(harness, name, *buffer, 1);
}

// The background themes' seaweed and smoke creatures, as text objects (see
// fuzz/objects_textfile.cpp): the data folder's own, and the same without the
// sequence names, which the harness's empty sequence list refuses.
bool AmbientCreatures() {
    const char* h = "objects_textfile";
    // Erases each whole line holding "Sequence=", including its line break, until none is left.
    // For "a\nSequence=x\nb", the previous '\n' is at 1 and the next at 12, so 11 bytes from 2 go
    // and "a\nb" remains.
    auto unsequenced = [](std::string text) {
        for (size_t at; (at = text.find("Sequence=")) != std::string::npos;)
            text.erase(text.rfind('\n', at) + 1, text.find('\n', at) - text.rfind('\n', at));
        return text;
    };
    // Both reads go through DataFile, and SaveLead fails the run if either file is missing.
    const std::string kelp = DataFile("Resources/Water/Kelp Tall.Object.txt");
    const std::string smoke = DataFile("Resources/Water/Vent Smoke.Object.txt");
    return SaveLead(h, "seaweed-kelp", kNewAndLoad, kelp) &&
           SaveLead(h, "seaweed-unsequenced", kNewAndLoad, unsequenced(kelp)) &&
           SaveLead(h, "smoke-vent", kNewAndLoad, smoke) &&
           SaveLead(h, "smoke-unsequenced", kNewAndLoad, unsequenced(smoke));
}

// The background themes themselves, with every creature kind (see
// fuzz/objects_textfile.cpp): the data folder's "Water", smoke-test and menu
// themes with their image and sequence names taken out, which the harness's
// empty lists refuse.
bool AmbientThemes() {
    const char* h = "objects_textfile";
    // The same whole-line erase as above, for each of the three keys in turn. A line holding any
    // of them is removed.
    auto unnamed = [](std::string text) {
        for (const char* key : {"Sequence=", "Image=", "Image2="})
            for (size_t at; (at = text.find(key)) != std::string::npos;)
                text.erase(text.rfind('\n', at) + 1, text.find('\n', at) - text.rfind('\n', at));
        return text;
    };
    return SaveLead(h, "theme-water", kNewAndLoad, unnamed(DataFile("Resources/Water/Deep Water.Background"))) &&
           SaveLead(h, "theme-smoke-test", kNewAndLoad,
                    unnamed(DataFile("Resources/Smoke Test/Chimney Smoke Test.Background"))) &&
           SaveLead(h, "theme-menu", kNewAndLoad, unnamed(DataFile("Resources/Backgrounds/Menu.Background")));
}

// Particle generators (see fuzz/framework_particles.cpp): the data folder's
// own, and one with kinds, in both forms.
bool Particles() {
    const char* h = "framework_particles";
    // Two particle types: one naming a sequence with a weight, one with only a weight.
    const std::string kinds =
        "CParticleGeneratorInfo\n{\n\tParticles=6\n\tVelocity=90\n\tCone Angle=1.5\n"
        "\tParticle Types=Array\n\t{\n\t\tArray Count=2\n"
        "\t\tItem=CParticleType\n\t\t{\n\t\t\tParticle Type=Sequences/Spark\n\t\t\tWeight=30\n\t\t}\n"
        "\t\tItem=CParticleType\n\t\t{\n\t\t\tWeight=5\n\t\t}\n\t}\n}\n";
    char scratch[] = "/tmp/brix-seeds-XXXXXX";                      // adding a missing name writes its settings
    // mkdtemp replaces the X's in scratch itself, so the array must be writable. Failure ends this
    // step.
    if (!mkdtemp(scratch))
        return false;
    // The data folder is pointed at the scratch folder before the names are added. Any settings
    // that adding writes then land there.
    std::strcpy(pDataDir, scratch);
    ForgetFolderListings();
    DefaultSequenceList.Add(CJString("!None"));
    // "Sequences/Spark" is added so the particle type name in kinds is found when it is read.
    DefaultSequenceList.Add(CJString("Sequences/Spark"));
    CParticleGeneratorInfo info;
    // The binary seed parses kinds into info and writes it back, so it holds exactly what the
    // reader keeps.
    return SaveLead(h, "sparks", 0, DataFile("Resources/Particles/Sparks.PGen")) &&
           SaveLead(h, "ship-thruster", 0, DataFile("Resources/Particles/Ship Thruster.PGen")) &&
           SaveLead(h, "kinds", 0, kinds) && SaveBinaryOf(h, "kinds-binary", &info, kinds);
}

// Rounds and brick styles (see fuzz/bricks_rounds.cpp): the data folder's
// sample round and a style of each plain kind's files, and a damaged round
// that reading must mend (an empty entry, a brick without style, one of the
// wrong kind for its style, one far off the play area).
bool Rounds() {
    const char* h = "bricks_rounds";
    // Builds a two-tab-deep Brick entry with its position and style sheet, each line ending in
    // CRLF.
    auto brick = [](const char* kind, const char* style, const char* position) {
        return std::string("\t\tBrick=") + kind + "\r\n\t\t{\r\n\t\t\tBrick Position=" + position +
               "\r\n\t\t\tStyle Sheet=" + style + "\r\n\t\t}\r\n";
    };
    // Item Count=5 matches the five entries: a shredder, an empty "Brick=" line, a brick on
    // "!None", a brick on an optional style, and an indestructible brick at -900, 2000.
    const std::string damaged = "CBrickLayout\r\n{\r\n\tBackground Type=Water/Deep Water\r\n"
                                "\tBricks=Array\r\n\t{\r\n\t\tItem Count=5\r\n" +
                                brick("CBrickShredder", "Common/Shredder", "100,100") + "\t\tBrick=\r\n" +
                                brick("CBrickNormal", "!None", "140,100") +
                                brick("CBrickNormal", "Common/Optional", "180,100") +
                                brick("CBrickNearlyIndestructible", "Common/Indestructible", "-900,2000") +
                                "\t}\r\n}\r\n";
    // Brick scripts: every plug-in and action class, and the old names files still carry.
    const std::string scripts =
        "CBrickLayout\r\n{\r\n\tBackground Type=Backgrounds/Common\r\n\tBricks=Array\r\n\t{\r\n\t\tItem Count=2\r\n"
        "\t\tBrick=CBrickNormal\r\n\t\t{\r\n\t\t\tName=Gate\r\n\t\t\tBrick Position=100,100\r\n"
        "\t\t\tStyle Sheet=Common/Normal\r\n\t\t\tPlugIns=CBrickPlugInSimultaneous\r\n\t\t\t{\r\n"
        "\t\t\t\tSimultaneous PlugIns=Array\r\n\t\t\t\t{\r\n"
        "\t\t\t\t\tSimultaneous PlugIn=CBrickPlugInSequence\r\n\t\t\t\t\t{\r\n\t\t\t\t\t\tSteps=Array\r\n"
        "\t\t\t\t\t\t{\r\n\t\t\t\t\t\t\tStep=CBrickPlugInWait\r\n\t\t\t\t\t\t\t{\r\n"
        "\t\t\t\t\t\t\t\tTime To Wait=0.5\r\n\t\t\t\t\t\t\t}\r\n"
        "\t\t\t\t\t\t\tStep=CBrickPlugInWaitForBrickToBeDestroyed\r\n\t\t\t\t\t\t\t{\r\n"
        "\t\t\t\t\t\t\t\tTrigger Brick Name=Door\r\n\t\t\t\t\t\t\t}\r\n"
        "\t\t\t\t\t\t\tStep=CBrickPlugInDestroySelfIfOffScreen\r\n\t\t\t\t\t\t\t{\r\n\t\t\t\t\t\t\t}\r\n"
        "\t\t\t\t\t\t\tStep=CBrickPlugInDestroySelf\r\n\t\t\t\t\t\t\t{\r\n\t\t\t\t\t\t\t}\r\n"
        "\t\t\t\t\t\t}\r\n\t\t\t\t\t\tWhen Done=Stop\r\n\t\t\t\t\t}\r\n"
        "\t\t\t\t\tSimultaneous PlugIn=CBrickPlugInTriggerActionWhenDestroyed\r\n\t\t\t\t\t{\r\n"
        "\t\t\t\t\t\tAction=CActionShuffledSequence\r\n\t\t\t\t\t\t{\r\n\t\t\t\t\t\t\tAction=Array\r\n"
        "\t\t\t\t\t\t\t{\r\n\t\t\t\t\t\t\t\tAction=CActionRandomAction\r\n\t\t\t\t\t\t\t\t{\r\n"
        "\t\t\t\t\t\t\t\t}\r\n\t\t\t\t\t\t\t\tAction=CActionSequence\r\n\t\t\t\t\t\t\t\t{\r\n"
        "\t\t\t\t\t\t\t\t\tWhen Done=Repeat Last Action\r\n\t\t\t\t\t\t\t\t}\r\n"
        "\t\t\t\t\t\t\t}\r\n\t\t\t\t\t\t}\r\n\t\t\t\t\t}\r\n"
        "\t\t\t\t\tSimultaneous PlugIn=CBrickPlugInTriggerActionEveryXSeconds\r\n\t\t\t\t\t{\r\n"
        "\t\t\t\t\t\tTime To Wait=0\r\n\t\t\t\t\t\tRepeat Limit=Unlimited\r\n\t\t\t\t\t}\r\n"
        "\t\t\t\t}\r\n\t\t\t}\r\n\t\t}\r\n"
        "\t\tBrick=CBrickPathPolygon\r\n\t\t{\r\n\t\t\tName=Loop\r\n\t\t\tBrick Position=200,200\r\n"
        "\t\t\tStyle Sheet=Path Polygon\r\n\t\t\tm_Polygon=0, 0, 0, 0, 50, 0, 50, 50, 0, 0\r\n"
        "\t\t\tExperimental Curved Path=1\r\n\t\t}\r\n\t}\r\n}\r\n";
    // Power-up bricks of old files name their power-up on a line of its own: a known one, a lost one, none.
    auto powerUp = [](const char* position, const char* which) {
        // One power-up brick with a "Which Power-up" line. Passing "" leaves the line with an
        // empty value.
        return std::string("\t\tBrick=CBrickPowerup\r\n\t\t{\r\n\t\t\tBrick Position=") + position +
               "\r\n\t\t\tStyle Sheet=Common/Power-Up\r\n\t\t\tWhich Power-up=" + which + "\r\n\t\t}\r\n";
    };
    const std::string legacy = "CBrickLayout\r\n{\r\n\tBackground Type=Backgrounds/Common\r\n"
                               "\tBricks=Array\r\n\t{\r\n\t\tItem Count=3\r\n" +
                               powerUp("100,100", "Fire Ball") + powerUp("140,100", "Gone Since Long") +
                               powerUp("180,100", "") + "\t}\r\n}\r\n";
    // Movement plug-ins with the old lines files still carry: a path by "Path Name", centres
    // by "Center Point", of which only the first is a point.
    auto mover = [](const char* name, const char* plugIn) {
        // Wraps one plug-in text in a CBrickPlugInSimultaneous holding only that entry, on a
        // normal brick at 150, 150.
        return std::string("\t\tBrick=CBrickNormal\r\n\t\t{\r\n\t\t\tName=") + name +
               "\r\n\t\t\tBrick Position=150,150\r\n\t\t\tStyle Sheet=Common/Normal\r\n"
               "\t\t\tPlugIns=CBrickPlugInSimultaneous\r\n\t\t\t{\r\n\t\t\t\tSimultaneous PlugIns=Array\r\n"
               "\t\t\t\t{\r\n\t\t\t\t\tSimultaneous PlugIn=" + plugIn + "\r\n\t\t\t\t}\r\n\t\t\t}\r\n\t\t}\r\n";
    };
    // Item Count=8 matches the path polygon plus the seven movers. The polygon's points are all
    // zero, and "Stray Walker" names the brick "Walker" as its path.
    const std::string movement =
        "CBrickLayout\r\n{\r\n\tBackground Type=Backgrounds/Common\r\n\tBricks=Array\r\n\t{\r\n\t\tItem Count=8\r\n"
        "\t\tBrick=CBrickPathPolygon\r\n\t\t{\r\n\t\t\tName=Loop\r\n\t\t\tBrick Position=100,100\r\n"
        "\t\t\tStyle Sheet=Path Polygon\r\n\t\t\tm_Polygon=0, 0, 0, 0, 0, 0\r\n\t\t}\r\n" +
        mover("Walker", "CBrickPlugInMoveAlongPath\r\n\t\t\t\t\t{\r\n\t\t\t\t\t\tPath Name=Loop\r\n"
                        "\t\t\t\t\t\tTime To Compleat One Loop=0\r\n\t\t\t\t\t\tLoop Type=Forth And Back\r\n"
                        "\t\t\t\t\t\tStop=At End\r\n\t\t\t\t\t}") +
        mover("Orbiter", "CBrickPlugInOrbit\r\n\t\t\t\t\t{\r\n\t\t\t\t\t\tCenter Point=25.5,-10\r\n"
                         "\t\t\t\t\t\tSeconds Per Rotation=-3\r\n\t\t\t\t\t}") +
        mover("Odd Orbiter", "CBrickPlugInOrbit\r\n\t\t\t\t\t{\r\n\t\t\t\t\t\tCenter Point=nan,1e99\r\n"
                             "\t\t\t\t\t\tCenter Point=12\r\n\t\t\t\t\t\tCenter Point=,\r\n"
                             "\t\t\t\t\t\tCenter Point=x,y\r\n\t\t\t\t\t}") +
        mover("Glider", "CBrickPlugInMoveToPoint\r\n\t\t\t\t\t{\r\n\t\t\t\t\t\tTime To Complete=0\r\n"
                        "\t\t\t\t\t}") +
        mover("Shuttle", "CBrickPlugInMoveBetweenPoints\r\n\t\t\t\t\t{\r\n"
                         "\t\t\t\t\t\tTime To Compleat One Leg=0.5\r\n\t\t\t\t\t\tStop=Never\r\n"
                         "\t\t\t\t\t\tStart Type=Stay In Sync With Other Bricks On Same Line\r\n\t\t\t\t\t}") +
        mover("Blend", "CBrickPlugInBlendPositions\r\n\t\t\t\t\t{\r\n"
                       "\t\t\t\t\t\tPoint 1=CScriptPositionAbsolutePoint\r\n\t\t\t\t\t\t{\r\n"
                       "\t\t\t\t\t\t\tPosition=1,2\r\n\t\t\t\t\t\t}\r\n\t\t\t\t\t\tRotate=1\r\n"
                       "\t\t\t\t\t}") +
        mover("Stray Walker", "CBrickPlugInMoveAlongPath\r\n\t\t\t\t\t{\r\n\t\t\t\t\t\tPath Name=Walker\r\n"
                              "\t\t\t\t\t}") +
        "\t}\r\n}\r\n";
    // Round seeds use lead 0 and style sheet seeds use lead 2, with 6 for the armoured style. The
    // && chain stops at the first missing data file or failed write.
    return SaveLead(h, "sample-round", 0, DataFile("Resources/Rounds/Sample Round.Brixelon")) &&
           SaveLead(h, "scripted-round", 0, DataFile("Resources/Rounds/Scripted.Brixelon")) &&
           SaveLead(h, "script-classes", 0, scripts) &&
           SaveLead(h, "movement-classes", 0, movement) &&
           SaveLead(h, "empty-round", 0, DataFile("Resources/Rounds/Round 1.Brixelon")) &&
           SaveLead(h, "damaged-round", 0, damaged) &&
           SaveLead(h, "shredder-style", 2, DataFile("Resources/Brick Style Sheets/Common/Shredder.BrickStyleSheet")) &&
           SaveLead(h, "chain-round", 0, DataFile("Resources/Rounds/Chain.Brixelon")) &&
           SaveLead(h, "ring-style", 2, DataFile("Resources/Brick Style Sheets/Coin.BrickStyleSheet")) &&
           SaveLead(h, "splitter-style", 2, DataFile("Resources/Brick Style Sheets/Common/Splitter.BrickStyleSheet")) &&
           SaveLead(h, "factory-style", 2, DataFile("Resources/Brick Style Sheets/Common/Factory.BrickStyleSheet")) &&
           SaveLead(h, "detonator-style", 2, DataFile("Resources/Brick Style Sheets/Common/Detonator.BrickStyleSheet")) &&
           SaveLead(h, "playground-round", 0, DataFile("Resources/Rounds/Playground.Brixelon")) &&
           SaveLead(h, "legacy-power-ups", 0, legacy) &&
           SaveLead(h, "armoured-style", 6, DataFile("Resources/Brick Style Sheets/Common/Armoured.BrickStyleSheet"));
}

// Coordinate sequences (see fuzz/framework_coordinates.cpp), in both forms.
bool Coordinates() {
    const char* h = "framework_coordinates";
    CSequenceOfCoordinates coordinates;
    // Only indices 0 and 2 are set, so index 1 is a gap in the middle of the sequence.
    coordinates.SetCoordinate(0, CPoint(3, -4), 3);
    coordinates.SetCoordinate(2, CPoint(-120, 65), 3);
    bool ok = true;
    {
        CObjectStream stream;
        CMemFileBuf* buffer = new CMemFileBuf;
        stream.Open(buffer, kFileWrite | kFileCreate, CObjectStream::kReferencesOff);
        // Text with lead 0 and binary with lead 1, both from the same two points.
        coordinates.WriteAscii(&stream, true);
        stream.Flush();
        ok &= Save(h, "text", *buffer, 0);
    }
    {
        CObjectStream stream;
        CMemFileBuf* buffer = new CMemFileBuf;
        stream.Open(buffer, kFileWrite | kFileCreate, CObjectStream::kReferencesOff);
        coordinates.WriteBin(&stream);
        stream.Flush();
        ok &= Save(h, "binary", *buffer, 1);
    }
    return ok;
}

// Bitmap fonts (see fuzz/drawing_fontbitmap.cpp): the data folder's font
// objects, and strips with markers and with fixed cells.
bool BitmapFonts() {
    const char* h = "drawing_fontbitmap";
    // Points the data folder at the source data and clears cached folder listings before building
    // the TrueType list, so the font objects can find their faces.
    std::strcpy(pDataDir, BRIX_SOURCE_DIR "/data");                 // "Font Family" names the folder's faces
    ForgetFolderListings();
    CFreeTypeFontFace::BuildTrueTypeFontList();
    CFontBitmap font;
    // "digits" is saved both as text and, through SaveBinaryOf, in binary form.
    bool ok = SaveLead(h, "digits", 0, DataFile("Resources/Fonts/Digits.FONT.TXT")) &&
              SaveLead(h, "pixel", 0, DataFile("Resources/Fonts/Pixel.FONT.TXT")) &&
              SaveBinaryOf(h, "digits-binary", &font, DataFile("Resources/Fonts/Digits.FONT.TXT"));
    // Each strip is the byte 2, '0', '2', a fixed flag and the width, then 13 by 6 pixels of four
    // bytes: 5 + 312 = 317 bytes.
    for (int fixed = 0; fixed < 2; ++fixed) {
        const uint32_t width = 13, height = 6;
        std::string strip;
        strip.push_back(char(2));
        strip.push_back('0');
        strip.push_back('2');
        strip.push_back(char(fixed));
        strip.push_back(char(width));
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x) {
                // Markers appear only in the non-fixed strip: at column 0 on rows 0 and 4, and on
                // the bottom row at columns 4, 8 and 12.
                const bool marker = !fixed && ((x == 0 && (y == 0 || y == 4)) ||
                                               (y == height - 1 && (x == 4 || x == 8 || x == 12)));
                // Ink is off on every fourth column and the bottom row. For example, (1, 0) is
                // inked, while (2, 1) is not because (2 + 1) % 3 is 0.
                const bool ink = x % 4 != 0 && y < height - 1 && (x + y) % 3 != 0;
                const uint8_t alpha = marker || ink ? 255 : 0;
                // Ink pixels get 40, 200 and 250. Markers get 0, 0 and 255. Alpha is 255 for
                // either and 0 elsewhere.
                const char pixel[4] = { char(ink ? 40 : 0), char(ink ? 200 : 0), char(marker ? 255 : 250), char(alpha) };
                strip.append(pixel, 4);
            }
        ok = ok && Save(h, fixed ? "strip-fixed" : "strip-markers", strip.data(), strip.size());
    }
    return ok;
}

// Copies the float's bits and writes them little-endian, so 10.0f (0x41200000) becomes 00 00 20
// 41.
void PutFloat(std::string* out, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    Put32(out, bits);
}

// POLY2D records (see fuzz/framework_polygon.cpp): a closed square, an open
// triangle, a concave outline and an empty record.
bool Polygons() {
    // Each record is the 8-byte tag, a 32-bit point count, then count x,y float pairs. The square
    // is 8 + 4 + 10 * 4 = 52 bytes.
    const char* h = "framework_polygon";
    // The square repeats its first point at the end, making five points. The triangle's three
    // points are left open.
    static const float kSquare[] = { 0, 0, 10, 0, 10, 10, 0, 10, 0, 0 };
    static const float kTriangle[] = { 0, 0, 8, 2, 3, 9 };
    static const float kConcave[] = { 0, 0, 12, 0, 12, 12, 6, 4, 0, 12, 0, 0 };
    static const struct { const char* name; const float* points; uint32_t count; } kShapes[] = {
        { "square", kSquare, 5 }, { "triangle", kTriangle, 3 }, { "concave", kConcave, 6 }, { "empty", nullptr, 0 },
    };
    bool ok = true;
    for (const auto& shape : kShapes) {
        // The explicit length keeps the embedded NUL and the byte after it. Built from a plain
        // char pointer, the string would stop at the NUL.
        std::string record("POLY2D\0\x07", 8);
        Put32(&record, shape.count);
        // With the empty shape, count 0 means the null points array is never read.
        for (uint32_t i = 0; i < shape.count * 2; ++i)
            PutFloat(&record, shape.points[i]);
        ok = ok && Save(h, shape.name, record.data(), record.size());
    }
    return ok;
}

// A small RIFF WAVE file of PCM samples.
std::string MakeWave(uint16_t channels, uint16_t bits, uint32_t rate, uint32_t frames) {
    // block is the bytes per sample frame. For 2 channels at 16 bits, block is 4, and 30 frames
    // give 120 data bytes.
    const uint32_t block = channels * bits / 8, bytes = frames * block;
    std::string wave("RIFF");
    // The RIFF size counts everything after this field: 4 for "WAVE", 24 for the fmt chunk and 8
    // for the data header, 36 in all, plus the data.
    Put32(&wave, 36 + bytes);
    wave += "WAVEfmt ";
    Put32(&wave, 16);
    // The fmt chunk: size 16, format 1 (PCM), channels, sample rate, byte rate rate * block (22050
    // * 4 = 88200), block align, bits per sample.
    Put16(&wave, 1); Put16(&wave, channels); Put32(&wave, rate); Put32(&wave, rate * block);
    Put16(&wave, block); Put16(&wave, bits);
    wave += "data";
    Put32(&wave, bytes);
    for (uint32_t i = 0; i < bytes; ++i)
        wave.push_back(char((i * 37) ^ (i >> 3)));
    return wave;
}

// Sound files (see fuzz/sound_readers.cpp: bit 0 of the lead picks Ogg, bit 1
// the stream reads).
bool Sounds() {
    const char* h = "sound_readers";
    // Both data files must exist, since SaveLead refuses an empty body. Each file is saved behind
    // two leads.
    const std::string spark = DataFile("Sounds/Default Spark.wav");
    const std::string ogg = DataFile("Sounds/Completed Game.ogg");
    return SaveLead(h, "wave-spark", 0, spark) && SaveLead(h, "wave-spark-stream", 2, spark) &&
           SaveLead(h, "wave-8bit-mono", 0, MakeWave(1, 8, 11025, 40)) &&
           SaveLead(h, "wave-16bit-stereo-stream", 2, MakeWave(2, 16, 22050, 30)) &&
           SaveLead(h, "ogg-completed", 1, ogg) && SaveLead(h, "ogg-completed-stream", 3, ogg);
}

// Control bindings as settings store them (see fuzz/framework_controls.cpp).
bool Controls() {
    const char* h = "framework_controls";
    // Lines of comma-separated numbers. They include a large first field of 300, one line with
    // only three fields that starts at -1, and a last line ending in LF.
    static const char kBindings[] = "37,0,0,0\n39,16,1,0\n0,0,0,4\n32,17,12,1\n300,0,0,0\n80,0,0,16\n-1,2,3\n";
    // Spaces around fields and a hex-prefixed number.
    static const char kLoose[] = "13,0,0,0\n 9 , 0,0,0\n0x20,0,0,0\n";
    return Save(h, "bindings", kBindings, sizeof(kBindings) - 1) && Save(h, "loose", kLoose, sizeof(kLoose) - 1);
}

// Big-endian, as TrueType stores all its numbers: 0x0102 becomes 01 02.
void PutBE16(std::string* out, uint32_t v) {
    out->push_back(char(v >> 8));
    out->push_back(char(v));
}

void PutBE32(std::string* out, uint32_t v) {
    PutBE16(out, v >> 16);
    PutBE16(out, v & 0xFFFF);
}

// The smallest TrueType file FreeType opens: an empty glyph 0 and one square
// outline that 'A' to 'Z' map to, with the tables a face reads its metrics
// and outlines from.
std::string MakeTrueType() {
    std::string glyph;
    PutBE16(&glyph, 1);                                         // one contour
    // The bounding box: xMin 100, yMin 0, xMax 900, yMax 700.
    PutBE16(&glyph, 100); PutBE16(&glyph, 0); PutBE16(&glyph, 900); PutBE16(&glyph, 700);
    PutBE16(&glyph, 3);                                         // its last point
    PutBE16(&glyph, 0);                                         // no instructions
    for (int i = 0; i < 4; ++i)
        glyph.push_back(char(0x01));                            // on the curve, 16-bit coordinates
    // With the short-vector flags clear, each coordinate is a signed 16-bit delta from the
    // previous point. The x deltas 100, 800, 0, -800 give 100, 900, 900, 100, and the y deltas
    // give 0, 0, 700, 700.
    const int16_t xs[4] = { 100, 800, 0, -800 }, ys[4] = { 0, 0, 700, 0 };
    for (int16_t x : xs) PutBE16(&glyph, uint16_t(x));
    for (int16_t y : ys) PutBE16(&glyph, uint16_t(y));
    std::string head;
    PutBE32(&head, 0x00010000); PutBE32(&head, 0x00010000); PutBE32(&head, 0); PutBE32(&head, 0x5F0F3CF5);
    // Units per em is 1000, the scale for every coordinate and metric here.
    PutBE16(&head, 0x000B); PutBE16(&head, 1000);               // flags, units per em
    for (int i = 0; i < 4; ++i) PutBE32(&head, 0);              // created, modified
    // xMin 0, yMin 0, xMax 1000, yMax 800 for the whole font.
    PutBE16(&head, 0); PutBE16(&head, 0); PutBE16(&head, 1000); PutBE16(&head, 800);
    PutBE16(&head, 0); PutBE16(&head, 8); PutBE16(&head, 2);    // style, smallest size, direction
    PutBE16(&head, 1); PutBE16(&head, 0);                       // long offsets, glyph format
    std::string hhea;
    // The version, then ascender 800, descender -200 (stored as its 16-bit pattern) and line gap
    // 0.
    PutBE32(&hhea, 0x00010000); PutBE16(&hhea, 800); PutBE16(&hhea, uint16_t(-200)); PutBE16(&hhea, 0);
    // advanceWidthMax 1000, minimum side bearings 0, and xMaxExtent 900.
    PutBE16(&hhea, 1000); PutBE16(&hhea, 0); PutBE16(&hhea, 0); PutBE16(&hhea, 900);
    PutBE16(&hhea, 1); PutBE16(&hhea, 0); PutBE16(&hhea, 0);
    for (int i = 0; i < 5; ++i) PutBE16(&hhea, 0);
    PutBE16(&hhea, 2);                                          // metrics for both glyphs
    std::string hmtx;
    // Glyph 0 advances 500 with bearing 0. Glyph 1 advances 1000 with bearing 100, which matches
    // its xMin.
    PutBE16(&hmtx, 500); PutBE16(&hmtx, 0); PutBE16(&hmtx, 1000); PutBE16(&hmtx, 100);
    std::string maxp;
    // The version, then 2 glyphs, at most 4 points and 1 contour.
    PutBE32(&maxp, 0x00010000); PutBE16(&maxp, 2); PutBE16(&maxp, 4); PutBE16(&maxp, 1);
    for (int i = 0; i < 3; ++i) PutBE16(&maxp, 0);
    PutBE16(&maxp, 2);                                          // zones
    for (int i = 0; i < 6; ++i) PutBE16(&maxp, 0);
    std::string loca;
    // Two glyphs need three offsets. Glyph 0 runs from 0 to 0 and so is empty, and glyph 1 runs
    // from 0 to the glyph's size of 34 bytes. The head table's long-offset flag makes these
    // 32-bit.
    PutBE32(&loca, 0); PutBE32(&loca, 0); PutBE32(&loca, uint32_t(glyph.size()));
    std::string cmap;
    // One encoding record at offset 12, just past the 4-byte cmap header and the single 8-byte
    // record.
    PutBE16(&cmap, 0); PutBE16(&cmap, 1);
    PutBE16(&cmap, 3); PutBE16(&cmap, 1); PutBE32(&cmap, 12);  // Windows Unicode
    PutBE16(&cmap, 4); PutBE16(&cmap, 32); PutBE16(&cmap, 0);  // format 4, its length
    // segCountX2 is 4 for two segments, with searchRange 4, entrySelector 1 and rangeShift 0.
    PutBE16(&cmap, 4); PutBE16(&cmap, 4); PutBE16(&cmap, 1); PutBE16(&cmap, 0);
    PutBE16(&cmap, 'Z'); PutBE16(&cmap, 0xFFFF); PutBE16(&cmap, 0);
    PutBE16(&cmap, 'A'); PutBE16(&cmap, 0xFFFF);
    // The deltas are added modulo 65536. 'A' (65) plus 1 - 65 gives glyph 1, and 0xFFFF plus 1
    // wraps to glyph 0.
    PutBE16(&cmap, uint16_t(1 - 'A')); PutBE16(&cmap, 1);
    PutBE16(&cmap, 0); PutBE16(&cmap, 0);
    const struct { const char* tag; const std::string* body; } tables[] = {
        { "cmap", &cmap }, { "glyf", &glyph }, { "head", &head }, { "hhea", &hhea },
        { "hmtx", &hmtx }, { "loca", &loca }, { "maxp", &maxp },
    };
    // Seven tables, listed in ascending tag order, as the directory is kept sorted.
    const uint32_t count = sizeof(tables) / sizeof(tables[0]);
    std::string font;
    // For 7 tables the largest power of two not above 7 is 4. That gives searchRange 4 * 16 = 64,
    // entrySelector 2, and rangeShift 7 * 16 - 64 = 48.
    PutBE32(&font, 0x00010000); PutBE16(&font, count); PutBE16(&font, 64); PutBE16(&font, 2); PutBE16(&font, 48);
    // The first body starts after the 12-byte header and 7 * 16 directory bytes, at 124.
    uint32_t offset = 12 + 16 * count;
    std::string bodies;
    for (const auto& table : tables) {
        std::string body = *table.body;
        while (body.size() % 4) body.push_back('\0');
        uint32_t sum = 0;
        // The checksum is the sum of the padded body's big-endian 32-bit words, wrapping on
        // overflow.
        for (size_t i = 0; i < body.size(); i += 4)
            sum += uint32_t(uint8_t(body[i])) << 24 | uint32_t(uint8_t(body[i + 1])) << 16 |
                   uint32_t(uint8_t(body[i + 2])) << 8 | uint8_t(body[i + 3]);
        font.append(table.tag, 4);
        // The length recorded is the unpadded one, while offsets advance by the padded size so
        // every table starts on a four-byte boundary.
        PutBE32(&font, sum); PutBE32(&font, offset); PutBE32(&font, uint32_t(table.body->size()));
        offset += uint32_t(body.size());
        bodies += body;
    }
    return font + bodies;
}

// TrueType faces (see fuzz/images_truetype.cpp: the lead is the point size).
bool TrueType() {
    // The same font bytes behind two lead values, 8 and 36.
    return SaveLead("images_truetype", "square-12pt", 8, MakeTrueType()) &&
           SaveLead("images_truetype", "square-40pt", 36, MakeTrueType());
}

// Background themes (see fuzz/backgrounds_definitions.cpp): the data folder's own.
bool Backgrounds() {
    const char* h = "backgrounds_definitions";
    // All four files come from the data folder, and a missing one fails the step.
    return SaveLead(h, "deep-water", 0, DataFile("Resources/Water/Deep Water.Background")) &&
           SaveLead(h, "blue-sky", 0, DataFile("Resources/Skies/Blue.Background")) &&
           SaveLead(h, "common", 0, DataFile("Resources/Backgrounds/Common.Background")) &&
           SaveLead(h, "chimney-smoke", 0, DataFile("Resources/Smoke Test/Chimney Smoke Test.Background"));
}

// Recorded demos (see fuzz/playfield_demo.cpp), recorded as the game records
// them over the sample data's sequences and sounds: sprites of every sequence
// here and there (partly off the picture too), a sound, electricity; then the
// same demo cut short in the middle of a block and with its bits flipped.
bool Demos() {
    const char* h = "playfield_demo";
    // Sets up a scratch data folder from the template, with the count passed. Failure ends the
    // step before anything is recorded.
    if (!BrixFuzz::UseScratchDataFolder("/tmp/brix-seeds-demo-XXXXXX", 16))
        return false;
    CDemoRecorder* recorder = CDemoRecorder::Instance();
    recorder->StartRecording();
    CNetworkMessageStream* stream = recorder->GetStream();
    const uint32_t sequences = DefaultSequenceList.GetNumItems();
    // Draws one sprite per sequence, up to 24. Positions run -20 to 819 across and -20 to 619
    // down. For example, i = 23 gives 851 % 840 - 20 = -9 and 1219 % 640 - 20 = 559.
    for (uint32_t i = 0; i < sequences && i < 24; ++i)
        CSprite::DrawToStream(stream, i, 0, int32_t(i * 37) % 840 - 20, int32_t(i * 53) % 640 - 20);
    // Sound 1 is played only when the list has more than one entry, so index 1 exists.
    if (SoundList.GetNumItems() > 1) {
        CLayeredSprite sprite;
        sprite.PlaySound(1);
    }
    CFPoint from(100.0f, 500.0f), to(300.0f, 420.0f);
    DrawElecticity(nullptr, &from, &to, CColor(120, 200, 255, 255), 3);
    recorder->StopRecording();
    const std::string whole(reinterpret_cast<const char*>(stream->GetWriteBase()), stream->GetNumBytesWriten());
    // A recording under 8 bytes counts as failure, and then no demo seed is written.
    if (whole.size() < 8)
        return false;
    std::string flipped = whole;
    // Starting at byte 5, every 11th byte has one bit flipped, chosen by its index modulo 8. Byte
    // 5 flips 0x20 and byte 16 flips 0x01.
    for (size_t i = 5; i < flipped.size(); i += 11)
        flipped[i] = char(flipped[i] ^ (1 << (i % 8)));
    // cut-short keeps half the bytes plus one, so even a short recording leaves a partial block.
    return Save(h, "sprites-sound-electricity", whole.data(), whole.size()) &&
           Save(h, "cut-short", whole.data(), whole.size() / 2 + 1) &&
           Save(h, "bits-flipped", flipped.data(), flipped.size());
}

// Null until CorruptedDemos picks a sequence. RecordDemoFrame spawns its effect from it, so it
// must be set before any frame with effects is recorded.
CSequence* g_pDemoSequence = nullptr;           // the sample data's, chosen by CorruptedDemos

// One recorded frame: the clip on, an effect with its sparks, the mid layer,
// two lists drawn, the clip off.
// Without effects the frame names no list item, so that a bad block after it
// is the first to name its list.
void RecordDemoFrame(CPlayfield* playfield, CFrame* surface, float x, bool effects = true) {
    // The effect and sparks both appear at (x, 20), so the callers' x values move them across the
    // frames.
    const CFPoint at(x, 20.0f);
    playfield->AdjustClippingRect(nullptr, true);
    if (effects) {
        playfield->SpawnAnimatedEffectSprite(false, g_pDemoSequence, &at, nullptr, nullptr,
                                             nullptr, 0.0f);
        // The "Sparks" generator is looked up by name here. CorruptedDemos checks that it exists
        // before recording.
        playfield->SpawnSparks2(&at, kSparksDisc, 3.0f, 0.0f, 0.0f, ParticleGeneratorInfoList.GetObject("Sparks"),
                                nullptr, nullptr);
    }
    playfield->DrawMidLayer(surface, nullptr);
    playfield->DrawSpriteList(playfield->GetBallList(), surface);
    playfield->DrawSpriteList(playfield->GetFrontEffectsList(), surface);
    playfield->AdjustClippingRect(nullptr, false);
    // Closes the frame in the recorder, so every call adds exactly one frame.
    CDemoRecorder::Instance()->MarkEndOfFrame();
}

std::string RecordedDemo() {
    CNetworkMessageStream* stream = CDemoRecorder::Instance()->GetStream();
    // Copies what the singleton's stream holds from its write base, so it reflects the latest
    // recording only.
    return std::string(reinterpret_cast<const char*>(stream->GetWriteBase()), stream->GetNumBytesWriten());
}

// A demo of the playfield's own blocks over the sample data (after Demos has
// loaded it), then the same with one bad block after a good frame: each names
// or sizes something the playback must refuse.
bool CorruptedDemos() {
    const char* h = "playfield_demo";
    // A sequence of a few frames, so that a frame field of six bits is too wide
    // for it and its extra bits land in the padding of the block's last byte.
    g_pDemoSequence = nullptr;
    // The !g_pDemoSequence condition ends the loop at the first sequence with 2 to 8 frames.
    for (uint32_t i = 0; i < DefaultSequenceList.GetNumItems() && !g_pDemoSequence; ++i) {
        CSequence* sequence = DefaultSequenceList.GetObject(i);
        // Unloaded entries are null and are skipped.
        if (sequence && sequence->GetTotalFrames() >= 2 && sequence->GetTotalFrames() <= 8)
            g_pDemoSequence = sequence;
    }
    // The generators are built only when "Sparks" is missing. The second check then decides
    // whether the step can go on.
    if (ParticleGeneratorInfoList.Find("Sparks") < 0)
        ParticleGeneratorInfoList.BuildObjectList("Particle Generators", "Resources/Particles", 0);
    if (!g_pDemoSequence || ParticleGeneratorInfoList.Find("Sparks") < 0)
        return false;
    CPlayfield playfield;
    CFrame surface;
    // An 800 by 600 16-bit surface for the playfield to draw into while recording.
    surface.Initialize(800, 600, 16);
    CDemoRecorder* recorder = CDemoRecorder::Instance();
    DemoBlocks::CUnknownNames unknown;

    // Seeding with 7 before each recording makes the random draws in the frames repeat from seed
    // to seed.
    NetRand.Seed(7);
    recorder->StartRecording();
    // Six frames at x = 8, 16, up to 48, so the effect moves between frames.
    for (int frame = 0; frame < 6; ++frame)
        RecordDemoFrame(&playfield, &surface, 8.0f + 8.0f * float(frame));
    recorder->StopRecording();
    const std::string recorded = RecordedDemo();
    bool ok = Save(h, "recorded", recorded.data(), recorded.size());
    // Two cuts of the good recording: half its bytes, rounded down, and all but its last byte.
    ok &= Save(h, "truncated-half", recorded.data(), recorded.size() / 2);
    ok &= Save(h, "truncated-last-byte", recorded.data(), recorded.size() - 1);
    // Clears the sprites the frames spawned, so the next recording starts with empty lists.
    playfield.DestryAllSprites();

    // The lambdas capture nothing, so they convert to plain function pointers and fit in this
    // constant table. Each one writes one block into the stream and may add to the unknown-name
    // array.
    struct CBadBlock {
        const char* name;
        void (*write)(CNetworkMessageStream* stream, CVirtualArray* unknown);
    } const bad[] = {
        {"list-number-12", [](CNetworkMessageStream* stream, CVirtualArray*) {
             DemoBlocks::DrawListNumbered(stream, 12);
         }},
        {"unknown-sequence-name", [](CNetworkMessageStream* stream, CVirtualArray* names) {
             DemoBlocks::EffectNamed(stream, 1, names);
         }},
        {"frame-count-mismatch", [](CNetworkMessageStream* stream, CVirtualArray*) {
             // The frame field is written six bits wide, wider than the sequence's.
             DemoBlocks::SpriteFrame(stream, uint32_t(DefaultSequenceList.GetObjectIndexU(g_pDemoSequence)),
                                     &DefaultSequenceList, 45, 6);
         }},
        {"generator-past-the-list", [](CNetworkMessageStream* stream, CVirtualArray* names) {
             DemoBlocks::SparksNamed(stream, 1, names);
         }},
        {"effect-speed-not-a-number", [](CNetworkMessageStream* stream, CVirtualArray*) {
             DemoBlocks::EffectWithSpeed(stream, uint32_t(DefaultSequenceList.GetObjectIndexU(g_pDemoSequence)),
                                         &DefaultSequenceList, std::nanf(""));
         }},
    };
    for (const CBadBlock& b : bad) {
        // Checked before each bad demo, and failing ends the step with false.
        if (!DemoBlocks::ReadersRegistered())
            return false;
        NetRand.Seed(7);
        recorder->StartRecording();
        // The first frame has no effects, so it names no list item and the bad block is the first
        // to name its list.
        RecordDemoFrame(&playfield, &surface, 10.0f, false);
        b.write(recorder->GetStream(), &unknown);
        // Ends the frame right after the bad block, so the block has a frame of its own before the
        // good frame at x = 30.
        recorder->MarkEndOfFrame();
        RecordDemoFrame(&playfield, &surface, 30.0f);
        recorder->StopRecording();
        const std::string bytes = RecordedDemo();
        ok &= Save(h, b.name, bytes.data(), bytes.size());
        playfield.DestryAllSprites();
    }

    // A fixed linear congruential generator fills 400 bytes, so every run writes the same noise.
    // Seed 46 steps to 3517073359, and bits 16 to 23 give the first byte, 162.
    std::string noise(400, '\0');
    uint32_t seed = 46;
    for (char& c : noise) {
        seed = seed * 1103515245u + 12345u;
        c = char(seed >> 16);
    }
    ok &= Save(h, "random-bytes", noise.data(), noise.size());
    // Empties the singleton's stream so no recording is left in it after the step.
    recorder->GetStream()->Reset();
    return ok;
}

// Channel settings, one value a line in the harness's key order (see fuzz/shell_channelconfig.cpp).
bool ChannelConfig() {
    const char* h = "shell_channelconfig";
    // Includes a name in another case, a missing file, and a repeat of the first name.
    const char pictures[] = "Reef.jpg\nKelp.JPG\nmissing.jpg\nReef.jpg\n";
    // Six empty lines come first to reach the skip entries' place in the key order, then the
    // values.
    const char skips[] =
        "\n\n\n\n\n\n"
        "ADVERTISEMENT DEEP REALMS\n\nadvertisement kelp\n\n"
        " - Test\nMore Rounds\nRounds made by players\nlevels.html\neditor.html\n";
    // Fifteen empty lines lead to the free-form keys. These include an empty key and a key
    // starting with "../".
    const char extra[] =
        "\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n"
        "Additional Advertisement 7=Reef.jpg\n"
        "Name Of Advertisement To Skip 1=splash\n"
        "=a value without a key\n"
        "../Escaped/Key=x\n";
    // A path going up a folder, an absolute path, a 300-character name, and a line with a control
    // byte and 0xFF.
    const std::string odd = std::string("../work/Reef.jpg\n/tmp\n") + std::string(300, 'x') + "\n\x01\xff\n";
    return Save(h, "pictures", pictures, sizeof pictures - 1) && Save(h, "skips", skips, sizeof skips - 1) &&
           Save(h, "extra-keys", extra, sizeof extra - 1) && Save(h, "odd-names", odd.data(), odd.size());
}

// Skin theme files (see fuzz/windows_themes.cpp): the data folder's own, and
// the same with hostile sizes, spacing, fonts and frames.
bool SkinThemes() {
    const char* h = "windows_themes";
    const std::string brixelon = DataFile("Resources/Brixelon.JWindowSkin");
    std::string hostile = brixelon;
    // Replaces the first line holding key, from the key to the CR or LF, with key plus value. It
    // returns false when the key is absent, which fails the whole step rather than saving an
    // unchanged copy.
    auto replace = [&hostile](const char* key, const char* value) {
        const size_t at = hostile.find(key);
        if (at == std::string::npos)
            return false;
        const size_t end = hostile.find_first_of("\r\n", at);
        hostile.replace(at, end - at, std::string(key) + value);
        return true;
    };
    // The values are INT_MAX, -99999, INT_MIN, a font path that is not there, and 100000. A data
    // file missing any of the five keys fails the step.
    return !brixelon.empty() && replace("Margin=", "2147483647") && replace("Space Between Controls=", "-99999") &&
           replace("Window Heading Offset=", "-2147483648") && replace("General Font=", "Fonts/Nowhere") &&
           replace("Window Contents Offset When Title Present=", "100000") &&
           SaveLead(h, "brixelon", 0, brixelon) && SaveLead(h, "hostile-sizes", 0, hostile);
}

// Declared here because ClipboardBricks and UserMadeRoundSets use them before their definitions
// further down.
std::string WithValue(std::string text, const char* key, const char* value);
bool CountedRoundSets(const char* h);

// Bricks as the level editor copies its selection: a CSelectedBricks block
// whose "Bricks" carry whole bricks, one with a script; and the same damaged.
bool ClipboardBricks(const char* h) {
    // Builds a normal brick with a name, a position and an optional extra block, such as a script.
    auto brick = [](const char* name, const char* position, const char* extra) {
        return std::string("\t\tBrick=CBrickNormal\r\n\t\t{\r\n\t\t\tName=") + name +
               "\r\n\t\t\tBrick Position=" + position + "\r\n\t\t\tStyle Sheet=Common/Normal\r\n" + extra +
               "\t\t}\r\n";
    };
    const std::string script = "\t\t\tPlugIns=CBrickPlugInSequence\r\n\t\t\t{\r\n\t\t\t\tSteps=Array\r\n"
                               "\t\t\t\t{\r\n\t\t\t\t\tStep=CBrickPlugInWait\r\n\t\t\t\t\t{\r\n"
                               "\t\t\t\t\t\tTime To Wait=0.5\r\n\t\t\t\t\t}\r\n\t\t\t\t}\r\n\t\t\t}\r\n";
    // Item Count=2 matches bricks A, which carries the script, and B.
    const std::string two = "CSelectedBricks\r\n{\r\n\tBricks=Array\r\n\t{\r\n\t\tItem Count=2\r\n" +
                            brick("A", "100,100", script.c_str()) + brick("B", "160,140", "") + "\t}\r\n}\r\n";
    // A single entry with no Item Count line.
    const std::string one = "CSelectedBricks\r\n{\r\n\tBricks=Array\r\n\t{\r\n" +
                            brick("Door", "300,200", "") + "\t}\r\n}\r\n";
    // Item Count=4 with an empty "Brick=", a brick far off the play area, one with only a "!None"
    // style and no position, and a CPolygonPoints where a brick should be.
    const std::string damaged = "CSelectedBricks\r\n{\r\n\tBricks=Array\r\n\t{\r\n\t\tItem Count=4\r\n"
                                "\t\tBrick=\r\n" + brick("Far", "-90000,2000000", "") +
                                "\t\tBrick=CBrickNormal\r\n\t\t{\r\n\t\t\tStyle Sheet=!None\r\n\t\t}\r\n"
                                "\t\tBrick=CPolygonPoints\r\n\t\t{\r\n\t\t}\r\n\t}\r\n}\r\n";
    // Only the first "Item Count=" line changes, which in two is the only one.
    const std::string huge = WithValue(two, "Item Count=", "2147483647");
    return Save(h, "selected-bricks", two.data(), two.size()) && Save(h, "selected-brick", one.data(), one.size()) &&
           Save(h, "selected-bricks-damaged", damaged.data(), damaged.size()) &&
           Save(h, "selected-bricks-huge-count", huge.data(), huge.size()) &&
           Save(h, "selected-bricks-cut-short", two.data(), two.size() / 2);
}

// Polygon points as the polygon editors copy them: a whole outline, a group
// of four points (as many as the harness's polygon has), fewer Ys than Xs,
// and a count past the polygon's limit.
bool ClipboardPolygonPoints(const char* h) {
    // Writes the points as a flat block, saves it, and returns its text for reuse. A null block or
    // a failed save gives an empty string, which the final checks treat as failure.
    auto block = [h](const char* name, const float* xs, const float* ys, uint32_t count, bool whole) {
        CPolygonPoints points;
        points.SetPoints(xs, ys, count);
        points.SetIsWhole(whole);
        uint32_t length = 0;
        unsigned char* bytes = points.WriteToFlatMemoryBlock(&length);
        // A null block is not saved and counts as a failure.
        const bool ok = bytes && Save(h, name, bytes, length);
        std::string text = bytes ? std::string(reinterpret_cast<const char*>(bytes), length) : std::string();
        delete[] bytes;
        return ok ? text : std::string();
    };
    const float xs[] = {0.0f, 40.0f, 40.0f, 0.0f, 20.0f};
    const float ys[] = {0.0f, 0.0f, 30.0f, 30.0f, -10.0f};
    const std::string whole = block("polygon-whole", xs, ys, 5, true);
    // The first four points, marked as not whole.
    const std::string group = block("polygon-group", xs, ys, 4, false);
    std::string fewer = whole;
    const size_t ysAt = fewer.find("\tYs=Array");
    // The end of the Ys array is searched only when its start was found, so ysEnd stays npos
    // otherwise.
    const size_t ysEnd = ysAt == std::string::npos ? ysAt : fewer.find("\t}\r\n", ysAt);
    // The replaced span runs from "\tYs=Array" through the 4-character closing "\t}\r\n". When
    // either marker is missing, fewer stays a copy of whole.
    if (ysEnd != std::string::npos)
        fewer.replace(ysAt, ysEnd + 4 - ysAt, "\tYs=Array\r\n\t{\r\n\t\tItem Count=2\r\n\t\tY=7\r\n\t\tY=9\r\n\t}\r\n");
    // Eight points past kMaxPoints. For example, point 100 is (3, 1), from 100 % 97 and 100 / 97.
    float manyXs[CPolygon2D::kMaxPoints + 8], manyYs[CPolygon2D::kMaxPoints + 8];
    for (uint32_t i = 0; i < CPolygon2D::kMaxPoints + 8; ++i) {
        manyXs[i] = float(i % 97);
        manyYs[i] = float(i / 97);
    }
    return !whole.empty() && !group.empty() && Save(h, "polygon-fewer-ys", fewer.data(), fewer.size()) &&
           !block("polygon-many-points", manyXs, manyYs, CPolygon2D::kMaxPoints + 8, true).empty();
}

// Blocks pasted from the clipboard (see fuzz/editors_clipboard.cpp): a wrapped
// text as the editors copy it whole, a theme file as a block, and the level
// editor's bricks and the polygon editors' points as they copy them.
bool ClipboardObjects() {
    const char* h = "editors_clipboard";
    CStringWrappedInAnObject wrapped;
    wrapped.SetString("Deep Sea");
    uint32_t length = 0;
    // The block comes back as new[] memory and is freed right after the save, whether or not the
    // save succeeded.
    unsigned char* block = wrapped.WriteToFlatMemoryBlock(&length);
    const bool ok = block && Save(h, "wrapped-text", block, length);
    delete[] block;
    const std::string theme = DataFile("Resources/Brixelon.JWindowSkin");
    return ok && !theme.empty() && Save(h, "theme", theme.data(), theme.size()) && ClipboardBricks(h) &&
           ClipboardPolygonPoints(h);
}

// The files the game keeps in the preferences folder and the sets it reads
// (see fuzz/shell_stats.cpp, shell_roundsetcache.cpp, shell_roundsets.cpp,
// shell_usermadesets.cpp): lead byte 0 for the file as it stands, 1 for the
// same text inside a compression record.
bool SaveBothForms(const char* harness, const char* name, const std::string& text) {
    // Writes the text behind lead 0 under name and behind lead 1 under name plus "-compressed".
    // Both must succeed, and an empty text fails both.
    return SaveLead(harness, name, 0, text) && SaveLead(harness, (std::string(name) + "-compressed").c_str(), 1, text);
}

// The text with the first line holding key given another value.
std::string WithValue(std::string text, const char* key, const char* value) {
    // Only the first occurrence changes. "Current Player=1\r\n" with value "7" becomes "Current
    // Player=7\r\n".
    const size_t at = text.find(key);
    // A missing key returns an empty string, so a SaveLead of the result fails. An outer WithValue
    // over that empty result also finds nothing.
    if (at == std::string::npos)
        return std::string();
    const size_t end = text.find_first_of("\r\n", at);
    text.replace(at, end - at, std::string(key) + value);
    return text;
}

// A compression record spelled by hand: its sizes as given, then the bytes.
std::string HandRecord(uint32_t packed, uint32_t unpacked, const std::string& bytes) {
    // The record is the byte 1, then the packed and unpacked sizes little-endian as given,
    // unchecked, then the bytes. Its header is 9 bytes.
    std::string record(1, '\x01');
    Put32(&record, packed);
    Put32(&record, unpacked);
    return record + bytes;
}

std::string StatsText() {
    // Three players with counts matching their entries: one with full round-set stats and a
    // suspended game, one with difficulty 7 and a set path starting "./", and a guest with only a
    // name.
    return
        "CStats\r\n{\r\n"
        "\tPlayers=Array\r\n\t{\r\n\t\tItem Count=3\r\n"
        "\t\tPlayer=CPlayerStats\r\n\t\t{\r\n"
        "\t\t\tName=Ann\r\n\t\t\tShip Art=Default Player Ship\r\n\t\t\tLast Selected Difficulty=2\r\n"
        "\t\t\tStats For Round Sets=Array\r\n\t\t\t{\r\n\t\t\t\tItem Count=2\r\n"
        "\t\t\t\tRound Set=CPlayerStatsForRoundSet\r\n\t\t\t\t{\r\n"
        "\t\t\t\t\tRound Set Name=Brixelon Deep Realms Standard\r\n"
        "\t\t\t\t\tLast Selected Check Point=1\r\n"
        "\t\t\t\t\tConsecutive Game Overs On Same Check Point=2\r\n"
        "\t\t\t\t\tLast Selected Starting Round=11\r\n"
        "\t\t\t\t\tSuspended Game=CSuspendedGameStats\r\n\t\t\t\t\t{\r\n"
        "\t\t\t\t\t\tStarting Round Number=10\r\n\t\t\t\t\t\tEnding Round Number=12\r\n"
        "\t\t\t\t\t\tPoints Scored=4200\r\n\t\t\t\t\t\tSeconds Played=310.5\r\n"
        "\t\t\t\t\t\tStart Time=134100000000000000\r\n\t\t\t\t\t\tLevel Of Difficulty=2\r\n"
        "\t\t\t\t\t\tBalls Left=3\r\n\t\t\t\t\t}\r\n"
        "\t\t\t\t\tCareer Totals=CGameStats\r\n\t\t\t\t\t{\r\n"
        "\t\t\t\t\t\tEnding Round Number=14\r\n\t\t\t\t\t\tBricks Destroyed=800\r\n"
        "\t\t\t\t\t\tPoints Scored=23000\r\n\t\t\t\t\t\tSeconds Played=1234.25\r\n\t\t\t\t\t\tGames Finished=2\r\n"
        "\t\t\t\t\t}\r\n"
        "\t\t\t\t\tCareer Best=CGameStats\r\n\t\t\t\t\t{\r\n"
        "\t\t\t\t\t\tEnding Round Number=14\r\n\t\t\t\t\t\tPoints Scored=15000\r\n\t\t\t\t\t\tGames Finished=2\r\n"
        "\t\t\t\t\t}\r\n"
        "\t\t\t\t\tAll Games Played=Array\r\n\t\t\t\t\t{\r\n\t\t\t\t\t\tItem Count=2\r\n"
        "\t\t\t\t\t\tGame Stats=CGameStats\r\n\t\t\t\t\t\t{\r\n"
        "\t\t\t\t\t\t\tEnding Round Number=14\r\n\t\t\t\t\t\t\tPoints Scored=15000\r\n"
        "\t\t\t\t\t\t\tSeconds Played=900\r\n\t\t\t\t\t\t\tLevel Of Difficulty=2\r\n\t\t\t\t\t\t\tGames Finished=1\r\n"
        "\t\t\t\t\t\t}\r\n"
        "\t\t\t\t\t\tGame Stats=CGameStats\r\n\t\t\t\t\t\t{\r\n"
        "\t\t\t\t\t\t\tEnding Round Number=3\r\n\t\t\t\t\t\t\tPoints Scored=8000\r\n"
        "\t\t\t\t\t\t\tSeconds Played=334.25\r\n\t\t\t\t\t\t\tLevel Of Difficulty=0\r\n"
        "\t\t\t\t\t\t\tUsed Cheat=1\r\n\t\t\t\t\t\t\tGames Finished=1\r\n"
        "\t\t\t\t\t\t}\r\n"
        "\t\t\t\t\t}\r\n"
        "\t\t\t\t\tHighest Round Completed=13\r\n"
        "\t\t\t\t\tMost Rings Found Each Round=Array\r\n\t\t\t\t\t{\r\n\t\t\t\t\t\tItem Count=4\r\n"
        "\t\t\t\t\t\tMost Rings Found=5\r\n\t\t\t\t\t\tMost Rings Found=0\r\n"
        "\t\t\t\t\t\tMost Rings Found=7\r\n\t\t\t\t\t\tMost Rings Found=2\r\n"
        "\t\t\t\t\t}\r\n"
        "\t\t\t\t}\r\n"
        "\t\t\t\tRound Set=CPlayerStatsForRoundSet\r\n\t\t\t\t{\r\n"
        "\t\t\t\t\tRound Set Name=Sample Set\r\n"
        "\t\t\t\t\tCareer Totals=CGameStats\r\n\t\t\t\t\t{\r\n\t\t\t\t\t}\r\n"
        "\t\t\t\t\tCareer Best=CGameStats\r\n\t\t\t\t\t{\r\n\t\t\t\t\t}\r\n"
        "\t\t\t\t\tHighest Round Completed=0\r\n"
        "\t\t\t\t}\r\n"
        "\t\t\t}\r\n"
        "\t\t\tSelected Round Set=Round Sets/Brixelon Deep Realms Standard\r\n"
        "\t\t\tA RoundSet Has Been Selected=1\r\n"
        "\t\t}\r\n"
        "\t\tPlayer=CPlayerStats\r\n\t\t{\r\n"
        "\t\t\tName=Bo\r\n\t\t\tLast Selected Difficulty=7\r\n"
        "\t\t\tSelected Round Set=./Rounds/Lost Lagoon\r\n\t\t\tA RoundSet Has Been Selected=1\r\n"
        "\t\t}\r\n"
        "\t\tPlayer=CPlayerStats\r\n\t\t{\r\n"
        "\t\t\tName=Anonymous Guest\r\n"
        "\t\t}\r\n"
        "\t}\r\n"
        "\tCurrent Player=1\r\n"
        "\tProgram Launches Since Version Check=0\r\n"
        "\tAll Players Totals=CGameStats\r\n\t{\r\n\t\tPoints Scored=23000\r\n\t\tGames Finished=2\r\n\t}\r\n"
        "\tAll Players Best=CGameStats\r\n\t{\r\n\t\tPoints Scored=15000\r\n\t\tGames Finished=2\r\n\t}\r\n"
        "\tCurrent Game=CGameStats\r\n\t{\r\n\t\tStarting Round Number=10\r\n\t\tPoints Scored=100\r\n\t}\r\n"
        "}\r\n";
}

bool StatsFiles() {
    const char* h = "shell_stats";
    const std::string text = StatsText();
    // The smallest stats object, with an empty body.
    const std::string first = "CStats\r\n{\r\n}\r\n";
    return SaveBothForms(h, "players", text) && SaveBothForms(h, "first-run", first) &&
           SaveLead(h, "current-player-past-the-end", 0, WithValue(text, "Current Player=", "7")) &&
           SaveLead(h, "huge-counts", 0, WithValue(WithValue(WithValue(text, "Item Count=", "2147483647"),
                                                            "Seconds Played=", "1e38"),
                                                  "Most Rings Found=", "4294967295")) &&
           SaveLead(h, "odd-seconds", 0, WithValue(WithValue(text, "Seconds Played=", "nan"),
                                                   "Points Scored=", "4294967295")) &&
           SaveLead(h, "cut-short", 0, text.substr(0, text.size() / 2)) &&
           SaveLead(h, "record-of-hostile-size", 0, HandRecord(0x7FFFFFF0u, 0xFFFFFFF0u, "x\x9c" "abc")) &&
           SaveLead(h, "empty", 0, std::string(1, '\n'));
}

std::string CacheText() {
    // Five items: the standard set, a lower-case name with a UINT_MAX round total, a deleted set
    // with rank INT_MIN, the same name in capitals with rank INT_MAX and no total, and an item
    // with no file name.
    return
        "CRoundSetInfoCache\r\n{\r\n\tRound Sets=Array\r\n\t{\r\n\t\tItem Count=5\r\n"
        "\t\tRound Set=CRoundSetInfoCacheItem\r\n\t\t{\r\n\t\t\tFile Name=Brixelon Deep Realms Standard\r\n"
        "\t\t\tDisplay Name=Brixelon Deep Realms Standard\r\n\t\t\tSort Rank=1\r\n\t\t\tTotal Rounds In Set=30\r\n\t\t}\r\n"
        "\t\tRound Set=CRoundSetInfoCacheItem\r\n\t\t{\r\n\t\t\tFile Name=sample set\r\n"
        "\t\t\tDisplay Name=Old Sample Name\r\n\t\t\tSort Rank=100\r\n\t\t\tTotal Rounds In Set=4294967295\r\n\t\t}\r\n"
        "\t\tRound Set=CRoundSetInfoCacheItem\r\n\t\t{\r\n\t\t\tFile Name=Lost Lagoon\r\n"
        "\t\t\tDisplay Name=A set since deleted\r\n\t\t\tSort Rank=-2147483648\r\n\t\t\tTotal Rounds In Set=10\r\n\t\t}\r\n"
        "\t\tRound Set=CRoundSetInfoCacheItem\r\n\t\t{\r\n\t\t\tFile Name=SAMPLE SET\r\n"
        "\t\t\tDisplay Name=The same key in capitals\r\n\t\t\tSort Rank=2147483647\r\n\t\t}\r\n"
        "\t\tRound Set=CRoundSetInfoCacheItem\r\n\t\t{\r\n\t\t\tDisplay Name=No key\r\n\t\t}\r\n"
        "\t}\r\n}\r\n";
}

bool RoundSetCacheFiles() {
    const char* h = "shell_roundsetcache";
    const std::string text = CacheText();
    // The cut-short seed keeps a third of the text, which ends inside the items.
    return SaveBothForms(h, "sets", text) && SaveBothForms(h, "empty-cache", "CRoundSetInfoCache\r\n{\r\n}\r\n") &&
           SaveLead(h, "huge-count", 0, WithValue(text, "Item Count=", "2147483647")) &&
           SaveLead(h, "cut-short", 0, text.substr(0, text.size() / 3)) &&
           SaveLead(h, "record-of-hostile-size", 0, HandRecord(3, 0xFFFFFFFFu, "x\x9c" "abc"));
}

// A shipped set of round files naming the given rounds of the round list.
std::string SeparateFilesSet(const char* extra, std::initializer_list<const char*> rounds) {
    // extra goes verbatim between the opening brace and the list, so it must hold whole CRLF-ended
    // lines.
    std::string text = std::string("CRoundSetSeparateFiles\r\n{\r\n") + extra + "\tRound List=Array\r\n\t{\r\n";
    // An Item Count line is written only for two or more rounds, so single-round and empty lists
    // have none.
    if (rounds.size() >= 2)
        text += "\t\tItem Count=" + std::to_string(rounds.size()) + "\r\n";
    for (const char* round : rounds)
        text += std::string("\t\tRound=") + round + "\r\n";
    return text + "\t}\r\n}\r\n";
}

bool ShippedRoundSets() {
    const char* h = "shell_roundsets";
    bool ok = true;
    for (const char* set : {"Classic", "Brixelon Deep Realms Standard", "Sample Set"}) {
        // Each shipped set is read from the data folder and saved in both forms.
        const std::string text = DataFile((std::string("Resources/Round Sets/") + set + ".BrixelonDR").c_str());
        std::string name = set;
        for (char& c : name)
            c = c == ' ' ? '-' : char(std::tolower(c));
        ok &= SaveBothForms(h, name.c_str(), text);
    }
    const std::string standard = DataFile("Resources/Round Sets/Sample Set.BrixelonDR");
    return ok &&
           SaveLead(h, "missing-rounds", 0, SeparateFilesSet("\tDisplay Name=Gone\r\n",
                                                            {"Rounds/Sample Set/01 First Light", "Rounds/Nowhere",
                                                             "", "Template", "Rounds/Sample Set/12 The Deep"})) &&
           SaveLead(h, "standard-name-in-capitals", 0,
                    WithValue(standard, "Display Name=", "BRIXELON deep REALMS standard")) &&
           SaveLead(h, "huge-count", 0, WithValue(standard, "Item Count=", "2147483647")) &&
           SaveLead(h, "empty-set", 0, "CRoundSetSeparateFiles\r\n{\r\n}\r\n") &&
           SaveLead(h, "cut-short", 0, standard.substr(0, standard.size() / 2));
}

// A round file's text nested as an array entry of a user-made set.
std::string Embedded(const std::string& round) {
    // The first line is prefixed with "\t\tRound=" and each later line with two tabs, keeping
    // every line's own ending. "CBrickLayout\r\n{\r\n}" becomes
    // "\t\tRound=CBrickLayout\r\n\t\t{\r\n\t\t}".
    std::string nested = "\t\tRound=";
    size_t at = 0;
    for (bool first = true; at < round.size(); first = false) {
        size_t end = round.find('\n', at);
        // Each slice ends just past its '\n', or at the end of the text for a last line with no
        // break.
        end = end == std::string::npos ? round.size() : end + 1;
        nested += (first ? "" : "\t\t") + round.substr(at, end - at);
        at = end;
    }
    return nested;
}

std::string UserMadeSet(const char* extra, std::initializer_list<std::string> rounds) {
    // The same shape as SeparateFilesSet, but each round's whole text is nested through Embedded.
    std::string text = std::string("CRoundSetUserMade\r\n{\r\n") + extra + "\tRound List=Array\r\n\t{\r\n";
    if (rounds.size() >= 2)
        text += "\t\tItem Count=" + std::to_string(rounds.size()) + "\r\n";
    for (const std::string& round : rounds)
        text += Embedded(round);
    return text + "\t}\r\n}\r\n";
}

bool UserMadeRoundSets() {
    const char* h = "shell_usermadesets";
    const std::string first = DataFile("Resources/Rounds/Sample Set/01 First Light.Brixelon");
    const std::string gold = DataFile("Resources/Rounds/Sample Set/02 Gold Reserve.Brixelon");
    const std::string steel = DataFile("Resources/Rounds/Sample Set/03 Steel Rows.Brixelon");
    // Gold is given a Source= line with another value. Only the first such line changes.
    const std::string sourced = WithValue(gold, "Source=", "Ann/Kelp/7");
    const std::string noRings = WithValue(first, "Note 1=", "no rings in this one, only steel");
    // Three embedded rounds, so the list carries "Item Count=3".
    const std::string set = UserMadeSet("\tDisplay Name=Lagoon\r\n\tAuthor=Ann\r\n", {first, sourced, steel});
    return !first.empty() && !gold.empty() && !steel.empty() && SaveBothForms(h, "lagoon", set) &&
           SaveLead(h, "no-rings-first", 0, UserMadeSet("", {noRings, first})) &&
           SaveLead(h, "standard-name", 0, UserMadeSet("\tDisplay Name=Brixelon Deep Realms Standard\r\n", {steel})) &&
           SaveLead(h, "huge-count", 0, WithValue(set, "Item Count=", "2147483647")) &&
           SaveLead(h, "empty-round", 0, "CRoundSetUserMade\r\n{\r\n\tRound List=Array\r\n\t{\r\n"
                                        "\t\tRound=CBrickLayout\r\n\t\t{\r\n\t\t}\r\n\t}\r\n}\r\n") &&
           SaveLead(h, "cut-short", 0, set.substr(0, set.size() / 2)) && CountedRoundSets(h);
}

// Rounds the ring and bad-brick counters have something to say of: placed
// rings, a factory of rings (its stock as large as a file can make it), a
// change area that makes rings and one that makes bricks vanish.
bool CountedRoundSets(const char* h) {
    const std::string chain = DataFile("Resources/Rounds/Sample Set/11 Chain Reaction.Brixelon");
    // The chain round's first generated style becomes the ring style. Its generated count is then
    // set to UINT_MAX for the huge-stock seed.
    const std::string ringFactory = WithValue(chain, "Generate Brick Style=", "Coin");
    const std::string hugeStock = WithValue(ringFactory, "Number of bricks to generate=", "4294967295");
    // The first "Change To Brick Style" is set to the ring style, so a change area makes rings.
    const std::string ringChanger = WithValue(chain, "Change To Brick Style=", "Coin");
    return !chain.empty() &&
           SaveBothForms(h, "counted-rounds", UserMadeSet("\tDisplay Name=Counted\r\n", {chain, ringFactory, ringChanger})) &&
           SaveLead(h, "ring-factory-huge-stock", 0, UserMadeSet("", {hugeStock, chain}));
}

// Credits files (see fuzz/shell_credits.cpp): the data folder's own, every kind
// of line, very long lines and picture names found and not.
bool CreditsFiles() {
    const char* h = "shell_credits";
    const std::string shipped = DataFile("Credits.txt");
    // Covers a comment, an empty line, frame lines naming a known frame, an unknown one and
    // nothing, the heading marks with and without text, tilde-split lines in each place, and a
    // last line with no break.
    const std::string kinds =
        "// a comment first\r\n\r\nFRAME:Ball\r\nFRAME:No Such Frame\r\nFRAME:\r\n_Heading\r\n+Green heading\r\n"
        "_\r\n+\r\nleft ~right\r\n~begins with a tilde\r\n~\r\nx~\r\n\r\nlast line without a break";
    // A 6000-character line, a heading of 3001 marks, 2000 tildes ending in LF, and a frame name
    // of 4000 characters.
    const std::string longLines = std::string(6000, 'W') + "\r\n_" + std::string(3000, '_') + "\r\n" +
                                  std::string(2000, '~') + "\nFRAME:" + std::string(4000, 'B') + "\n";
    // The empty seed uses Save directly, since SaveLead refuses an empty body.
    return !shipped.empty() && Save(h, "shipped", shipped.data(), shipped.size()) &&
           Save(h, "kinds", kinds.data(), kinds.size()) &&
           Save(h, "long-lines", longLines.data(), longLines.size()) && Save(h, "empty", "", 0);
}

int main(int argc, char** argv) {
    // Anything other than exactly one argument prints the usage and exits with 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    // Set before any step runs, since every Save builds its path from it.
    g_Root = argv[1];
    // Only the last folder is created. The parent of the corpus folder must already exist.
    mkdir(g_Root.c_str(), 0755);
    // The steps run left to right and stop at the first failure. The order matters: Particles and
    // BitmapFonts each repoint the data folder, and Demos runs ahead of CorruptedDemos.
    const bool ok = Compression() && Files() && BitStream() && LocalText() && Settings() && Zip() && TextObjects() &&
                    BinaryObjects() && ListAndArrayTables() && FrameFiles() && RunLengthStreams() &&
                    Sequences() && Jpeg() && Particles() && Coordinates() && BitmapFonts() &&
                    Polygons() && Sounds() && Controls() && TrueType() && Rounds() && AmbientCreatures() &&
                    AmbientThemes() && Backgrounds() && Demos() && CorruptedDemos() && DirtyRectangleSequences() &&
                    ChannelConfig() && SkinThemes() && ClipboardObjects() && StatsFiles() &&
                    RoundSetCacheFiles() && ShippedRoundSets() && UserMadeRoundSets() && CreditsFiles();
    if (!ok)
        std::fprintf(stderr, "could not write every seed\n");
    // Returns 0 when every step succeeded and 1 otherwise, after the message.
    return ok ? 0 : 1;
}
