#pragma once
// The control gallery: a frame window holding every push-button control,
// check box, radio button, label, box and the grip, most of them shown in one
// state each (normal, under the mouse, pressed, focused, disabled, checked,
// unchecked, ring members, a wrapped and a cut-off label, a separator), for
// pictures, the click-through tests and the drawing benchmark. Its pictures
// are drawn here in code, the same on every run; it writes down the
// activations its controls report.
//
//   CControlGallery gallery;
//   CGalleryFrame* frame = gallery.Build(themeParent, font, 20, 20);
//   screen->OpenWindow(frame, kWinPosKeep);
//   gallery.ShowStates();            // the looks set by hand, for a picture

#include <cmath>
#include <string>
#include <vector>

#include "drawing/Font.h"
#include "framework/Command.h"
#include "images/Frame.h"
#include "windows/Button.h"
#include "windows/CheckBox.h"
#include "windows/Edit.h"
#include "windows/FrameWindow.h"
#include "windows/ImageButton.h"
#include "windows/Resize.h"
#include "windows/Static.h"

// The gallery's frame: every activation its children report, by title.
class CGalleryFrame : public CJFrameWindow {
public:
    CGalleryFrame(const CJWindow* parent, const CJString& title) : CJFrameWindow(parent, title) {}
    bool ParentNotify(CJWindow* child, CNotifyMessage message) override {
        if (child && message == kNotifyActivated)
            m_Activations.push_back(child->GetTitleJ().GetCharPtr());
        return CJFrameWindow::ParentNotify(child, message);
    }
    std::vector<std::string> m_Activations;
};

// Counts the runs of a gallery button's command.
class CGalleryCommand : public CCommand {
public:
    explicit CGalleryCommand(int* count) : m_pCount(count) {}
    void Execute() override { ++*m_pCount; }

private:
    int* m_pCount;
};

class CControlGallery {
public:
    enum : int { kWidth = 600, kHeight = 430 };

    CGalleryFrame*  m_pFrame = nullptr;
    // Push buttons.
    CJButton*       m_pNormal = nullptr;
    CJButton*       m_pHover = nullptr;
    CJButton*       m_pPressed = nullptr;
    CJButton*       m_pFocused = nullptr;
    CJButton*       m_pDisabled = nullptr;
    CJButton*       m_pCommand = nullptr;       // runs m_Commands
    // Check boxes.
    CJCheckBox*     m_pUnchecked = nullptr;
    CJCheckBox*     m_pChecked = nullptr;
    CJCheckBox*     m_pHoverCheck = nullptr;
    CJCheckBox*     m_pDisabledCheck = nullptr;
    CJCheckBox*     m_pBound = nullptr;         // bound to m_Bound
    // Rings.
    CJRadioButton*  m_pRadioA = nullptr;
    CJRadioButton*  m_pRadioB = nullptr;
    CJRadioButton*  m_pRadioC = nullptr;
    CJToggleRadioButton* m_pToggleA = nullptr;
    CJToggleRadioButton* m_pToggleB = nullptr;
    CJCheckBox*     m_pRingCheckA = nullptr;
    CJCheckBox*     m_pRingCheckB = nullptr;
    // Images.
    CJImageButton*  m_pImageNormal = nullptr;
    CJImageButton*  m_pImageHover = nullptr;
    CJImageButton*  m_pImagePressed = nullptr;
    CJImageButton*  m_pImageDisabled = nullptr;
    CJImageCheckBox* m_pImageCheck = nullptr;
    // Labels and boxes.
    CJStatic*       m_pWrapped = nullptr;
    CJStatic*       m_pCutOff = nullptr;
    CJStatic*       m_pNameLabel = nullptr;
    CJEdit*         m_pNameEdit = nullptr;
    CJStaticBox*    m_pSeparator = nullptr;
    CJStaticBox*    m_pBox = nullptr;
    CJResize*       m_pGrip = nullptr;

    int             m_Commands = 0;
    bool            m_Bound = true;

    CControlGallery() { MakeImages(); }

    // Builds the gallery at (x, y) with the theme of themeParent (null: the
    // default theme) and the font given (null: the theme's); the frame is not
    // opened.
    CGalleryFrame* Build(const CJWindow* themeParent, CFont* font, int x, int y) {
        CGalleryFrame* f = m_pFrame = new CGalleryFrame(themeParent, CJString("Control Gallery"));
        if (font)
            f->SetFont(font);                           // else the theme's
        f->SetPosAndSize(x, y, kWidth, kHeight);
        const int top = 8;                              // placed within the client area
        const int origin = f->GetOrigonTop();
        auto below = [&](const CJWindow* w) { return w->GetPos().bottom - origin; };

        // Push buttons, one state each.
        int col = 12, bottom = top;
        auto button = [&](const char* title, CJButton* group) {
            CJButton* b = new CJButton(f, title, group);
            Put(b, col, top);
            col += b->GetWidth() + 8;
            bottom = below(b) > bottom ? below(b) : bottom;
            return b;
        };
        m_pNormal = button("&Normal", nullptr);
        m_pHover = button("Hover", nullptr);
        m_pPressed = button("Pressed", nullptr);
        m_pFocused = button("&Focused", nullptr);
        m_pDisabled = button("&Disabled", nullptr);
        m_pDisabled->SetEnabled(false);
        m_pCommand = button("&Command", nullptr);
        m_pCommand->SetCommand(new CGalleryCommand(&m_Commands));
        m_pCommand->SetToolTip("Runs the gallery's command (Ctrl+M)", 26, CJWindow::kToolTipFloating, 6);

        // Check boxes.
        const int row2 = bottom + 8;
        col = 12;
        auto check = [&](CJCheckBox* c) {
            Put(c, col, row2);
            col += c->GetWidth() + 14;
            bottom = below(c) > bottom ? below(c) : bottom;
            return c;
        };
        m_pUnchecked = check(new CJCheckBox(f, "Unchecked", nullptr));
        m_pChecked = check(new CJCheckBox(f, "Checked", nullptr));
        m_pChecked->SetValue(1);
        m_pHoverCheck = check(new CJCheckBox(f, "Hover", nullptr));
        m_pDisabledCheck = check(new CJCheckBox(f, "Disabled", nullptr));
        m_pDisabledCheck->SetValue(1);
        m_pDisabledCheck->SetEnabled(false);
        m_pBound = check(new CJCheckBox(f, CJString("&Bound"), &m_Bound, nullptr));

        // Rings: radio buttons, toggling radio buttons, check boxes in a ring.
        const int row3 = bottom + 10;
        col = 12;
        auto member = [&](CJButton* b) {
            Put(b, col, row3);
            col += b->GetWidth() + 6;
            bottom = below(b) > bottom ? below(b) : bottom;
            return b;
        };
        m_pRadioA = static_cast<CJRadioButton*>(member(new CJRadioButton(f, "Easy", nullptr)));
        m_pRadioB = static_cast<CJRadioButton*>(member(new CJRadioButton(f, "Medium", m_pRadioA)));
        m_pRadioC = static_cast<CJRadioButton*>(member(new CJRadioButton(f, "Hard", m_pRadioA)));
        m_pRadioB->SetValue(1);
        col += 14;
        m_pToggleA = static_cast<CJToggleRadioButton*>(member(new CJToggleRadioButton(f, CJString("Left"), nullptr)));
        m_pToggleB = static_cast<CJToggleRadioButton*>(
            member(new CJToggleRadioButton(f, CJString("Right"), m_pToggleA)));
        col += 14;
        m_pRingCheckA = static_cast<CJCheckBox*>(member(new CJCheckBox(f, "Sound", nullptr)));
        col += 6;
        m_pRingCheckB = static_cast<CJCheckBox*>(member(new CJCheckBox(f, "Music", m_pRingCheckA)));
        m_pRingCheckA->SetValue(1);

        // Image buttons in their states and an image check box.
        const int row4 = bottom + 10;
        col = 12;
        auto image = [&](const char* title) {
            CJImageButton* b = new CJImageButton(f, CJString(title), nullptr);
            b->SetDefaultImage(&m_Default);
            b->SetHoverImage(&m_Hover);
            b->SetPressImage(&m_Press);
            b->SetDisableImage(&m_Disable);
            Put(b, col, row4);
            col += b->GetWidth() + 10;
            return b;
        };
        m_pImageNormal = image("Image");
        m_pImageHover = image("Image Hover");
        m_pImagePressed = image("Image Pressed");
        m_pImageDisabled = image("Image Disabled");
        m_pImageDisabled->SetEnabled(false);
        m_pImageCheck = new CJImageCheckBox(f, CJString("Pictured"), nullptr);
        m_pImageCheck->SetDefaultImage(&m_BoxUp);
        m_pImageCheck->SetPressImage(&m_BoxDown);
        m_pImageCheck->SetCheckImage(&m_Tick);
        m_pImageCheck->SetValue(1);
        Put(m_pImageCheck, col + 10, row4 + 8);

        // The separator under them.
        const int row5 = row4 + m_pImageNormal->GetHeight() + 14;
        m_pSeparator = new CJStaticBox(f, 0, 1);
        Put(m_pSeparator, 0, row5);

        // Labels: wrapped, cut off, a hot key for the edit after it, multi-line, right-justified.
        const int row6 = row5 + 8;
        m_pWrapped = new CJStatic(f, "A wrapped label keeps within its maximum width of two hundred pixels, "
                                     "one line under another.");
        m_pWrapped->SetMaxSize(200, CJStatic::kNoLimit);
        Put(m_pWrapped, 12, row6);
        m_pCutOff = new CJStatic(f, "A cut-off label shows the rest as its tool tip");
        m_pCutOff->SetWidth(150);
        m_pCutOff->SetToolTip(CJString("Its own tip follows"), CJWindow::kToolTipFloating,
                              CJStatic::kToolTipWhereTheScreenChooses);
        Put(m_pCutOff, 230, row6);
        m_pNameLabel = new CJStatic(f, "N&ame:");
        const int nameRow = below(m_pCutOff) + 10;
        Put(m_pNameLabel, 230, nameRow);
        m_pNameEdit = new CJEdit(f, CJString("Brixel"));
        m_pNameEdit->SetWidth(120);
        Put(m_pNameEdit, 230 + m_pNameLabel->GetWidth() + 4, nameRow);
        CJStatic* lines = new CJStatic(f, "Two lines\nof a label");
        Put(lines, 440, below(m_pNameEdit) + 10);
        CJStatic* right = new CJStatic(f, "Right");
        right->SetWidth(120);
        right->SetJustification(kJustifyRight);
        Put(right, 420, below(lines) + 10);

        // A bevelled box round a label, and the grip.
        m_pBox = new CJStaticBox(f, 170, 46);
        const int row7 = below(m_pWrapped) + 10;
        Put(m_pBox, 12, row7);
        CJStatic* boxed = new CJStatic(f, "Inside a static box");
        boxed->SetJustification(kJustifyCenter);
        boxed->SetWidth(150);
        Put(boxed, 22, row7 + (46 - boxed->GetHeight()) / 2);
        f->AddResizeControl();
        m_pGrip = f->GetResizeControl();
        f->AddCloseButton();
        return f;
    }

    // The looks that need the pointer or a press, set by hand.
    void ShowStates() {
        m_pHover->SetMouseOver(true);
        m_pPressed->SetMouseOver(true);
        m_pPressed->SetMouseButtonHeld(true);
        m_pFrame->ActivateChild(m_pFocused);
        CJWindow::ShowFocusRect = true;
        m_pHoverCheck->SetMouseOver(true);
        m_pImageHover->SetMouseOver(true);
        m_pImagePressed->SetMouseOver(true);
        m_pImagePressed->SetMouseButtonHeld(true);
    }

    // How many controls the gallery holds.
    uint32_t Count() const { return m_pFrame ? m_pFrame->GetNumChildren() : 0; }

private:
    void Put(CJWindow* child, int x, int y) {
        m_pFrame->AddChild(child, kWinPosTopLeft, nullptr, x, y, kPlacePixels | kPlaceNoGrow);
    }

    // A rounded gem of 28 x 24 in one colour, shaded from the top.
    static void Gem(CFrame* frame, int r, int g, int b) {
        const int w = 28, h = 24;
        frame->Initialize(w, h, 32);
        const CRect all(0, 0, w, h);
        frame->FillBox(&all, CColor(0, 0, 0, 0));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = (y + 0.5 - h / 2.0) / (h / 2.0);
                const double d = dx * dx + dy * dy;
                if (d > 1.0)
                    continue;
                const double light = 1.15 - 0.5 * (y / double(h)) - 0.2 * d;
                auto c = [&](int v) { return int(std::fmin(255.0, v * light)); };
                frame->PSet(x, y, CColor(c(r), c(g), c(b), 255));
            }
    }
    static void Square(CFrame* frame, int side, int r, int g, int b, bool hollow) {
        frame->Initialize(side, side, 32);
        const CRect all(0, 0, side, side);
        frame->FillBox(&all, CColor(r, g, b, 255));
        if (hollow) {
            const CRect inner(2, 2, side - 2, side - 2);
            frame->FillBox(&inner, CColor(r / 3, g / 3, b / 3, 255));
        }
    }
    void MakeImages() {
        Gem(&m_Default, 70, 120, 200);
        Gem(&m_Hover, 110, 170, 250);
        Gem(&m_Press, 230, 150, 40);
        Gem(&m_Disable, 90, 90, 90);
        Square(&m_BoxUp, 14, 150, 150, 160, true);
        Square(&m_BoxDown, 14, 220, 180, 60, true);
        m_Tick.Initialize(14, 14, 32);
        const CRect all(0, 0, 14, 14);
        m_Tick.FillBox(&all, CColor(0, 0, 0, 0));
        for (int i = 0; i < 4; ++i) {
            m_Tick.Line(3, 7 + i / 2, 6, 10 + i / 2, CColor(250, 250, 250, 255));
            m_Tick.Line(6, 10 + i / 2, 11, 3 + i / 2, CColor(250, 250, 250, 255));
        }
    }

    CFrame          m_Default, m_Hover, m_Press, m_Disable, m_BoxUp, m_BoxDown, m_Tick;
};
