// The round tool (tools/make_sample_rounds.py): the rounds it writes - the
// sample set, the menu's rounds, every pattern file of tools/rounds/ and the
// user-made sample set that carries twelve of them - are the repository's
// files byte for byte, thumbnails the game took included, and the same on a
// second run; a round written afresh differs from the shipped one only by the
// thumbnail it does not have yet (in the user-made set, each of its rounds);
// a faulty pattern file is refused, naming its file and line, and writes
// nothing.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

namespace fs = std::filesystem;

namespace {

const char kThumbnailStart[] = "\tCRCOfLayoutAtTimeOfLastCatupre=";

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAll(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

struct ToolRun {
    int         status = -1;
    std::string output;
};

// The tool with its root (and pattern folder), its standard error caught.
ToolRun RunTool(const fs::path& root, const std::string& patterns = "") {
    std::string command = "python3 '" BRIX_SOURCE_DIR "/tools/make_sample_rounds.py' '" + root.string() + "'";
    if (!patterns.empty())
        command += " '" + patterns + "'";
    command += " 2>&1";
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[256];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, got);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Every file under the root, by its path relative to the root.
std::map<std::string, std::string> FilesUnder(const fs::path& root) {
    std::map<std::string, std::string> files;
    if (!fs::exists(root))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).string()] = ReadAll(entry.path());
    return files;
}

class RoundTool : public ::testing::Test {
protected:
    void SetUp() override {
        m_Root = fs::temp_directory_path() / ("brix-round-tool-" + std::to_string(getpid()));
        fs::remove_all(m_Root);
        fs::create_directories(m_Root);
    }
    void TearDown() override { fs::remove_all(m_Root); }

    fs::path m_Root;
};

const fs::path kShipped = fs::path(BRIX_SOURCE_DIR) / "data";
const char kWorkshopSet[] = "Resources/Round Sets/Workshop Sample.BrixelonDR";

// The text of the game's compression record: format 1, the packed and the plain size, then zlib's stream.
std::string Uncompressed(const std::string& record) {
    if (record.size() < 9 || record[0] != 1)
        return "";
    auto le32 = [&](size_t at) {
        return uint32_t(uint8_t(record[at])) | uint32_t(uint8_t(record[at + 1])) << 8 |
               uint32_t(uint8_t(record[at + 2])) << 16 | uint32_t(uint8_t(record[at + 3])) << 24;
    };
    std::string text(le32(5), '\0');
    uLongf length = text.size();
    if (le32(1) != record.size() - 9 ||
        uncompress(reinterpret_cast<Bytef*>(&text[0]), &length, reinterpret_cast<const Bytef*>(record.data() + 9),
                   record.size() - 9) != Z_OK || length != text.size())
        return "";
    return text;
}

// The text of the user-made set with each embedded round's thumbnail taken out, as a round without one ends.
std::string WithoutThumbnails(std::string text) {
    const std::string start = "\t\t\tCRCOfLayoutAtTimeOfLastCatupre=", end = "\r\n\t\t}\r\n";
    const std::string none = start + "0\r\n\t\t\tCompressed Thumbnail=0 bytes of binary in ASCII esc" + end;
    for (size_t at = text.find(start); at != std::string::npos; at = text.find(start, at + none.size())) {
        const size_t stop = text.find(end, at);
        if (stop == std::string::npos)
            break;
        text.replace(at, stop + end.size() - at, none);
    }
    return text;
}

TEST_F(RoundTool, RebuildsTheShippedRoundsByteForByteAndTheSameOnASecondRun) {
    // A copy of the shipped rounds stands where the tool writes: the thumbnails are kept from it.
    fs::create_directories(m_Root / "data/Resources");
    for (const char* folder : {"Resources/Rounds", "Resources/Round Sets"})
        fs::copy(kShipped / folder, m_Root / "data" / folder, fs::copy_options::recursive);
    fs::copy(kShipped / "Resources/Main Menu Start.Brixelon", m_Root / "data/Resources/Main Menu Start.Brixelon");
    const std::map<std::string, std::string> before = FilesUnder(m_Root / "data");

    ToolRun run = RunTool(m_Root);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::map<std::string, std::string> first = FilesUnder(m_Root / "data");
    EXPECT_EQ(first.size(), before.size()) << "the tool writes a round the repository does not hold";
    for (const auto& [path, text] : first) {
        ASSERT_TRUE(before.count(path)) << path << " is not in the repository";
        EXPECT_TRUE(text == before.at(path)) << path << " differs from the repository's";
    }
    run = RunTool(m_Root);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(FilesUnder(m_Root / "data") == first) << "a second run changed a file";

    // What the tool makes: the sample set, the menu's rounds and the patterns' rounds.
    EXPECT_TRUE(first.count("Resources/Round Sets/Sample Set.BrixelonDR"));
    EXPECT_TRUE(first.count("Resources/Round Sets/Workshop Sample.BrixelonDR"));   // a user-made set
    EXPECT_TRUE(first.count("Resources/Rounds/Sample Set/12 The Deep.Brixelon"));
    EXPECT_TRUE(first.count("Resources/Rounds/Main Menu Brick Patterns/Start.Brixelon"));
    size_t patterns = 0;
    for (const auto& entry : fs::recursive_directory_iterator(BRIX_SOURCE_DIR "/tools/rounds"))
        if (entry.path().extension() == ".txt") {
            ++patterns;
            const fs::path round = fs::relative(entry.path(), BRIX_SOURCE_DIR "/tools/rounds").replace_extension(".Brixelon");
            EXPECT_TRUE(first.count("Resources/Rounds/" + round.string())) << round << " was not written";
        }
    EXPECT_GE(patterns, 30u);
}

TEST_F(RoundTool, ARoundWrittenAfreshIsTheShippedOneWithoutItsThumbnail) {
    const ToolRun run = RunTool(m_Root);
    ASSERT_EQ(run.status, 0) << run.output;
    const std::map<std::string, std::string> fresh = FilesUnder(m_Root / "data");
    ASSERT_FALSE(fresh.empty());
    for (const auto& [path, text] : fresh) {
        const std::string shipped = ReadAll(kShipped / path);
        if (path == kWorkshopSet) {
            const std::string freshText = Uncompressed(text), shippedText = Uncompressed(shipped);
            ASSERT_FALSE(freshText.empty()) << path << " is no compression record";
            ASSERT_FALSE(shippedText.empty()) << path << " as shipped is no compression record";
            EXPECT_TRUE(freshText == WithoutThumbnails(shippedText)) << path << " differs beside its rounds' thumbnails";
            EXPECT_NE(freshText, shippedText) << "the shipped set carries its rounds' thumbnails";
            continue;
        }
        if (fs::path(path).extension() != ".Brixelon") {
            EXPECT_TRUE(text == shipped) << path;
            continue;
        }
        const size_t at = text.find(kThumbnailStart), shippedAt = shipped.find(kThumbnailStart);
        ASSERT_NE(at, std::string::npos) << path;
        ASSERT_NE(shippedAt, std::string::npos) << path;
        EXPECT_TRUE(text.compare(0, at, shipped, 0, shippedAt) == 0) << path << " differs before its thumbnail";
        EXPECT_EQ(text.substr(at), std::string(kThumbnailStart) +
                  "0\r\n\tCompressed Thumbnail=0 bytes of binary in ASCII esc\r\n}\r\n") << path;
    }
}

TEST_F(RoundTool, AChangedRoundLosesTheThumbnailItHadAndKeepsNothingStale) {
    const fs::path patterns = m_Root / "patterns";
    const fs::path round = m_Root / "data/Resources/Rounds/Mine/Small.Brixelon";
    const std::string pattern =
        "Display Name: Small\nTheme: Skies/Blue\nNote: Two bricks.\nLegend:\nr = CBrickNormal | Common/Normal\n"
        "Grid: left=100 top=100\nrr\n";
    WriteAll(patterns / "Mine/Small.txt", pattern);
    ASSERT_EQ(RunTool(m_Root, patterns.string()).status, 0);
    const std::string written = ReadAll(round);
    const size_t at = written.find(kThumbnailStart);
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(written.find("\tDisplay Name=Small\r\n"), std::string::npos);
    EXPECT_NE(written.find("\t\tItem Count=2\r\n"), std::string::npos);
    EXPECT_NE(written.find("Brick Position=140.000000,100.000000\r\n"), std::string::npos);

    // As if the game had taken its picture: the tool keeps it while the round is unchanged.
    const std::string captured = written.substr(0, at) + kThumbnailStart +
                                 "1234\r\n\tCompressed Thumbnail=3 bytes of binary in ASCII esc\r\nabc\r\n}\r\n";
    WriteAll(round, captured);
    ASSERT_EQ(RunTool(m_Root, patterns.string()).status, 0);
    EXPECT_EQ(ReadAll(round), captured);

    WriteAll(patterns / "Mine/Small.txt", pattern + "r.r\n");
    ASSERT_EQ(RunTool(m_Root, patterns.string()).status, 0);
    const std::string changed = ReadAll(round);
    EXPECT_NE(changed.find("\t\tItem Count=4\r\n"), std::string::npos);
    EXPECT_NE(changed.find("Compressed Thumbnail=0 bytes"), std::string::npos);
    EXPECT_EQ(changed.find("1234"), std::string::npos);
}

TEST_F(RoundTool, AFaultyPatternIsRefusedNamingItsFileAndLine) {
    struct Case {
        const char* m_Text;
        const char* m_Message;
    };
    const Case cases[] = {
        {"Display Name: A\nTheme: Skies/Blue\nLegend:\nr = CBrickNormal | Common/Normal\nGrid:\nrx\n",
         "Bad.txt:6: 'x' is not in the legend"},
        {"Display Name: A\nTheme: Skies/Blue\nColour: red\n", "Bad.txt:3: unknown key 'Colour'"},
        {"Display Name: A\nTheme: Skies/Blue\nLegend:\nr = CBrickNormal | Common/Normal | plug=gone\nGrid:\nr\n",
         "Bad.txt:6: no text block 'gone'"},
        {"Display Name: A\nTheme: Skies/Blue\nBrick: CBrickNormal | Common/Normal | 10\n",
         "Bad.txt:3: a brick is 'kind | style | x y | options'"},
        {"Theme: Skies/Blue\n", "Bad.txt: a round needs a Display Name and a Theme"},
    };
    for (const Case& c : cases) {
        const fs::path patterns = m_Root / "patterns";
        fs::remove_all(patterns);
        fs::remove_all(m_Root / "data/Resources/Rounds/Bad.Brixelon");
        WriteAll(patterns / "Bad.txt", c.m_Text);
        const ToolRun run = RunTool(m_Root, patterns.string());
        EXPECT_EQ(run.status, 1) << c.m_Message;
        EXPECT_NE(run.output.find(c.m_Message), std::string::npos) << run.output;
        EXPECT_FALSE(fs::exists(m_Root / "data/Resources/Rounds/Bad.Brixelon")) << c.m_Message;
    }
}

} // namespace
