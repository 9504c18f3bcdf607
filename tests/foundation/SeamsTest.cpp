// The seams through which the foundation calls up to the layers above it:
// with nothing installed each stays quiet, and an installed receiver gets the
// call and hands back the one it replaced.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/EngineNotices.h"
#include "foundation/FileList.h"
#include "foundation/JString.h"
#include "foundation/Platform.h"
#include "foundation/VirtualArray.h"
#include "foundation/VirtualTree.h"
#include "tests/foundation/ZipFixture.h"

namespace {

std::vector<std::string> g_Calls;

void RecordProgress(const char* text) { g_Calls.push_back(std::string("print ") + text); }

void RecordItemAdded(CVirtualArray*, uint32_t i) { g_Calls.push_back("added " + std::to_string(i)); }

// A one-level tree that notes when it is made.
CVirtualTree* RecordTree(CVirtualArray* list) {
    g_Calls.push_back("tree of " + std::to_string(list->GetNumItems()));
    return new CVirtualTreeToVirtualArrayBridge(list);
}

class CRecordingNotices : public CEngineNotices {
public:
    void ChangedResolution() override { g_Calls.push_back("resolution"); }
    void LeaveFullScreen() override { g_Calls.push_back("leave full screen"); }
    void ShowWarningMessage(const char* text) override { g_Calls.push_back(std::string("warning ") + text); }
};

class Seams : public ZipFixture {
protected:
    void SetUp() override {
        ZipFixture::SetUp();
        g_Calls.clear();
    }
};

TEST_F(Seams, NothingInstalledBelowTheLayersAbove) {
    // This program holds the foundation only: no layer above installed anything.
    EXPECT_EQ(SetProgressPrintSink(nullptr), nullptr);
    EXPECT_EQ(CVirtualArray::SetItemAddedSink(nullptr), nullptr);
    EXPECT_EQ(SetFolderTreeMaker(nullptr), nullptr);
    CFileNameArray list;
    EXPECT_EQ(MakeFolderTree(&list), nullptr);
}

TEST_F(Seams, QuietReceiversDoWhatTheProgramDoesBeforeTheGameExists) {
    PrintProgress("Loading lists");                         // nowhere to go
    CFileNameArray list;
    list.SendItemAddedNotificationMessage(0);               // dropped
    WriteBytes("Music/a.ogg", "1");
    CFileList music;
    CFileEnumInputs inputs;
    inputs.SetFileLookInAndExtension("Music/", "ogg");
    EXPECT_EQ(music.BuildList(&inputs, CFileList::kSortedByName), 1u);
    EXPECT_EQ(music.GetVirtualTree(), nullptr);             // no folder tree without the editors

    testing::internal::CaptureStdout();
    GetEngineNotices()->ChangedResolution();
    GetEngineNotices()->LeaveFullScreen();
    OpenDocument(nullptr);                                  // leaves full screen, opens nothing
    GetEngineNotices()->ShowWarningMessage("no game yet");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "SYSTEM MESSAGE: Warning ... no game yet\n");
}

TEST_F(Seams, InstalledReceiversGetTheCallsAndGiveWayAgain) {
    CRecordingNotices notices;
    CEngineNotices* quiet = SetEngineNotices(&notices);
    ASSERT_NE(quiet, nullptr);
    EXPECT_EQ(SetProgressPrintSink(RecordProgress), nullptr);
    EXPECT_EQ(CVirtualArray::SetItemAddedSink(RecordItemAdded), nullptr);
    EXPECT_EQ(SetFolderTreeMaker(RecordTree), nullptr);

    PrintProgress("Loading lists");
    CFileNameArray list;
    list.SendItemAddedNotificationMessage(3);
    WriteBytes("Music/a.ogg", "1");
    WriteBytes("Music/b.ogg", "1");
    CFileList music;
    CFileEnumInputs inputs;
    inputs.SetFileLookInAndExtension("Music/", "ogg");
    music.BuildList(&inputs, CFileList::kSortedByName);
    EXPECT_NE(music.GetVirtualTree(), nullptr);
    OpenDocument(nullptr);
    GetEngineNotices()->ChangedResolution();
    GetEngineNotices()->ShowWarningMessage("careful");
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"print Loading lists", "added 3", "tree of 2", "leave full screen",
                                                 "resolution", "warning careful"}));

    EXPECT_EQ(SetEngineNotices(nullptr), &notices);
    EXPECT_EQ(GetEngineNotices(), quiet);                   // null gives the quiet receiver back
    EXPECT_EQ(SetProgressPrintSink(nullptr), RecordProgress);
    EXPECT_EQ(CVirtualArray::SetItemAddedSink(nullptr), RecordItemAdded);
    EXPECT_EQ(SetFolderTreeMaker(nullptr), RecordTree);
}

} // namespace
