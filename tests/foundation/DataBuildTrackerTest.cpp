/*
 * Tests the CDataBuildTracker singleton, which records names of successfully loaded files in "Data
 * Build Log.txt", one per line with CRLF breaks, and answers whether a name was logged, ignoring
 * case. The tracker is one shared instance. For that reason the fixture re-enables and reloads it
 * before each test and deletes its data afterwards, so no entries carry from one test into the
 * next.
 */
#include "foundation/DataBuildTracker.h"

#include "TempFolder.h"

namespace {

// The tracker reads and writes "Data Build Log.txt" in the working folder,
// a fresh temporary one for each test.
class DataBuildLog : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        m_pTracker = &CDataBuildTracker::Instance();
        m_pTracker->SetEnabled(true);
        // Reloading from the fresh folder, which holds no log yet, keeps entries from an earlier
        // test out of this one.
        m_pTracker->LoadLog();
    }
    void TearDown() override {
        // Restores the enabled state, so a test that left the tracker disabled does not pass that
        // on to the next test.
        m_pTracker->SetEnabled(true);
        m_pTracker->DeleteAllPreviusSuccessfulLoadLogData();
        TempFolderTest::TearDown();
    }
    CDataBuildTracker* m_pTracker = nullptr;
};

TEST_F(DataBuildLog, AnEntryIsLoggedOnceIgnoringCase) {
    m_pTracker->LogSuccessfulLoad("a.tga");
    m_pTracker->LogSuccessfulLoad("a.tga");
    // Three logs of the same name in two cases leave a single line, written in the case of the
    // first.
    m_pTracker->LogSuccessfulLoad(CJString("A.TGA"));
    EXPECT_EQ(ReadBytes("Data Build Log.txt"), "a.tga\r\n");
    EXPECT_EQ(m_pTracker->GetItemCount(), 1u);
    EXPECT_TRUE(m_pTracker->HasFileBeenSuccessfullyLoaded("A.Tga"));
    EXPECT_FALSE(m_pTracker->HasFileBeenSuccessfullyLoaded("b.tga"));
    ASSERT_NE(m_pTracker->FindItemByName("A.TGA"), nullptr);
    EXPECT_STREQ(m_pTracker->FindItemByName("A.TGA")->GetEntry().GetCharPtr(), "a.tga");
}

TEST_F(DataBuildLog, AQualifierJoinsTheNameWithAColon) {
    // An empty qualifier logs the bare name, while a non-empty one is appended after ": ". A
    // lookup by the joined text therefore finds the same entry.
    m_pTracker->LogSuccessfulLoad("x", CJString());
    m_pTracker->LogSuccessfulLoad("x", CJString("q"));
    EXPECT_EQ(ReadBytes("Data Build Log.txt"), "x\r\nx: q\r\n");
    EXPECT_TRUE(m_pTracker->HasFileBeenSuccessfullyLoaded("X", CJString("Q")));
    EXPECT_TRUE(m_pTracker->HasFileBeenSuccessfullyLoaded("x: q"));
    EXPECT_FALSE(m_pTracker->HasFileBeenSuccessfullyLoaded("x", CJString("r")));
}

TEST_F(DataBuildLog, LoadingSkipsBlankLinesAndLaterLogsAppend) {
    // The input mixes CRLF, bare LF, a whitespace-only line and a last line without a break; only
    // three entries survive.
    WriteBytes("Data Build Log.txt", "one.tga\r\n\r\n   \t\r\ntwo.seq: 16-bit\r\n\nthree.tga");
    m_pTracker->LoadLog();
    ASSERT_EQ(m_pTracker->GetItemCount(), 3u);
    EXPECT_STREQ(m_pTracker->GetItem(0)->GetEntry().GetCharPtr(), "one.tga");
    EXPECT_STREQ(m_pTracker->GetItem(1)->GetEntry().GetCharPtr(), "two.seq: 16-bit");
    EXPECT_STREQ(m_pTracker->GetItem(2)->GetEntry().GetCharPtr(), "three.tga");
    EXPECT_TRUE(m_pTracker->HasFileBeenSuccessfullyLoaded("TWO.SEQ", CJString("16-bit")));
    m_pTracker->LogSuccessfulLoad("four.tga");
    // one.tga is already known, so logging it again writes nothing.
    m_pTracker->LogSuccessfulLoad("one.tga");
    // The last line, cut off without its break, keeps its own line.
    EXPECT_EQ(ReadBytes("Data Build Log.txt"),
              "one.tga\r\n\r\n   \t\r\ntwo.seq: 16-bit\r\n\nthree.tga\r\nfour.tga\r\n");
    m_pTracker->LoadLog();
    EXPECT_EQ(m_pTracker->GetItemCount(), 4u);
}

TEST_F(DataBuildLog, DeletingForgetsEverythingAndTheNextLogRecreatesTheFile) {
    m_pTracker->LogSuccessfulLoad("a.tga");
    m_pTracker->DeleteAllPreviusSuccessfulLoadLogData();
    EXPECT_FALSE(OnDisk("Data Build Log.txt"));
    EXPECT_FALSE(m_pTracker->HasFileBeenSuccessfullyLoaded("a.tga"));
    m_pTracker->LogSuccessfulLoad("b.tga");
    EXPECT_EQ(ReadBytes("Data Build Log.txt"), "b.tga\r\n");
}

TEST_F(DataBuildLog, WhileDisabledNothingIsLoggedOrBuilt) {
    m_pTracker->LogSuccessfulLoad("a.tga");
    m_pTracker->SetEnabled(false);
    // While disabled, lookups answer false even for names logged earlier, and new logs are neither
    // kept nor written.
    EXPECT_FALSE(m_pTracker->HasFileBeenSuccessfullyLoaded("a.tga"));
    m_pTracker->LogSuccessfulLoad("b.tga");
    m_pTracker->SetEnabled(true);
    EXPECT_TRUE(m_pTracker->HasFileBeenSuccessfullyLoaded("a.tga"));
    EXPECT_FALSE(m_pTracker->HasFileBeenSuccessfullyLoaded("b.tga"));
    EXPECT_EQ(ReadBytes("Data Build Log.txt"), "a.tga\r\n");
}

} // namespace
