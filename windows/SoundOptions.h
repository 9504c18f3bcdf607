#pragma once
// The sound options dialog: the master, sound-effects and music volumes, each
// a label, a "Mute" box and a slider of 0 ... 3333, and a Done button that
// Enter and Escape press. Every change is applied and written to the game's
// configuration file at once; moving a slider unmutes its volume, and a muted
// volume's slider is drawn greyed (it still moves).

#include "windows/MenuWindow.h"

class CJCheckBox;
class CJSlider;
class CJStatic;
class CJButton;

class CSoundOptions : public CMenuWindow {
public:
    explicit                CSoundOptions(const CJWindow* parent);
                            ~CSoundOptions() override;

    bool                    ParentNotify(CJWindow* child, CNotifyMessage message) override;

    void                    UpdateControlStatesDueToMuteChange();   // a slider greyed while its box is checked
    void                    FixOkButtonPosition(CJWindow* window);  // Done centred below the window

    CJStatic*               GetMasterLabel() const      { return m_pMasterLabel; }
    CJStatic*               GetSFxLabel() const         { return m_pSFxLabel; }
    CJStatic*               GetMusicLabel() const       { return m_pMusicLabel; }
    CJCheckBox*             GetMasterMute() const       { return m_pMasterMute; }
    CJSlider*               GetMasterSlider() const     { return m_pMasterSlider; }
    CJCheckBox*             GetSFxMute() const          { return m_pSFxMute; }
    CJSlider*               GetSFxSlider() const        { return m_pSFxSlider; }
    CJCheckBox*             GetMusicMute() const        { return m_pMusicMute; }
    CJSlider*               GetMusicSlider() const      { return m_pMusicSlider; }
    CJButton*               GetDoneButton() const       { return m_pDoneButton; }

private:
    void                    ApplyMuteStates();          // the three volumes from the boxes and sliders

    CJStatic*               m_pMasterLabel;             // children, each
    CJCheckBox*             m_pMasterMute;
    CJSlider*               m_pMasterSlider;
    CJStatic*               m_pSFxLabel;
    CJCheckBox*             m_pSFxMute;
    CJSlider*               m_pSFxSlider;
    CJStatic*               m_pMusicLabel;
    CJCheckBox*             m_pMusicMute;
    CJSlider*               m_pMusicSlider;
    CJButton*               m_pDoneButton;
};
