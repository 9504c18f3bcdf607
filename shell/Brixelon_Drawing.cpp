// CBrixelon: the frame, the background composite and the scoreboard.
// Whatever does not move lives in the background composite, which the game
// buffer erases its dirty areas from; each frame then lays the playfield (or
// the demo being played back), the scoreboard's numbers, the overlay, the
// windows and the pointer over it and copies only the changed rectangles to
// the screen.

#include "shell/Brixelon.h"

#include "bricks/BrickLayout.h"
#include "drawing/BlitTypes.h"
#include "drawing/Font.h"
#include "drawing/FontList.h"
#include "drawing/ProxyFrame.h"
#include "drawing/ScreenFrame.h"
#include "foundation/LocalizedText.h"
#include "foundation/Settings.h"
#include "framework/Keyboard.h"
#include "framework/Mouse.h"
#include "images/Color.h"
#include "images/FrameList.h"
#include "objects/ProgramInfo.h"
#include "playfield/DavUVidoza.h"
#include "playfield/DemoRecorder.h"
#include "playfield/Playfield.h"
#include "shell/Cheats.h"
#include "shell/RoundSet.h"
#include "shell/ScoreBoardLayout.h"
#include "shell/ScoreboardAdvertisement.h"
#include "shell/ScoreboardNumber.h"
#include "shell/Stats.h"
#include "windows/OverlayText.h"

// Gates only the "Score Board Frame" picture in DrawScoreBoardBackground; the advertisement and
// the labels are drawn whatever its value.
bool ShowScoreboard = true;
// Set once the game buffer has its screen size and page count; SetApplicationActive marks the
// buffer's pages dirty only after that.
bool s_GameBufferFrameIsConstructedHack = false;

namespace {

// Bits per pixel for both the game buffer and the background composite.
const uint32_t kDepth = 32;
// RoundNumerChangedMessage resets the banner offset to this. DrawScoreBoardForeground prints at
// the print position's x minus the offset, so -99 starts the text 99 pixels to the right of that
// position.
const int32_t kBannerStartOffset = -99;
// The version text is right-justified at the composite's width minus 6. Its top is the height
// minus the font's height plus 2; for example, 600 - 14 + 2 = 588.
const int32_t kVersionRightMargin = 6;
const int32_t kVersionBottomRise = 2;
// The token in the coins-on-level format that is replaced, whole, by this round's ring count.
const char kPickedUpCount[] = "%d[PickedUpCount]";

CTranslatedJString RoundString("Round", "Means level or stage as in Round 5");
CTranslatedJString RoundWithNoNameString("Round with no name");

// All four edges zero is the "nothing invalid" marker, so a rectangle at the origin with zero size
// also counts as empty.
bool IsEmpty(const CRect& rect) {
    return rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0;
}

// Null when no font has this name; every caller then skips its text.
CFont* FontNamed(const char* name) {
    const int found = FontList.Find(name);
    return found >= 0 ? FontList.GetObject(uint32_t(found)) : nullptr;
}

} // namespace

// ---------------------------------------------------------------------------
// Buffers

void CBrixelon::SetBufferSize(uint32_t width, uint32_t height) {
    // Both frames are re-initialized at the same size, so the erase frame is pointed at the
    // composite again. All pages are marked dirty and the whole composite is invalidated, so the
    // next Draw rebuilds and copies everything.
    m_pGameBuffer->Initialize(width, height, kDepth);
    m_pBackgroundComposite->Initialize(width, height, kDepth);
    m_pGameBuffer->SetEraseFrame(m_pBackgroundComposite);
    m_pGameBuffer->SetAllBuffersDirty();
    InvalidateWholeBackground();
}

void CBrixelon::ChangedResolution() {
    CScreenFrame* screen = CScreenFrame::Instance();
    // A zero-sized screen leaves the buffers as they were.
    if (!screen->GetWidth() || !screen->GetHeight())
        return;
    SetBufferSize(screen->GetWidth(), screen->GetHeight());
    // One record of changes per page: the back buffers plus the page on show, for example 2 back
    // buffers give 3.
    m_pGameBuffer->SetNumBuffers(screen->GetBackBufferCount() + 1);
    // Marked dirty again after the page count is set, so every record, including new ones, starts
    // with the whole picture.
    m_pGameBuffer->SetAllBuffersDirty();
    s_GameBufferFrameIsConstructedHack = true;
}

bool CBrixelon::SetApplicationActive(bool active) {
    CPlayfield* playfield = CPlayfield::Instance();
    // The resume countdown starts on every activation, before the base class decides whether
    // anything changed.
    if (active && playfield)
        playfield->StartCountdownToResume();
    if (!CGameBase::SetApplicationActive(active))
        return false;
    // Skipped until the buffer has been sized to the screen.
    if (m_pGameBuffer && s_GameBufferFrameIsConstructedHack)
        m_pGameBuffer->SetAllBuffersDirty();
    return true;
}

// ---------------------------------------------------------------------------
// The background composite

void CBrixelon::InvalidateWholeBackground() {
    if (!m_pBackgroundComposite)
        return;
    // The whole composite, from the origin to its width and height.
    const CRect whole(0, 0, int32_t(m_pBackgroundComposite->GetWidth()), int32_t(m_pBackgroundComposite->GetHeight()));
    InvalidatePartOfBackground(&whole);
}

void CBrixelon::InvalidatePartOfBackground(const CRect* rect) {
    // The first rectangle is stored as it is; later ones grow the stored rectangle to cover both.
    // For example, (10,10,50,50) with (40,0,100,20) gives (10,0,100,50).
    if (IsEmpty(m_InvalidBackground)) {
        m_InvalidBackground = *rect;
        return;
    }
    CRect& r = m_InvalidBackground;
    r = CRect(rect->left < r.left ? rect->left : r.left, rect->top < r.top ? rect->top : r.top,
              rect->right > r.right ? rect->right : r.right, rect->bottom > r.bottom ? rect->bottom : r.bottom);
}

void CBrixelon::MakeBackgroundCompositeFrame() {
    CPlayfield* playfield = CPlayfield::Instance();
    // A theme applied since the last frame changes the whole picture.
    if (playfield && playfield->GetBackgroundNeedsRebuilding())
        InvalidateWholeBackground();
    // A zero-width rectangle, including the all-zero marker, means nothing to rebuild.
    if (m_InvalidBackground.left == m_InvalidBackground.right)
        return;
    // The erase frame is restored if it was cleared, so that Erase copies from the composite.
    if (!m_pGameBuffer->GetEraseFrame())
        m_pGameBuffer->SetEraseFrame(m_pBackgroundComposite);
    CRect invalid = m_InvalidBackground;
    CClippedProxyFrame clipped;
    // All drawing below is clipped to the invalid rectangle. It is first filled with opaque black
    // so that transparent layers do not keep stale pixels.
    clipped.SetTarget(m_pBackgroundComposite, &invalid);
    clipped.FillBox(&invalid, CColor(0, 0, 0, 255));
    if (playfield) {
        // The playfield's background at the current detail level, then the scoreboard's still
        // parts when the playfield shows the scoreboard.
        playfield->MakeBackgroundCompositeFrame(&clipped, GetBackgroundDetailLevel());
        if (playfield->GetShowScoreboard())
            DrawScoreBoardBackground(&clipped);
    }
    // The version text is drawn only while the main menu is the mode. Because only invalid areas
    // are redrawn, it appears or disappears only where the composite is next invalidated.
    if (m_Mode == kModeMainMenu) {
        if (CFont* font = FontNamed("Small Blue")) {
            CJString version, number, suffix;
            CVersion::GetVersionNumerString(&number);
            CChannelConfig::Instance().GetString("Version Number Suffix", &suffix);
            version = "Version ";
            version += number;
            version += suffix;
            font->Print(&clipped, int(m_pBackgroundComposite->GetWidth()) - kVersionRightMargin,
                        int(m_pBackgroundComposite->GetHeight()) - int(font->GetHeight()) + kVersionBottomRise,
                        version, kJustifyRight);
        }
    }
    // The game buffer learns that its erase source changed there, so every page redraws that area.
    m_pGameBuffer->EraseFrameOrColorChanged(&invalid);
    // Reset to the empty marker so the next frame skips the rebuild.
    m_InvalidBackground = CRect(0, 0, 0, 0);
}

// ---------------------------------------------------------------------------
// The scoreboard

void CBrixelon::DrawScoreBoardBackground(CFrameInterface* target) {
    // The advertisement goes first; the frame picture is blitted over it with transparency.
    if (m_pAdvertisement)
        m_pAdvertisement->Draw(target);
    if (ShowScoreboard) {
        // A missing picture is simply skipped.
        const int frame = DefaultFrameList.Find("Score Board Frame");
        if (frame >= 0)
            target->Blit(DefaultFrameList.GetObject(uint32_t(frame)), 0, 0, &BlitTrans);
    }
    const CScoreBoardLayout& layout = CScoreBoardLayout::Instance();
    CFont* font = layout.GetLabelFont();
    // Without a label font no labels are drawn, though the advertisement and the frame are already
    // in place.
    if (!font)
        return;
    // Each label is right-justified, so each position is the right edge of its text.
    const struct { const CLocalizedStringProperty* text; CPoint at; } labels[] = {
        {&layout.m_TimeLabel, layout.m_TimeLabelPosition},
        {&layout.m_ScoreLabel, layout.m_ScoreLabelPosition},
        {&layout.m_SpeedLabel, layout.m_SpeedLabelPosition},
        {&layout.m_BallsLabel, layout.m_BallsLabelPosition},
        {&layout.m_CoinsLabel, layout.m_CoinsLabelPosition},
        {&layout.m_CoinsOnLevelLabel, layout.m_CoinsOnLevelLabelPosition},
    };
    for (const auto& label : labels)
        font->Print(target, label.at.x, label.at.y, label.text->GetLocalString(), kJustifyRight);
}

void CBrixelon::DrawScoreBoardForeground(CFrameInterface* target) {
    CPlayfield* playfield = CPlayfield::Instance();
    const CScoreBoardLayout& layout = CScoreBoardLayout::Instance();
    // The banner is clipped to the round-name box and shifted left by the offset. The text is held
    // twice in a row, so a window that crosses the seam still shows continuous text.
    if (CFont* font = layout.GetLevelNameFont()) {
        CRect box(layout.m_RoundNameBoxPosition.x, layout.m_RoundNameBoxPosition.y,
                  layout.m_RoundNameBoxPosition.x + layout.m_RoundNameBoxSize.x,
                  layout.m_RoundNameBoxPosition.y + layout.m_RoundNameBoxSize.y);
        CClippedProxyFrame clipped;
        clipped.SetTarget(target, &box);
        font->Print(&clipped, layout.m_RoundNamePrintPosition.x - m_BannerOffset, layout.m_RoundNamePrintPosition.y,
                    m_RoundBanner, kJustifyLeft);
    }
    if (playfield) {
        CFont* numbers = layout.GetNumbersFont();
        if (numbers) {
            CJString score;
            // The score is multiplied by PointsDisplayMultiplier for display only.
            score.FormatNumber(playfield->GetScore() * PointsDisplayMultiplier);
            numbers->Print(target, layout.m_ScorePosition.x, layout.m_ScorePosition.y, score, kJustifyRight);
        }
        CJString rings;
        // Coins come from the current game's stats, not from the playfield.
        rings.FormatNumber(int32_t(CStats::Instance()->GetCurrentGameStats()->m_CoinsCollected));
        TotalRings.Draw(target, layout.m_CoinsPosition, rings);
        ExtraLives.Draw(target, layout.m_BallsPosition, int(playfield->GetNumLivesLeft()));
        // The localized format has its token replaced by the count. For example, "Rings:
        // %d[PickedUpCount]" with 7 rings gives "Rings: 7".
        CJString onRound(layout.m_CoinsOnLevelFormat.GetLocalString());
        CJString count;
        count.Format("%u", playfield->GetRingsThisRound());
        onRound.ReplaceAllStrings(kPickedUpCount, count);
        RingsOnLevel.Draw(target, layout.m_CoinsOnLevelPosition, onRound);
        // Speed 20 gives 20 × 0.24509805 ≈ 4.90, truncated to 4 mph.
        BallSpeed.Draw(target, layout.m_SpeedPosition, int(playfield->GetLastBallSpeed() * kMphPerSpeedUnit));
        if (numbers) {
            CJString time;
            time.FormatTime("%d:%02d:%02d", playfield->GetRoundTime());
            numbers->Print(target, layout.m_TimePosition.x, layout.m_TimePosition.y, time, kJustifyRight);
        }
    }
    // The board always draws into the game buffer, whatever target was passed.
    if (CDavUVidoza* board = CDavUVidoza::Instance())
        board->Draw(m_pGameBuffer);
}

void CBrixelon::RoundNumerChangedMessage() {
    CPlayfield* playfield = CPlayfield::Instance();
    // Without a playfield or a brick layout, the name falls back to the "no name" text and the
    // number to round 0.
    CJString name;
    if (playfield && playfield->GetBrickLayout())
        name = playfield->GetBrickLayout()->GetDisplayName().GetLocalString();
    if (!name.ContainsSomething())
        name = RoundWithNoNameString;
    CJString number;
    CPlayfield::FormatRoundNumber(&number, playfield ? playfield->GetRoundNumber() : 0);
    CJString banner;
    CRoundSet* set = CRoundSet::Active();
    // The set's name leads only for a set without the standard name. For example, set "Extra",
    // round 5 "Maze" gives "Extra Round 5: Maze - ".
    if (set && !CRoundSet::GetDoesActiveRoundSetHaveStandardName()) {
        banner += set->GetName();
        banner += " ";
    }
    banner += RoundString;
    banner += " ";
    banner += number;
    banner += ": ";
    banner += name;
    banner += " - ";
    CFont* font = CScoreBoardLayout::Instance().GetLevelNameFont();
    // The width of one copy, measured in the level-name font; it is 0 when that font is missing.
    m_BannerWidth = font ? int32_t(font->GetWidth(banner)) : 0;
    m_BannerOffset = kBannerStartOffset;
    m_RoundBanner = banner;
    // The banner is stored twice in a row, while the width stays that of one copy.
    m_RoundBanner += banner;
}

// ---------------------------------------------------------------------------
// The frame

void CBrixelon::StartDemoPlayback(CFile* file) {
    // Playfield sprites are removed so that none are left over the recorded frames.
    if (CPlayfield* playfield = CPlayfield::Instance())
        playfield->DestryAllSprites();
    CDemoRecorder::Instance()->StartPlaybackOntoBuffer(m_pGameBuffer, file);
}

void CBrixelon::Draw() {
    // These statics keep their values across calls and are shared by every CBrixelon.
    static bool DidDrawWhenWas1 = false;
    static unsigned int NumDirtyRectBuffers = 1;
    static const CColor DirtyRectsColor(0, 0, 255, 255);

    CDirtyRectFrame& buffer = *m_pGameBuffer;
    CScreenFrame* screen = CScreenFrame::Instance();
    // A gamma fade redraws the whole screen, and once more when it has ended.
    if (screen->GetFadeFactor() != 1.0f) {
        DidDrawWhenWas1 = false;
        buffer.SetAllBuffersDirty();
    } else if (!DidDrawWhenWas1) {
        DidDrawWhenWas1 = true;
        buffer.SetAllBuffersDirty();
    }
    // One record of changes per page the screen shows in turn.
    const unsigned int pages = screen->GetBackBufferCount() + 1;
    // A change in the screen's page count, or a buffer whose count differs, resizes the records
    // and redraws everything.
    if (pages != NumDirtyRectBuffers || buffer.GetNumBuffers() != pages) {
        NumDirtyRectBuffers = pages;
        buffer.SetNumBuffers(pages);
        buffer.SetAllBuffersDirty();
    }
    // The composite is rebuilt before Erase, so erased areas take the new background.
    MakeBackgroundCompositeFrame();
    buffer.Erase();
    const bool onScreen = screen->GetWidth() != 0 && screen->GetHeight() != 0;
    // While the key is held, the whole screen is filled blue before the dirty rectangles are
    // copied. Unchanged areas stay blue, which shows what each frame copies.
    if (g_AllowShowDirtyRects && onScreen && CKeyboard::Instance()->KeyIsDown(kShowDirtyRectsKey))
        screen->FillBox(0, 0, int(screen->GetWidth()), int(screen->GetHeight()), DirtyRectsColor);

    CMouse* mouse = CMouse::Instance();
    // The pointer is visible only while a window is open.
    mouse->SetIsVisible(WindowIsOpen(kAnyWindowOpen));
    SetStartDrawMark();
    CDemoRecorder* recorder = CDemoRecorder::Instance();
    // m_DrawingFrame is true only for the recorder's frame-start call.
    m_DrawingFrame = true;
    recorder->MarkBeginingOfFrame();                    // a demo draws its recorded frame here
    m_DrawingFrame = false;
    CPlayfield* playfield = CPlayfield::Instance();
    // During playback the recorded frame is already in the buffer; only the message board goes
    // over it.
    if (recorder->IsPlayingBack()) {
        if (CDavUVidoza* board = CDavUVidoza::Instance())
            board->Draw(&buffer);
    } else if (playfield) {
        // Order matters: the playfield's top layer is drawn over the scoreboard numbers.
        playfield->DrawBottom(&buffer, GetBackgroundDetailLevel());
        if (playfield->GetShowScoreboard())
            DrawScoreBoardForeground(&buffer);
        playfield->DrawTop(&buffer);
    }
    COverlayText::Instance()->Draw(&buffer);
    recorder->MarkEndOfFrame();
    DrawJWindows();
    mouse->Draw(&buffer);

    // With a zero-sized screen nothing is copied and the pages are not switched.
    if (onScreen) {
        screen->LockBits();
        buffer.DrawDirtyRects(screen, &BlitNormal);
        screen->UnlockBits();
    }
    CGameBase::Draw();
    if (onScreen)
        buffer.SwitchBuffers();
    // The main menu is opened only after the whole frame is done, when a demo ended during it.
    if (m_MainMenuAfterFrame) {
        m_MainMenuAfterFrame = false;
        ActivatMainMenu();
    }
}
