#pragma once
// What the tests of single controls (edits, sliders, progress bars) share: a
// dialog on the driver's screen window that logs its children's notices, the
// error sounds asked of the game plug-ins, the shipped "Brixelon" theme for
// the pictures, and a cut of the screen for a golden picture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/BlitTypes.h"
#include "framework/EngineMessages.h"
#include "images/Frame.h"
#include "images/FrameList.h"
#include "objects/GamePlugIn.h"
#include "tests/common/WindowTestDriver.h"
#include "windows/SkinTheme.h"
#include "windows/SkinThemeList.h"

// Remembers the sounds asked for through the plug-in manager.
class CSoundLog : public CGamePlugIn {
public:
    bool HandleMessage(CMessage* message) override {
        if (message->GetTypeID() == CPlaySoundMessage::MessageID)
            m_Sounds.push_back(static_cast<CPlaySoundMessage*>(message)->GetSoundName().GetCharPtr());
        return false;
    }
    size_t Errors() const {
        size_t count = 0;
        for (const std::string& sound : m_Sounds)
            count += sound == "Player Error.wav";
        return count;
    }
    std::vector<std::string> m_Sounds;
};

// A dialog that writes down each value-changed notice with the child's
// title at that moment.
class CNoticeDialog : public CJWindow {
public:
    explicit CNoticeDialog(const CJWindow* parent) : CJWindow(parent, "Dialog") {}
    bool ParentNotify(CJWindow* child, CNotifyMessage message) override {
        if (child && message == kNotifyValueChanged)
            m_Notices.push_back(child->GetTitleJ().GetCharPtr());
        return CJWindow::ParentNotify(child, message);
    }
    std::vector<std::string> m_Notices;
};

class ControlFixture : public WindowTestDriver {
protected:
    void SetUp() override {
        WindowTestDriver::SetUp();
        if (HasFatalFailure())
            return;
        m_pDialog = NewDialog(Screen());
    }
    void TearDown() override {
        if (m_ThemesBuilt) {
            Screen()->CloseAllChildren();
            CSkinThemeList::Instance().RemoveAll();
            DefaultFrameList.RemoveAll();
        }
        WindowTestDriver::TearDown();
    }

    // A 500 x 300 dialog at (100, 100), open and active; controls are built
    // with it as their parent (its theme) and placed in it by pixels.
    CNoticeDialog* NewDialog(const CJWindow* themeFrom) {
        CNoticeDialog* dialog = new CNoticeDialog(themeFrom);
        dialog->SetFont(Font());                        // the screen window's may still be unset
        dialog->SetPosAndSize(100, 100, 500, 300);
        Screen()->OpenWindow(dialog, kWinPosKeep);
        return dialog;
    }
    template <class T>
    T* Place(T* control, int x, int y) {
        m_pDialog->AddChild(control, kWinPosTopLeft, nullptr, x, y, kPlacePixels | kPlaceNoGrow);
        m_pDialog->ActivateChild(control);
        return control;
    }

    // The shipped theme, read from the data folder; later dialogs wear it.
    CSkinTheme* UseBrixelonTheme() {
        CFrame::SetDefaultGraphicBitDepth(32);
        DefaultFrameList.BuildObjectList("Frames", "Resources", 0);
        CSkinThemeList& list = CSkinThemeList::Instance();
        list.RemoveAll();
        list.BuildObjectList("Skin Themes", "Resources", 0);
        m_ThemesBuilt = true;
        const int index = list.Find("Brixelon");
        EXPECT_GE(index, 0);
        return index >= 0 ? list.GetObject(uint32_t(index)) : nullptr;
    }

    // The clock moved on to where the caret shows (or not).
    static void CaretPhase(bool shown) {
        while (((Now() & 256) != 0) != shown)
            Wait(16);
    }

    // The screen's pixels from (x, y), w x h, for a golden picture.
    CFrame* Cut(int x, int y, int w, int h) {
        m_Cut.Initialize(uint32_t(w), uint32_t(h), 32);
        m_Cut.Blit(Frame(), -x, -y, &BlitNormal);
        return &m_Cut;
    }

    CSoundLog       m_Sounds;
    CNoticeDialog*  m_pDialog = nullptr;
    CFrame          m_Cut;
    bool            m_ThemesBuilt = false;
};

// The screen alone: the windows under test stand on it, without the dialog.
class ScreenFixture : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_pDialog->Destroy();
        m_pDialog = nullptr;
    }
};
