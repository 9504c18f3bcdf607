// The round-set editor over sets of the small hand-written round folder: row
// texts, checkpoint marks, the current round following every change, the
// refusals of a read-only set, of the last round and of rounds beyond the
// player's progress, pastes of rounds and sets, and the save on closing.

#include <gtest/gtest.h>

#include <string>

#include "bricks/BrickLayout.h"
#include "editors/ObjectClipboard.h"
#include "editors/RoundSetEditor.h"
#include "framework/EngineMessages.h"
#include "objects/GamePlugIn.h"
#include "objects/ObjectSaveHooks.h"
#include "playfield/Playfield.h"
#include "tests/editors/RoundSetEditorRows.h"
#include "tests/shell/RoundSetFixture.h"
#include "windows/Button.h"
#include "windows/ListBox.h"
#include "windows/ListHeader.h"
#include "windows/ScreenWindow.h"

namespace {

// Who answers for the sets under test: one set may be read-only.
const CObject* s_pReadOnly = nullptr;

bool AnswerWritable(const CObject* object, bool& result) {
    if (object != s_pReadOnly)
        return false;
    result = false;
    return true;
}

class RoundSetEditor : public RoundSetFixture {
protected:
    void SetUp() override {
        RoundSetFixture::SetUp();
        static bool registered = false;
        if (!registered) {
            RegisterObjectIsWritableFunc(AnswerWritable);
            registered = true;
        }
        m_Set.ResetToDefault();
        m_Set.CreateStartingTemplate();                 // ten "Template" rounds
        for (int i = 0; i < 11; ++i)
            m_Set.Insert(m_Set.GetNumItems(), nullptr);
        m_Set.GetRound(3)->SetDisplayName("Three");
        CRoundSet::SetActive(&m_Set);
        CCountedSaves::Count(&m_Set);
        m_Playfield.EditorSetMasterRoundNumber(0, false);
    }
    void TearDown() override {
        delete m_pWindow;
        CRoundSet::SetActive(nullptr);
        s_pReadOnly = nullptr;
        CCountedSaves::Stop();
        RoundSetFixture::TearDown();
    }

    CRoundSetEditorWindow* Open() {
        m_pWindow = new CRoundSetEditorWindow(nullptr);
        return m_pWindow;
    }
    void Select(int round) { m_pWindow->GetList()->SetCurSel(uintptr_t(intptr_t(round)), kDoNotNotifyParent); }
    uint32_t Current() const { return m_Playfield.GetRoundNumber(); }
    std::string Names() {
        std::string names;
        for (uint32_t i = 0; i < m_Set.GetNumItems(); ++i)
            names += std::string(i ? "," : "") + m_Set.GetRound(i)->GetDisplayName().GetEnglishString().GetCharPtr();
        return names;
    }

    CRoundSetUserMade       m_Set;
    CPlayfield              m_Playfield;
    CRoundSetEditorWindow*  m_pWindow = nullptr;
};

TEST_F(RoundSetEditor, RowsNumberTheRoundsMarkEveryTenthFromTheFirstAndNameTheirErrors) {
    Open();
    const CTypedDynamicList<unsigned int>& rows = m_pWindow->GetRows();
    ASSERT_EQ(rows.GetNumItems(), 21u);
    for (uint32_t i = 0; i < 21; ++i) {
        EXPECT_EQ(Column(rows.GetJString(i), 0), std::to_string(i + 1));
        EXPECT_EQ(Column(rows.GetJString(i), 1), i % 10 == 0 ? "*" : "") << "row " << i + 1;
        EXPECT_EQ(rows.GetData(i), i);
    }
    EXPECT_EQ(Column(rows.GetJString(3), 2), "Three");
    // No coin anywhere: every round misses its rings.
    EXPECT_EQ(Column(rows.GetJString(0), 4).rfind("missing rings", 0), 0u) << rows.GetJString(0).GetCharPtr();
    EXPECT_EQ(m_pWindow->GetHeader()->GetNumColumns(), 5u);
    EXPECT_EQ(m_pWindow->GetSelectedRound(), 0);        // the current round's row

    // The move buttons carry their arrows; all eight are as wide as the widest.
    const CJString& up = m_pWindow->GetButton(CRoundSetEditorWindow::kMoveUp)->GetTitleJ();
    ASSERT_EQ(up.GetLen(), 11u);
    EXPECT_EQ(up[0], 0x25B2);
    EXPECT_EQ(up[10], 0x25B2);
    EXPECT_EQ(up[2], 'M');
    const CJString& down = m_pWindow->GetButton(CRoundSetEditorWindow::kMoveDown)->GetTitleJ();
    EXPECT_EQ(down[0], 0x25BC);
    for (uint32_t i = 0; i < CRoundSetEditorWindow::kButtonCount; ++i)
        EXPECT_EQ(m_pWindow->GetButton(i)->GetWidth(), m_pWindow->GetButton(0)->GetWidth());
}

TEST_F(RoundSetEditor, TheCurrentRoundFollowsMovesInsertsDeletesAndPastes) {
    Open();
    m_Playfield.EditorSetMasterRoundNumber(3, false);
    Select(3);
    m_pWindow->DoMoveUp();
    EXPECT_EQ(Current(), 2u);
    EXPECT_EQ(m_pWindow->GetSelectedRound(), 2);
    m_pWindow->DoMoveDown();
    EXPECT_EQ(Current(), 3u);
    EXPECT_STREQ(m_Set.GetRound(3)->GetDisplayName().GetEnglishString().GetCharPtr(), "Three");

    Select(1);                                          // a round in front of the current one
    m_pWindow->DoNew();
    EXPECT_EQ(m_Set.GetNumItems(), 22u);
    EXPECT_EQ(Current(), 4u);
    m_pWindow->DoDelete();                              // row 1 is still selected
    EXPECT_EQ(m_Set.GetNumItems(), 21u);
    EXPECT_EQ(Current(), 3u);

    Select(-1);                                         // none: appended, a "Template"
    m_pWindow->DoNew();
    ASSERT_EQ(m_Set.GetNumItems(), 22u);
    EXPECT_STREQ(m_Set.GetRound(21)->GetDisplayName().GetEnglishString().GetCharPtr(), "Template");
    EXPECT_EQ(Current(), 3u);

    // Three rounds pasted at index 1 while the current round is index 4.
    CRoundSetUserMade three;
    three.ResetToDefault();
    for (const char* name : {"P1", "P2", "P3"}) {
        CBrickLayout* round = new CBrickLayout;
        round->ResetToDefault();
        round->SetDisplayName(name);
        three.Insert(three.GetNumItems(), round);
    }
    CObjectClipboard::Instance()->CopyToClipboard(&three);
    m_Playfield.EditorSetMasterRoundNumber(4, false);
    Select(1);
    m_pWindow->DoPaste();
    EXPECT_EQ(m_Set.GetNumItems(), 25u);
    EXPECT_EQ(Current(), 7u);
    EXPECT_EQ(Names().substr(0, 44), "Template,P1,P2,P3,Template,Template,Three,Te");
    EXPECT_EQ(m_pWindow->GetRows().GetNumItems(), 25u);

    // One round pasted: the set keeps the clipboard's object.
    CObjectClipboard::Instance()->CopyToClipboard(three.GetRound(0));
    Select(0);
    m_pWindow->DoPaste();
    EXPECT_EQ(m_Set.GetNumItems(), 26u);
    EXPECT_EQ(Current(), 8u);
}

TEST_F(RoundSetEditor, DeleteRefusesTheCurrentAndTheLastRoundAndEditRefusesRoundsBeyondProgress) {
    Open();
    m_Playfield.EditorSetMasterRoundNumber(2, false);
    Select(2);
    m_pWindow->DoDelete();
    EXPECT_EQ(m_Set.GetNumItems(), 21u);

    CRoundSetUserMade one;
    one.ResetToDefault();
    one.Insert(0, nullptr);
    CRoundSet::SetActive(&one);
    m_Playfield.EditorSetMasterRoundNumber(5, false);   // not a round of this set
    m_pWindow->FillList();
    Select(0);
    m_pWindow->DoDelete();
    EXPECT_EQ(one.GetNumItems(), 1u);
    CRoundSet::SetActive(&m_Set);
    m_pWindow->FillList();

    // A player who completed nothing opens only the first round.
    Select(5);
    m_pWindow->DoEdit();
    EXPECT_FALSE(m_pWindow->IsMarkedForClose());
    Select(0);
    m_pWindow->DoEdit();
    EXPECT_TRUE(m_pWindow->IsMarkedForClose());
}

TEST_F(RoundSetEditor, AReadOnlySetAllowsOnlyEditCopyAndCopyAll) {
    s_pReadOnly = &m_Set;
    Open();
    EXPECT_FALSE(m_pWindow->IsWriteable());
    const std::string before = Names();
    CObjectClipboard::Instance()->CopyToClipboard(m_Set.GetRound(3));
    m_Playfield.EditorSetMasterRoundNumber(0, false);
    Select(3);
    m_pWindow->DoMoveUp();
    m_pWindow->DoMoveDown();
    m_pWindow->DoNew();
    m_pWindow->DoDelete();
    m_pWindow->DoPaste();
    EXPECT_EQ(Names(), before);
    EXPECT_EQ(Current(), 0u);

    CObjectClipboard::Instance()->CopyToClipboard(m_Set.GetRound(0));   // something else there first
    m_pWindow->DoCopy();
    CObject* copied = CObjectClipboard::Instance()->GetObjectFromClipboard(false);
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->IsSame(m_Set.GetRound(3)));
    delete copied;
    m_pWindow->DoCopyAll();
    EXPECT_TRUE(CObjectClipboard::Instance()->ObjectOnClipboardIsA(CRoundSetUserMade::SGetClassInfo()));
}

// The error sounds asked for while it lives.
class CErrorSounds : public CGamePlugIn {
public:
    bool HandleMessage(CMessage* message) override {
        if (message->GetTypeID() == CPlaySoundMessage::MessageID &&
            std::string(static_cast<CPlaySoundMessage*>(message)->GetSoundName().GetCharPtr()) == "Player Error.wav")
            ++m_Count;
        return false;
    }
    int m_Count = 0;
};

// A set of round files cannot hold a pasted round or set: the error sound,
// nothing changes, and the pasted copy is freed (the leak check sees to it).
TEST_F(RoundSetEditor, APasteIntoASetOfRoundFilesIsRefused) {
    CErrorSounds errors;
    CRoundSet* kelp = m_pSets->GetObject(IndexOf("Kelp"));
    CRoundSet::SetActive(kelp);
    CCountedSaves::Count(kelp);
    Open();
    ASSERT_TRUE(m_pWindow->IsWriteable());
    const uint32_t before = kelp->GetNumItems();
    CObjectClipboard::Instance()->CopyToClipboard(m_Set.GetRound(3));
    Select(0);
    m_pWindow->DoPaste();
    EXPECT_EQ(kelp->GetNumItems(), before);
    EXPECT_EQ(errors.m_Count, 1);
    CObjectClipboard::Instance()->CopyToClipboard(&m_Set);
    m_pWindow->DoPaste();
    EXPECT_EQ(kelp->GetNumItems(), before);
    EXPECT_EQ(errors.m_Count, 2);
    EXPECT_EQ(m_pWindow->GetRows().GetNumItems(), before);
}

TEST_F(RoundSetEditor, ClosingSavesTheActiveSet) {
    Open();
    EXPECT_EQ(CCountedSaves::Saves(), 0);
    delete m_pWindow;
    m_pWindow = nullptr;
    EXPECT_EQ(CCountedSaves::Saves(), 1);
}

} // namespace
