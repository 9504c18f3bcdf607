/*
 * Builds and runs a tutorial page window. The constructor lays out the optional picture, the text
 * and a hidden continue line, then centres the window on the display options' positions. Update
 * fades the opacity in or out each frame, counts down the continue delay and shows the continue
 * line when the delay ends. MouseDown and KeyDown start closing only once that delay is used up.
 * StartClosing sets the flag that Update's fade-out reads, and when that fade reaches zero Update
 * puts the pointer back and marks the window for close.
 */
#include "shell/TutorialWindow.h"

#include "framework/Mouse.h"
#include "shell/Tutorial.h"
#include "sound/SoundList.h"
#include "windows/BrowsableImageFactory.h"
#include "windows/Static.h"

CTutorialWindow::CTutorialWindow(const CJWindow* parent, CTutorial* tutorial)
    : CJFrameWindow(parent), m_pArt(nullptr), m_pText(nullptr), m_pContinueText(nullptr), m_ContinueDelay(0.0f),
      m_MouseX(0), m_MouseY(0), m_Closing(false) {
    const CTutorialDisplayOptions* options = CTutorialDisplayOptions::Instance();
    SetModalFlag(true);
    SoundList.Play(options->GetOpenSound());
    // The window starts fully transparent so that Update's fade-in raises it from 0 to 1.
    SetOpacity(0.0f);
    // The pointer position is saved here so that the end of the fade-out can restore it.
    const CPoint mouse = CMouse::Instance()->GetPosition();
    m_MouseX = mouse.x;
    m_MouseY = mouse.y;
    m_ContinueDelay = options->GetContinueDelay();

    // An art value of 0 means no picture, and the picture is also skipped when MakeBrowsableImage
    // returns null.
    if (tutorial && tutorial->GetArt() != 0) {
        m_pArt = MakeBrowsableImage(this, tutorial->GetArtSequence());
        if (m_pArt)
            AddChild(m_pArt, kWinPosTopLeft, nullptr, kNoCoordinate, kNoCoordinate);
    }
    m_pText = new CJStatic(this, tutorial ? tutorial->GetText() : CJString());
    m_pText->SetMaxSize(options->GetMaximumTextWidth(), CJStatic::kNoLimit);
    m_pText->SetTitle(tutorial ? tutorial->GetText() : CJString());
    // Without a picture the text takes the top.
    AddChild(m_pText, m_pArt ? kWinPosBelowPrevious : kWinPosTopLeft, nullptr, 10, kNoCoordinate);
    m_pContinueText = new CJStatic(this, options->GetContinueText());
    // Update shows this line only when a positive delay counts down past zero.
    m_pContinueText->ShowWindow(0, kKeepActivation);
    AddChild(m_pContinueText, kWinPosBelowPreviousCentered, nullptr, 10, kNoCoordinate);
    // The picture is centred only after the text and continue line are added below it.
    if (m_pArt)
        m_pArt->CenterHorizontally();

    // The window's centre at the options' two positions.
    const CRect& at = GetPos();
    // With a centre of (400, 300) and a 200 by 100 window, the top-left corner is (300, 250).
    const int x = int(options->GetHorizontalCenterPosition()) - at.Width() / 2;
    const int y = int(options->GetVerticalCenterPosition()) - at.Height() / 2;
    const CRect placed(x, y, x + at.Width(), y + at.Height());
    SetPos(&placed);
}

CTutorialWindow::~CTutorialWindow() {}

void CTutorialWindow::Update(float seconds) {
    const CTutorialDisplayOptions* options = CTutorialDisplayOptions::Instance();
    float opacity = GetOpacity();
    if (!m_Closing) {
        if (opacity < 1.0f) {
            // A fade time of 0 or less jumps to full opacity in one update; a 0.5 s fade with a
            // 0.1 s frame adds 0.2.
            opacity += options->GetFadeInTime() > 0.0f ? seconds / options->GetFadeInTime() : 1.0f;
            SetOpacity(opacity < 0.0f ? 0.0f : opacity > 1.0f ? 1.0f : opacity);
        }
    } else {
        opacity -= options->GetFadeOutTime() > 0.0f ? seconds / options->GetFadeOutTime() : 1.0f;
        if (opacity > 0.0f) {
            SetOpacity(opacity > 1.0f ? 1.0f : opacity);
        } else {
            SetOpacity(0.0f);
            // Negative saved coordinates are clamped to 0 before the unsigned cast.
            CMouse::Instance()->SetPosition(unsigned(m_MouseX > 0 ? m_MouseX : 0), unsigned(m_MouseY > 0 ? m_MouseY : 0));
            MarkForClose();
        }
    }
    // The cursor is hidden on every update and again after each draw, so it stays out of sight
    // while the page is up.
    CMouse::Instance()->Hide();
    if (m_ContinueDelay > 0.0f) {
        m_ContinueDelay -= seconds;
        if (m_ContinueDelay <= 0.0f) {
            // The delay is clamped to 0 so that the input checks, which test for 0 or less, pass
            // from now on.
            m_ContinueDelay = 0.0f;
            m_pContinueText->ShowWindow(1, kKeepActivation);
        }
    }
    CJFrameWindow::Update(seconds);
}

void CTutorialWindow::Draw(COffsetClippedProxyFrame* frame) {
    CJFrameWindow::Draw(frame);
    CMouse::Instance()->Hide();
}

// Returning true consumes every click, including those made before the delay ends, which do
// nothing else.
bool CTutorialWindow::MouseDown(CMouseButtonNumber, CPoint*) {
    if (m_ContinueDelay <= 0.0f)
        StartClosing();
    return true;
}

bool CTutorialWindow::KeyDown(unsigned int) {
    if (m_ContinueDelay <= 0.0f)
        StartClosing();
    return true;
}

void CTutorialWindow::StartClosing() {
    // Repeated input during the fade-out neither replays the close sound nor restarts the fade.
    if (m_Closing)
        return;
    SoundList.Play(CTutorialDisplayOptions::Instance()->GetCloseSound());
    m_Closing = true;
}
