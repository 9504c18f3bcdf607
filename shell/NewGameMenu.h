#pragma once
// The page on which a game starts: the difficulty, the active round set and one
// picture button per checkpoint (a group of ten rounds). A checkpoint opens once
// the round before it was completed; a click on an open one starts the game at
// its first round.

#include <cstdint>

#include "foundation/Array.h"
#include "windows/Button.h"
#include "windows/MenuWindow.h"

class CJStatic;
class CJStaticBox;

// A button whose title is printed over its image, right-justified in the
// lower-right corner: the round number on a thumbnail.
class CJButtonWithTextOnTop : public CJButton {
public:
                            CJButtonWithTextOnTop(const CJWindow* parent, const CJString& title)
                                : CJButton(parent, title, nullptr) {}

    void                    Draw(COffsetClippedProxyFrame* frame) override;
};

class CNewGameMenu : public CMenuWindow {
public:
    static constexpr uint32_t kRoundsPerCheckpoint = 10;
    static constexpr uint32_t kButtonsPerRow = 4;
    static constexpr int    kVisibleHolderHeight = 382;
    static constexpr int    kFirstDrawnY = 58;

    explicit                CNewGameMenu(const CJWindow* parent);
                            ~CNewGameMenu() override;   // the full-screen window gone

    static bool             CheckpointEnabled(uint32_t checkpoint);
    void                    DoStartGame();
    bool                    ParentNotify(CJWindow* child, CNotifyMessage message) override;

    uint32_t                GetNumCheckpoints() const   { return m_CheckpointButtons.GetCount(); }
    CJButton*               GetCheckpointButton(uint32_t i) const   { return m_CheckpointButtons[i]; }
    CJButton*               GetDifficultyButton(uint32_t difficulty) const;     // 0 easy .. 3 insane
    CJButton*               GetChangeButton() const     { return m_pChangeButton; }  // null with several sets
    CJStatic*               GetRoundSetLabel() const    { return m_pRoundSetLabel; }
    CJWindow*               GetHolder() const           { return m_pHolder; }
    uint32_t                GetSelectedCheckpoint() const   { return m_SelectedCheckpoint; }

private:
    CJStatic*               m_pDifficultyLabel;
    CJButton*               m_pEasy;
    CJButton*               m_pNormal;
    CJButton*               m_pHard;
    CJButton*               m_pInsane;
    CArrayPOD<CJButton*>    m_CheckpointButtons;        // index = checkpoint
    CJStatic*               m_pRoundSetLabel;
    CJButton*               m_pChangeButton;
    CJStatic*               m_pStartAtLabel;
    CJWindow*               m_pHolder;                  // "~StartingLevelButtonHolder"
    CJStaticBox*            m_pBox;
    uint32_t                m_SelectedCheckpoint;
};
