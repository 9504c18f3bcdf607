#include "foundation/Settings.h"

#include "foundation/JString.h"
#include "foundation/Platform.h"

#include "TempFolder.h"

#include <algorithm>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The "./" prefix is dropped on storage; the stored folder is plain "Config.INI".
const char kIni[] = "./Config.INI";

// Settings below a private preferences folder: XDG_DATA_HOME is <temp>/data.
class Settings : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // setenv's last argument 1 overwrites any value already set.
        setenv("HOME", (m_Root + "/home").c_str(), 1);
        setenv("XDG_DATA_HOME", (m_Root + "/data").c_str(), 1);
        m_Prefs = m_Root + "/data/Brixelon";
    }
    // Every path below folder, relative to it, folders ending in "/".
    static std::set<std::string> Tree(const std::string& folder) {
        std::set<std::string> names;
        std::error_code ignored;
        // The error_code overload makes a missing folder give an empty set instead of throwing.
        for (auto it = std::filesystem::recursive_directory_iterator(folder, ignored);
             it != std::filesystem::recursive_directory_iterator(); ++it) {
            // Strips the folder and its following slash, leaving the relative name.
            std::string name = it->path().string().substr(folder.size() + 1);
            if (it->is_directory())
                name += "/";
            names.insert(name);
        }
        return names;
    }
    std::string ValueFile(const std::string& section, const std::string& key) const {
        // The "." level resolves to the same folder, so this path reaches the same file as
        // ".../INI/Config.INI/...".
        return m_Prefs + "/INI/./Config.INI/" + section + "/" + key;
    }
    // These are constructed with the fixture, before SetUp changes the two variables.
    ScopedEnvironmentVariable m_Home{"HOME"}, m_Data{"XDG_DATA_HOME"};
    std::string m_Prefs;
};

TEST_F(Settings, AWrittenIntegerIsItsTextInAFileOfItsOwn) {
    // The section name has leading spaces; both reads below find the value, so those spaces are
    // ignored.
    WriteINIInt(kIni, "  Video", "Width", -5);
    EXPECT_EQ(ReadBytes(ValueFile("Video", "Width")), "-5");
    EXPECT_EQ(ReadINIInt(kIni, "Video", "Width", 99), -5);
    EXPECT_EQ(ReadINIInt(kIni, "  Video", "Width", 0), -5);
    // Nothing but the value: no temporary file stays behind, nothing lands beside the preferences.
    EXPECT_EQ(Tree(m_Prefs + "/INI/Config.INI"), std::set<std::string>({"Video/", "Video/Width"}));
    // No "home/" entry: writing settings creates nothing below HOME.
    EXPECT_EQ(Tree(m_Root), std::set<std::string>({"data/", "data/Brixelon/", "data/Brixelon/INI/",
                                                   "data/Brixelon/INI/Config.INI/",
                                                   "data/Brixelon/INI/Config.INI/Video/",
                                                   "data/Brixelon/INI/Config.INI/Video/Width"}));
}

TEST_F(Settings, EveryKindWritesItsTextAndReadsBack) {
    WriteINIBool(kIni, "Kinds", "On", true);
    WriteINIBool(kIni, "Kinds", "Off", false);
    WriteINIFloat(kIni, "Kinds", "Gamma", 1.25f);
    // The \x01 byte is dropped on write, as the stored text shows.
    WriteINIString(kIni, "Kinds", "Name", "Brix\x01 Elon");
    EXPECT_EQ(ReadBytes(ValueFile("Kinds", "On")), "1");
    EXPECT_EQ(ReadBytes(ValueFile("Kinds", "Off")), "0");
    // A float is written with six decimals.
    EXPECT_EQ(ReadBytes(ValueFile("Kinds", "Gamma")), "1.250000");
    EXPECT_EQ(ReadBytes(ValueFile("Kinds", "Name")), "Brix Elon");
    EXPECT_TRUE(ReadINIBool(kIni, "Kinds", "On", false));
    EXPECT_FALSE(ReadINIBool(kIni, "Kinds", "Off", true));
    EXPECT_FLOAT_EQ(ReadINIFloat(kIni, "Kinds", "Gamma", 0.0f), 1.25f);
    char text[32] = "default";
    ReadINIString(kIni, "Kinds", "Name", text, sizeof(text));
    EXPECT_STREQ(text, "Brix Elon");
}

TEST_F(Settings, MissingAndEmptyFilesAndNumberTexts) {
    WriteBytes(ValueFile("Read", "Empty"), "");
    WriteBytes(ValueFile("Read", "Mixed"), "12abc");
    WriteBytes(ValueFile("Read", "Word"), "abc");
    WriteBytes(ValueFile("Read", "Float"), "2.5x");
    // One stored text read back as each kind, and the value each kind must yield.
    struct { const char* key; int asInt; float asFloat; bool asBool; const char* asText; } cases[] = {
        { "Missing", 42, 4.5f, true, "def" },       // every kind keeps its default
        { "Empty", 42, 4.5f, true, "" },            // numbers keep it; a text is empty
        { "Mixed", 12, 12.0f, true, "12abc" },      // the leading number
        { "Word", 0, 0.0f, false, "abc" },          // no number reads as 0
        { "Float", 2, 2.5f, true, "2.5x" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadINIInt(kIni, "Read", c.key, 42), c.asInt) << c.key;
        EXPECT_FLOAT_EQ(ReadINIFloat(kIni, "Read", c.key, 4.5f), c.asFloat) << c.key;
        EXPECT_EQ(ReadINIBool(kIni, "Read", c.key, true), c.asBool) << c.key;
        char text[16] = "def";
        ReadINIString(kIni, "Read", c.key, text, sizeof(text));
        EXPECT_STREQ(text, c.asText) << c.key;
    }
}

// A default that begins with \x01 asks for every byte read to come back preceded by \x01.
TEST_F(Settings, AMarkedDefaultMarksEveryByteReadAndNothingOverflows) {
    WriteBytes(ValueFile("Text", "Pair"), "ab");
    char text[16] = "x";
    ReadINIString(kIni, "Text", "Pair", text, sizeof(text));
    EXPECT_STREQ(text, "ab");

    char marked[16] = "\x01x";
    ReadINIString(kIni, "Text", "Pair", marked, sizeof(marked));
    // "ab" becomes \x01 a \x01 b, four bytes plus the terminator.
    EXPECT_STREQ(marked, "\x01" "a\x01" "b");

    // Room for three bytes: one marked pair, never half of one.
    char small[4] = "\x01y";
    ReadINIString(kIni, "Text", "Pair", small, sizeof(small));
    // Four bytes leave room for three: the first marked pair takes two, the second pair would need
    // two more, so it is dropped whole.
    EXPECT_STREQ(small, "\x01" "a");
    char cut[3] = "z";
    ReadINIString(kIni, "Text", "Pair", cut, sizeof(cut));
    // An unmarked default needs just one byte per character, so "ab" fits in three.
    EXPECT_STREQ(cut, "ab");

    // A missing value leaves the buffer exactly as the caller filled it.
    char kept[8] = "\x01q";
    ReadINIString(kIni, "Text", "Missing", kept, sizeof(kept));
    EXPECT_STREQ(kept, "\x01q");
}

TEST_F(Settings, NamesThatLookLikePathsStayInsideAndReadBack) {
    // A leading dot becomes %2E, while '/', '\\', '%' and a tab become their hexadecimal escapes,
    // and an empty name becomes %00; only the first dot of ".." is escaped.
    struct { const char* section; const char* key; const char* stored; } cases[] = {
        { "Names", "a/b", "Names/a%2Fb" },
        { "Names", "..", "Names/%2E." },
        { "Names", ".", "Names/%2E" },
        { "Names", ".hidden", "Names/%2Ehidden" },
        { "Names", "a\\b", "Names/a%5Cb" },
        { "Names", "100%", "Names/100%25" },
        { "Names", "%2Fb", "Names/%252Fb" },         // an escape-looking name is not confused with "/b"
        { "Names", "/b", "Names/%2Fb" },
        { "Names", "tab\there", "Names/tab%09here" },
        { "Names", "", "Names/%00" },
        { "../../..", "Up", "%2E.%2F..%2F../Up" },        // one folder name, not three levels
        { "Names", "Plain Key", "Names/Plain Key" },  // ordinary names keep their plain file names
    };
    int n = 0;
    for (const auto& c : cases)
        WriteINIInt(kIni, c.section, c.key, ++n);
    n = 0;
    std::set<std::string> expected;
    for (const auto& c : cases) {
        ++n;
        EXPECT_EQ(ReadINIInt(kIni, c.section, c.key, -1), n) << c.key;
        EXPECT_EQ(ReadBytes(m_Prefs + "/INI/Config.INI/" + c.stored), std::to_string(n)) << c.stored;
        expected.insert(c.stored);
        // Also expects the section's folder entry, the stored path up to and including its first
        // slash.
        expected.insert(std::string(c.stored).substr(0, std::string(c.stored).find('/') + 1));
    }
    EXPECT_EQ(Tree(m_Prefs + "/INI/Config.INI"), expected);
    // Nothing outside the INI folder: the temporary folder holds only the preferences.
    for (const std::string& name : Tree(m_Root))
        EXPECT_TRUE(name.rfind("data/Brixelon/INI/", 0) == 0 || name == "data/" || name == "data/Brixelon/")
            << name;

    // An INI file name cannot climb out either.
    WriteINIInt("../../Escape.INI", "S", "K", 7);
    EXPECT_EQ(ReadINIInt("../../Escape.INI", "S", "K", 0), 7);
    // Each ".." level of the file name stays a folder, escaped as "%2E.", so the file name keeps
    // its levels while the section "../../.." above became a single folder.
    EXPECT_EQ(ReadBytes(m_Prefs + "/INI/%2E./%2E./Escape.INI/S/K"), "7");
    EXPECT_FALSE(OnDisk(m_Root + "/data/Escape.INI"));
}

TEST_F(Settings, ARewriteReplacesTheFileInsteadOfTruncatingIt) {
    WriteINIString(kIni, "Atomic", "Value", "a long old value");
    const std::string file = ValueFile("Atomic", "Value");
    // A second name for the old file shows whether its bytes were ever touched.
    ASSERT_EQ(link(file.c_str(), (m_Root + "/snapshot").c_str()), 0);
    WriteINIString(kIni, "Atomic", "Value", "new");
    EXPECT_EQ(ReadBytes(file), "new");
    EXPECT_EQ(ReadBytes(m_Root + "/snapshot"), "a long old value");
    // Only the value is left in the section's folder, so no temporary remains.
    EXPECT_EQ(Tree(m_Prefs + "/INI/Config.INI/Atomic"), std::set<std::string>({"Value"}));
}

TEST_F(Settings, TheSameValueAgainLeavesTheFileUntouched) {
    WriteINIInt(kIni, "Window", "Width", 420);
    const std::string file = ValueFile("Window", "Width");
    struct stat before = {};
    ASSERT_EQ(stat(file.c_str(), &before), 0);
    WriteINIInt(kIni, "Window", "Width", 420);
    struct stat same = {};
    ASSERT_EQ(stat(file.c_str(), &same), 0);
    EXPECT_EQ(same.st_ino, before.st_ino);              // not replaced
    // A longer or shorter text is a change, even with the same beginning.
    struct { int value; const char* text; } changes[] = {{4200, "4200"}, {42, "42"}, {420, "420"}};
    for (const auto& c : changes) {
        WriteINIInt(kIni, "Window", "Width", c.value);
        EXPECT_EQ(ReadBytes(file), c.text);
    }
}

TEST_F(Settings, NamesAreFoundIgnoringCase) {
    WriteINIInt(kIni, "Options", "Volume", 3);
    EXPECT_EQ(ReadINIInt(kIni, "OPTIONS", "volume", 0), 3);
    WriteINIInt(kIni, "options", "VOLUME", 4);
    EXPECT_EQ(ReadINIInt(kIni, "Options", "Volume", 0), 4);
    // The folders keep the spelling of the first write, and no second entry is made.
    EXPECT_EQ(Tree(m_Prefs + "/INI/Config.INI"), std::set<std::string>({"Options/", "Options/Volume"}));
}

TEST_F(Settings, ConfigFileTextsAreCutTo255AndCarry16BitText) {
    CConfigFile config;
    // A default-built config file uses this file and this section.
    EXPECT_STREQ(config.GetFileName(), "./Config.INI");
    EXPECT_STREQ(config.GetSectionName(), "Options");

    config.WriteString("Long", std::string(300, 'q').c_str());
    CJString value("default");
    config.GetString("Long", &value);
    // 300 bytes come back cut to 255.
    EXPECT_EQ(value.GetLen(), 255u);
    EXPECT_EQ(std::string(value.GetCharPtr()), std::string(255, 'q'));

    CJString missing("fallback");
    config.GetString("Other", "Missing", &missing);
    EXPECT_STREQ(missing.GetCharPtr(), "fallback");

    const unsigned short wide[] = {'Z', 0x00FC, 0x263A, 0};
    config.WriteString("Section", "Wide", CJString(wide));
    // A 16-bit text is stored as four hexadecimal digits per unit: 'Z' as 005A, then 00FC and
    // 263A.
    EXPECT_EQ(ReadBytes(ValueFile("Section", "Wide")), "UNICODE-HEX<005A00FC263A>");
    CJString back;
    config.GetString("Section", "Wide", &back);
    ASSERT_TRUE(back.IsUnicode());
    EXPECT_EQ(back.Compare(CJString(wide)), 0);

    // A 16-bit default survives a missing value.
    CJString wideDefault(wide);
    config.GetString("Section", "Absent", &wideDefault);
    EXPECT_EQ(wideDefault.Compare(CJString(wide)), 0);
}

TEST_F(Settings, GameConfigFileNames) {
    EXPECT_STREQ(GetDefaultConfigFilename().GetCharPtr(), "./Config.INI");
    // The flag chooses between the "./<name>.CFG" form and the "<name>CD.INI" form.
    EXPECT_STREQ(GetGameConfigFilename("Brixelon", true).GetCharPtr(), "./Brixelon.CFG");
    EXPECT_STREQ(GetGameConfigFilename("Brixelon", false).GetCharPtr(), "BrixelonCD.INI");
}

// A classic INI file beside the test program, removed afterwards.
class SettingsImport : public Settings {
protected:
    void SetUp() override {
        Settings::SetUp();
        char folder[kMaxPathLength];
        ASSERT_TRUE(GetProgramPath(folder, sizeof(folder)));
        // The process id keeps test runs running side by side from sharing a file.
        m_Name = "brix-import-" + std::to_string(getpid()) + ".ini";
        // Stored in capitals, asked for in small letters.
        std::string stored = m_Name;
        std::transform(stored.begin(), stored.end(), stored.begin(), ::toupper);
        // Stored in capitals beside the program, so the later lookup by the lower-case name has to
        // ignore case.
        m_Classic = std::string(folder) + "/" + stored;
    }
    void TearDown() override {
        unlink(m_Classic.c_str());
        ForgetFolderListings();
        Settings::TearDown();
    }
    std::string m_Name, m_Classic;
};

TEST_F(SettingsImport, AClassicIniFileBesideTheProgramIsImported) {
    // A line before any section, a nameless key, a line with no '=', a comment and the unclosed
    // "[Broken" header all add nothing; because "[Broken" opens no section, "Player Name" still
    // falls under Options.
    WriteBytes(m_Classic, "; a comment\r\n"
                          "Stray = 1\r\n"
                          "[Options]\r\n"
                          "   Volume   =   7   \r\n"
                          "=nameless\r\n"
                          "no equals sign\r\n"
                          "[Broken\r\n"
                          "Player Name= Brix Elon\r\n"
                          ";Hidden=1\r\n"
                          "  [Video]  \r\n"
                          "Width=800\n");
    CConfigFile config(m_Name.c_str(), "Options");
    EXPECT_EQ(ReadINIInt(m_Name.c_str(), "Options", "Volume", 0), 7);
    CJString name;
    config.GetString("Player Name", &name);
    EXPECT_STREQ(name.GetCharPtr(), "Brix Elon");
    EXPECT_EQ(ReadINIInt(m_Name.c_str(), "Video", "Width", 0), 800);
    // Keys and values are trimmed, the indented [Video] header is recognized, and the last line
    // ends with a bare newline.
    EXPECT_EQ(Tree(m_Prefs + "/INI/" + m_Name),
              std::set<std::string>({"Options/", "Options/Volume", "Options/Player Name", "Video/", "Video/Width"}));
}

TEST_F(SettingsImport, AMissingClassicFileImportsNothing) {
    unixParseINI("no-such-file.ini");
    // Importing a file that does not exist creates no folder for it.
    EXPECT_FALSE(OnDisk(m_Prefs + "/INI/no-such-file.ini"));
}

TEST_F(Settings, RegistryValuesLiveBelowRegistry) {
    EXPECT_FALSE(RegistryIsKeyPresent("Software\\Brix\\Game"));
    EXPECT_EQ(RegistrySetIntValue("Software\\Brix\\Game", "Runs", 3), 1);
    EXPECT_EQ(ReadBytes(m_Prefs + "/Registry/Software/Brix/Game/Runs"), "3");
    EXPECT_TRUE(RegistryIsKeyPresent("Software\\Brix\\Game"));
    // Forward slashes separate levels just as backslashes do.
    EXPECT_TRUE(RegistryIsKeyPresent("Software/Brix"));

    bool found = false;
    EXPECT_EQ(RegistryGetIntValue("Software\\Brix\\Game", "Runs", &found), 3);
    EXPECT_TRUE(found);
    EXPECT_EQ(RegistryGetIntValue("Software\\Brix\\Game", "Missing", &found), 0);
    EXPECT_FALSE(found);

    EXPECT_EQ(RegistrySetStringValue("Software\\Brix\\Game", "Path", "/a/b"), 1);
    EXPECT_STREQ(RegistryGetStringValue("Software\\Brix\\Game", "Path", &found).GetCharPtr(), "/a/b");
    EXPECT_TRUE(found);
    EXPECT_EQ(ReadBytes(m_Prefs + "/Registry/Software/Brix/Game/Path"), "/a/b");

    // An empty text reports nothing written but leaves an empty value.
    EXPECT_EQ(RegistrySetStringValue("Software\\Brix\\Game", "Empty", ""), 0);
    EXPECT_EQ(ReadBytes(m_Prefs + "/Registry/Software/Brix/Game/Empty"), "");
    EXPECT_EQ(RegistryGetIntValue("Software\\Brix\\Game", "Empty", &found), 0);
    EXPECT_FALSE(found);

    // Levels and value names cannot climb out of the registry folder.
    EXPECT_EQ(RegistrySetIntValue("..\\..\\Out", "../x", 5), 1);
    EXPECT_EQ(RegistryGetIntValue("..\\..\\Out", "../x", nullptr), 5);
    // Each ".." level and the value name's '/' are escaped, keeping every part inside the Registry
    // folder.
    EXPECT_EQ(ReadBytes(m_Prefs + "/Registry/%2E./%2E./Out/%2E.%2Fx"), "5");

    EXPECT_FALSE(RegistryIsKeyPresent("New\\Key"));
    EXPECT_TRUE(RegistryCreateKey("New\\Key"));
    EXPECT_TRUE(RegistryIsKeyPresent("New\\Key"));

    CJString machine("x");
    EXPECT_EQ(RegistryLocalMachineGetStringValue("Software", "Value", machine), 0);
    // The local-machine read finds nothing and empties the string it was given.
    EXPECT_TRUE(machine.IsEmpty());
    EXPECT_EQ(RegistrySetFileAssociationExtension(CJString(".brx"), CJString("Brixelon")), 2);
}

} // namespace

TEST_F(Settings, ABackslashInAnIniFileNameSeparatesLevelsAsASlashDoes) {
    const struct { const char* written; const char* read; } cases[] = {
        {".\\Brixelon Editor.ini", "./Brixelon Editor.ini"},
        {"./Brixelon Editor.ini", ".\\Brixelon Editor.ini"},
        {"Sub\\Level.ini", "Sub/Level.ini"},
    };
    int n = 0;
    // Each case writes with one separator and reads with the other.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        WriteINIInt(c.written, "Window Positions", "Left", ++n);
        EXPECT_EQ(ReadINIInt(c.read, "Window Positions", "Left", -1), n);
    }
    // Ordinary files and folders of the preferences, no name holding a backslash.
    EXPECT_EQ(ReadBytes(m_Prefs + "/INI/Brixelon Editor.ini/Window Positions/Left"), "2");
    EXPECT_EQ(ReadBytes(m_Prefs + "/INI/Sub/Level.ini/Window Positions/Left"), "3");
    // A backslash never survives into a stored name.
    for (const std::string& name : Tree(m_Prefs))
        EXPECT_EQ(name.find('\\'), std::string::npos) << name;
}
