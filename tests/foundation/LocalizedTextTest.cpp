/*
 * Tests for the process-wide LocalizedText table: loading a "Local.txt" made of "ENGLISH:
 * ...[END]" / "LOCALIZED: ...[END]" pairs, translating CTranslatedJString objects made before and
 * after the load, keeping the table sorted, appending unknown texts to the file, finding the file
 * through the data folder, a per-text process hook, localized properties, placeholder validation,
 * and the fatal exit on a malformed file. The fixture runs each test in a fresh working folder
 * from TempFolderTest and resets the shared table, hook, load counter and time separators around
 * every test, because all of them are global and would otherwise carry over between tests.
 */
#include "foundation/LocalizedText.h"

#include "foundation/JStringFormat.h"

#include "TempFolder.h"

#include <string>

namespace {

// Each test starts with no table and a "Local.txt" of its own in a fresh
// working folder; the time separators queued by the program are put back.
class Localized : public TempFolderTest {
protected:
    // The table, hook and counter are cleared before the test as well, in case an earlier test in
    // the program left them set.
    void SetUp() override {
        TempFolderTest::SetUp();
        LocalizedText.RemoveTables();
        LocalizedText.SetProcessStringFunction(nullptr);
        SLocalizedFileLoaded = 0;
    }
    // A load rewrites the separator strings in place (the first test turns
    // HourMinuteSeparatorString into "h"), so they are restored here.
    void TearDown() override {
        LocalizedText.RemoveTables();
        LocalizedText.SetProcessStringFunction(nullptr);
        SLocalizedFileLoaded = 0;
        HourMinuteSeparatorString = ":";
        MinuteSecondsSeparatorString = ":";
        DaysAbreviationString = "d";
        MinutesSuffixString = "m";
        SecondsSuffixString = "s";
        TempFolderTest::TearDown();
    }
    // The comment, when given, is part of the lookup key; kDontSimulateTranslation leaves an
    // unknown text unchanged.
    static std::string Translated(const char* english, const char* comment = nullptr) {
        CJString text(english);
        LocalizedText.Translate(&text, comment, CLocalizedText::kDontSimulateTranslation);
        return text.GetCharPtr();
    }
    static size_t Occurrences(const std::string& text, const std::string& part) {
        size_t n = 0;
        // The search restarts one character past each hit, so overlapping matches are counted too.
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }
};

// The sample mixes CRLF endings, a blank and a whitespace-only line, a two-line text, lower-case
// markers with trailing text after [END], and a parenthesised translator comment after [END] on an
// ENGLISH line.
const char kSample[] =
    "ENGLISH: Quit[END]\r\n"
    "LOCALIZED: Beenden[END]\r\n"
    "\r\n"
    "   \t\r\n"
    "ENGLISH: Line one\r\n"
    "Line two[END]\r\n"
    "LOCALIZED: Zeile eins\r\n"
    "Zeile zwei[END]\r\n"
    "english: Hello[END]\r\n"
    "localized: Hallo[END] extra text\r\n"
    "ENGLISH: :[END] (Hours:Minutes separator)\r\n"
    "LOCALIZED: h[END]\r\n"
    "ENGLISH: Start Game[END]\r\n"
    "LOCALIZED: Spiel starten[END]\r\n";

TEST_F(Localized, LoadingTranslatesQueuedTextsAndLaterLookups) {
    // Both texts are made before the file exists and stay English until Load runs.
    CTranslatedJString quit("Quit", "menu item");
    CTranslatedJString start("Start Game");
    EXPECT_STREQ(start.GetCharPtr(), "Start Game");         // English until the file is read
    WriteBytes("Local.txt", kSample);
    ASSERT_TRUE(LocalizedText.Load("Local.txt", true));
    EXPECT_FALSE(LocalizedText.WasFoundThroughDataPath());
    // A successful load sets SLocalizedFileLoaded to 1.
    EXPECT_EQ(SLocalizedFileLoaded, 1);

    EXPECT_STREQ(start.GetCharPtr(), "Spiel starten");
    EXPECT_STREQ(start.GetEnglish(), "Start Game");
    // A comment is part of the key: "Quit" with a comment is another text.
    EXPECT_STREQ(quit.GetCharPtr(), "Quit");
    // The program's own separator carries its translator comment into the key.
    EXPECT_STREQ(HourMinuteSeparatorString.GetCharPtr(), "h");
    // The sample has no pair matching this separator's key, so it stays ":".
    EXPECT_STREQ(MinuteSecondsSeparatorString.GetCharPtr(), ":");

    struct { const char* english; const char* expected; } cases[] = {
        { "Quit", "Beenden" },
        { "quit", "quit" },                         // keys compare with case
        { "Line one\nLine two", "Zeile eins\nZeile zwei" },
        { "Hello", "Hallo" },                       // delimiters ignore case; text after [END] is dropped
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Translated(c.english), c.expected) << c.english;
    // The separator's pair is found only when the same comment is supplied.
    EXPECT_EQ(Translated(":", "Hours:Minutes separator"), "h");
}

TEST_F(Localized, ManyEntriesAreSortedAndEachIsFound) {
    std::string file;
    // The pairs are written from 39 down to 0, so the ascending order checked below shows that
    // Load sorts them.
    for (int i = 40; i-- > 0;)
        file += "ENGLISH: Text " + std::to_string(i) + "[END]\nLOCALIZED: Local " + std::to_string(i) + "[END]\n";
    WriteBytes("Local.txt", file);
    ASSERT_TRUE(LocalizedText.Load("Local.txt", true));
    // The file's 40 pairs, and the program's queued texts the file lacked.
    const uint32_t count = LocalizedText.GetCount();
    EXPECT_GE(count, 40u);
    // The capacity is a multiple of 10, greater than the count and at most 10 above it; for
    // example, a count of 45 gives a capacity of 50.
    EXPECT_EQ(LocalizedText.GetCapacity() % 10, 0u);   // grown 10 pairs at a time, never full
    EXPECT_GT(LocalizedText.GetCapacity(), count);
    EXPECT_LE(LocalizedText.GetCapacity(), count + 10);
    for (uint32_t i = 1; i < LocalizedText.GetCount(); ++i)
        EXPECT_LT(LocalizedText.GetPair(i - 1)->m_English.Compare(LocalizedText.GetPair(i)->m_English), 0);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(Translated(("Text " + std::to_string(i)).c_str()), "Local " + std::to_string(i));
}

TEST_F(Localized, AMissingTextIsAppendedOnceAndTheFileStillLoads) {
    WriteBytes("Local.txt", "ENGLISH: Quit[END]\r\nLOCALIZED: Beenden[END]");     // no final line break
    ASSERT_TRUE(LocalizedText.Load("Local.txt", true));
    // An unknown text is asked for twice but must be appended to the file only once; a comment
    // goes in parentheses after [END] on the ENGLISH line, and each appended pair is followed by a
    // blank line.
    EXPECT_EQ(Translated("Brand new"), "Brand new");
    EXPECT_EQ(Translated("Brand new"), "Brand new");
    EXPECT_EQ(Translated("Score", "label above the points"), "Score");
    EXPECT_EQ(Translated("Score", "label above the points"), "Score");

    const std::string text = ReadBytes("Local.txt");
    EXPECT_EQ(Occurrences(text, "ENGLISH: Brand new[END]\r\nLOCALIZED: Brand new[END]\r\n\r\n"), 1u);
    EXPECT_EQ(Occurrences(text, "ENGLISH: Score[END] (label above the points)\r\n"
                                "LOCALIZED: Score[END]\r\n\r\n"), 1u);
    // The old last line got its line break before the first new entry.
    EXPECT_EQ(text.rfind("ENGLISH: Quit[END]\r\nLOCALIZED: Beenden[END]\r\n", 0), 0u);

    // The grown file reads back without a fault and knows the new texts.
    LocalizedText.RemoveTables();
    // After reloading the grown file, "Score" is a known text, so translating it again must not
    // lengthen the file.
    ASSERT_TRUE(LocalizedText.Load("Local.txt", true));
    EXPECT_EQ(Translated("Quit"), "Beenden");
    const size_t before = ReadBytes("Local.txt").size();
    EXPECT_EQ(Translated("Score", "label above the points"), "Score");
    EXPECT_EQ(ReadBytes("Local.txt").size(), before);
}

TEST_F(Localized, WithoutAFileTextsStayEnglishAndNothingIsWritten) {
    CTranslatedJString text("Options");
    testing::internal::CaptureStdout();
    // A missing file makes Load return false without printing anything, and translating an unknown
    // text then must not create the file.
    EXPECT_FALSE(LocalizedText.Load("Local.txt", true));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_STREQ(text.GetCharPtr(), "Options");
    EXPECT_FALSE(LocalizedText.IsLocalizationFilePresent());
    EXPECT_EQ(Translated("Options"), "Options");
    EXPECT_FALSE(OnDisk("Local.txt"));
}

TEST_F(Localized, TheFileIsFoundThroughTheDataFolderToo) {
    // The file exists only under the data folder; new texts are appended there, and no file
    // appears in the working folder.
    strcpy(pDataDir, "Data");
    WriteBytes("Data/Local.txt", "ENGLISH: Quit[END]\nLOCALIZED: Beenden[END]\n");
    ASSERT_TRUE(LocalizedText.Load("Local.txt", true));
    EXPECT_TRUE(LocalizedText.WasFoundThroughDataPath());
    EXPECT_EQ(Translated("Quit"), "Beenden");
    EXPECT_EQ(Translated("New"), "New");
    EXPECT_EQ(Occurrences(ReadBytes("Data/Local.txt"), "ENGLISH: New[END]"), 1u);
    EXPECT_FALSE(OnDisk("Local.txt"));
}

TEST_F(Localized, ATextMadeAfterLoadingIsTranslatedAtOnce) {
    WriteBytes("Local.txt", "ENGLISH: Quit[END]\nLOCALIZED: Beenden[END]\n");
    ASSERT_TRUE(LocalizedText.Load("Local.txt", true));
    CTranslatedJString late("Quit");
    // A text created after loading is translated in its constructor.
    EXPECT_STREQ(late.GetCharPtr(), "Beenden");
}

TEST_F(Localized, TheProcessFunctionSeesEveryTranslatedText) {
    WriteBytes("Local.txt", "ENGLISH: Quit[END]\nLOCALIZED: Beenden[END]\n");
    ASSERT_TRUE(LocalizedText.Load("Local.txt", true));
    // The hook runs on both found and unfound texts, but an empty text comes back empty, without
    // the "!".
    LocalizedText.SetProcessStringFunction([](CJString* text) { *text += "!"; });
    EXPECT_EQ(Translated("Quit"), "Beenden!");
    EXPECT_EQ(Translated("Other"), "Other!");
    EXPECT_EQ(Translated(""), "");
}

TEST_F(Localized, ALocalizedPropertyFollowsItsEnglishText) {
    WriteBytes("Local.txt", "ENGLISH: Quit[END]\nLOCALIZED: Beenden[END]\n");
    ASSERT_TRUE(LocalizedText.Load("Local.txt", true));
    const CJString english("Quit"), local("old");
    CLocalizedStringProperty property(&english, &local);
    // The property keeps its local text "old" until EnglishChanged_FixLocal looks the English up
    // again.
    EXPECT_STREQ(property.c_str(), "old");
    property.EnglishChanged_FixLocal();
    EXPECT_STREQ(property.c_str(), "Beenden");
    EXPECT_STREQ(property.GetEnglishString().GetCharPtr(), "Quit");
}

TEST_F(Localized, PlaceholdersMustSurviveTranslation) {
    // Every %-token in the English text must appear in the localized text, in any order. A
    // bracketed suffix such as "[Name]" belongs to the token, an unclosed bracket is its own
    // error, "%%" counts as a token, and a percent sign followed by a space, comma or full stop is
    // not one.
    struct { const char* english; const char* local; const char* report; } cases[] = {
        { "%d of %d", "%d von", "missing the \"%d\" token" },
        { "%d of %d", "%d von %d", nullptr },
        { "%s and %d", "%d und %s", nullptr },                  // order is free
        { "100% sure", "100% sicher", nullptr },                // a plain percent sign
        { "50%, then 20%.", "nichts", nullptr },
        { "%s[Name] wins", "%s[Name] gewinnt", nullptr },
        { "%s[Name] wins", "%s gewinnt", "missing the \"%s[Name]\" token" },
        { "%s[Name wins", "%s[Name gewinnt", "Bad string to be localized.  No closing ]" },
        { "Half %%", "Halb", "missing the \"%%\" token" },
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        // The line number passed in, 7, must appear in the report.
        LocalizedText.ValidateTranslatedString(7, CJString(c.english), CJString(c.local));
        const std::string out = testing::internal::GetCapturedStdout();
        if (!c.report) {
            EXPECT_EQ(out, "") << c.english;
            continue;
        }
        // Each fault prints its message once under a single SYSTEM MESSAGE header with the line
        // number and the quoted English text, and sets the error flag.
        EXPECT_EQ(Occurrences(out, c.report), 1u) << c.english << " / " << c.local << ": " << out;
        EXPECT_EQ(Occurrences(out, "SYSTEM MESSAGE"), 1u) << out;
        EXPECT_NE(out.find("Error in localization text at line 7.  "), std::string::npos) << out;
        EXPECT_NE(out.find("The problem occured in the line with english text of \"" + std::string(c.english) + "\""),
                  std::string::npos)
            << out;
        EXPECT_TRUE(LocalizedText.GetErrorFlag());
    }
}

TEST_F(Localized, ABadTranslationAfterLoadingIsReportedAndUsed) {
    // The file itself is checked while loading: put the fault in the table afterwards.
    WriteBytes("Local.txt", "ENGLISH: Lives[END]\nLOCALIZED: Leben[END]\n");
    ASSERT_TRUE(LocalizedText.Load("Local.txt", true));
    const CJString key("%d lives"), local("Leben");
    // The pair is added directly, so it is not checked at load time; the check happens at lookup
    // instead, is reported with line -1, and the localized text is still returned.
    LocalizedText.Add(&key, &local, true);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Translated("%d lives"), "Leben");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("at line -1.  Bad Localization.  Localized version of the string is missing the \"%d\" token"),
              std::string::npos)
        << out;
}

// A faulty file is reported line by line and ends the program with -1.
TEST_F(Localized, AFaultyFileEndsTheProgram) {
    // The threadsafe style re-runs the test binary for each death test, so the child process
    // starts with fresh globals.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The reports are regular expressions, which is why "[" and "]" are escaped; the cases are
    // stray text, an ENGLISH line without [END], a missing LOCALIZED prefix, a LOCALIZED line
    // without [END], a file that ends after ENGLISH, and a dropped placeholder.
    struct { const char* file; const char* report; } cases[] = {
        { "ENGLISH: Quit[END]\nLOCALIZED: Beenden[END]\n\nHello\n",
          "line 4.  Was expecting to find a line starting with \"ENGLISH: \" but instead found \"Hello\"" },
        { "ENGLISH: Quit\nLOCALIZED: Beenden[END]\n",
          "line 2.  Found the begining of a new line before the previous line was properly terminated" },
        { "ENGLISH: Quit[END]\nBeenden[END]\n",
          "line 2.  Was expecting to find a line starting with \"LOCALIZED: \" but instead found \"Beenden\\[END\\]\"" },
        { "ENGLISH: Quit[END]\nLOCALIZED: Beenden\n",
          "Could not find the \"\\[END\\]\" in the localized version" },
        { "ENGLISH: Quit[END]\n",
          "Was expecting to find a line starting with \"LOCALIZED: \" but instead found \"\"" },
        { "ENGLISH: %d of %d[END]\nLOCALIZED: %d von[END]\n",
          "line 2.  Bad Localization.  Localized version of the string is missing the \"%d\" token" },
    };
    for (const auto& c : cases) {
        WriteBytes("Local.txt", c.file);
        // The program exits with -1, which the exit status reports as 255.
        EXPECT_EXIT(LocalizedText.Load("Local.txt", true), testing::ExitedWithCode(255), c.report) << c.file;
    }
}

} // namespace
