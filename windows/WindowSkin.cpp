/*
 * Draws buttons, static text and frame windows in two looks. The classic look uses tiled
 * backgrounds, 3D shaded boxes and a textured title band. The textured look takes its borders,
 * fonts and offsets from a theme's options. Each skin reaches its window through the base's stored
 * pointer and a static downcast, so it must be built for the matching window type. Shared helpers
 * tile backgrounds, draw button images through a blit type whose opacity they restore, and place
 * titles by justification.
 */
#include "windows/WindowSkin.h"

#include "drawing/BlitTypes.h"
#include "drawing/Font.h"
#include "drawing/ProxyFrame.h"
#include "images/Frame.h"
#include "objects/Message.h"
#include "windows/Button.h"
#include "windows/FrameWindow.h"
#include "windows/SkinBorder.h"
#include "windows/SkinTheme.h"
#include "windows/Static.h"

// Registered by name during static initialisation; the textured button skin compares each incoming
// message's type ID against it.
uint32_t s_RemoveButtonBorderMessageID = CMessage::GetMessageTypeID("Remove Button Border");

namespace {

// The surface with every overload of the drawing calls in view.
inline CFrameInterface* Surface(CFrameInterface* frame) { return frame; }

// What a control scrolls over: its virtual size, else its own.
int VirtualWidth(const CJWindow* window) {
    // A virtual size of zero or less counts as unset.
    return window->GetVirtualWidth() > 0 ? window->GetVirtualWidth() : window->GetWidth();
}

int VirtualHeight(const CJWindow* window) {
    return window->GetVirtualHeight() > 0 ? window->GetVirtualHeight() : window->GetHeight();
}

bool LooksDisabled(const CJWindow* window) {
    // True for a window that is disabled and for one that has only been told to look disabled.
    return !window->IsEnabled() || window->GetLooksDisabled();
}

// The client-area top under a title line of this font: h + (h / 5) x 4 + 2.
int TitleLineHeight(const CFont* font) {
    if (!font)
        return 0;
    const int h = int(font->GetHeightWithoutDecenders());
    // Example: h = 12 gives 12 + 2 x 4 + 2 = 22. The integer division drops remainders, so h = 14
    // also uses 2 per fifth: 14 + 8 + 2 = 24.
    return h + (h / 5) * 4 + 2;
}

// Tiles the window's current background over an area of it, anchored at the
// window's own top-left, or lined up with the parent's tiling when asked.
void TileCurrentBackground(CJWindow* window, COffsetClippedProxyFrame* frame, const CRect& area,
                           bool lineUpWithParent) {
    CFrame* background = window->GetCurrentBackground();
    // Without a background, or with an empty or inverted area, nothing is drawn.
    if (!background || area.right <= area.left || area.bottom <= area.top)
        return;
    CRect source = area, destination = area;
    if (lineUpWithParent)
        source.OffsetRect(window->GetPos().left, window->GetPos().top);
    // Source and destination are the same size; the wrapping blit repeats the background across
    // the area.
    Surface(frame)->Blit(background, &source, &destination, &BlitNormalWrapSlow);
}

// Draws a button's images through one blit type; the disabled look lowers the
// type's opacity to 0.4, and what it found is put back afterwards,
// so a button drawn inside a dimmed list or window leaves it dimmed. The
// classic look centres an image's hot spot and shows only the pressed image
// once a button has one; the textured look centres the image itself and shows
// the normal image whenever the button is not pressed.
void DrawButtonImages(CJButton* button, COffsetClippedProxyFrame* frame, CBlitType* blit, int s, int d, int vw,
                      int vh, bool centreOnHotSpot, bool imageBesidePressedImage) {
    const float found = blit->GetOpacity();
    if (LooksDisabled(button)) {
        if (CFrame* disabled = button->GetDisabledImage())
            Surface(frame)->Blit(disabled, s, s, blit);
        blit->SetOpacity(0.4f);
    }
    const bool pressed = d != 0;
    CFrame* const image = button->GetImage();
    CFrame* const pressedImage = button->GetPressedImage();
    if (pressedImage && pressed)
        Surface(frame)->Blit(pressedImage, s, s, blit);
    // With no pressed image, the normal image draws in both states and is shifted by d while
    // pressed.
    if (image && (!pressedImage || (imageBesidePressedImage && !pressed))) {
        if (!button->GetCenterImage()) {
            Surface(frame)->Blit(image, s + d, s + d, blit);
        } else if (centreOnHotSpot) {
            // The blit point is the button's centre, so the image's own offset decides which of
            // its points lands there.
            Surface(frame)->Blit(image, vw / 2 + d, vh / 2 + d, blit);
        } else {
            // Example: an offset of -4 and a width of 20 give a centre of 6, so in a 40-wide
            // unpressed button the image is blitted at x = 20 - 6 = 14.
            const int centreX = image->GetUpperLeftOffsetX() + int(image->GetWidth()) / 2;
            const int centreY = image->GetUpperLeftOffsetY() + int(image->GetHeight()) / 2;
            Surface(frame)->Blit(image, vw / 2 + d - centreX, vh / 2 + d - centreY, blit);
        }
    }
    blit->SetOpacity(found);
}

// The title at the place its justification gives; other justifications print nothing.
void DrawButtonTitle(CJButton* button, COffsetClippedProxyFrame* frame, int s, int o, int vw, int y) {
    const unsigned int justification = button->GetJustification();
    int x;
    switch (justification) {
    // o shifts the title with the press. Left and right titles stay s + 1 inside the edges.
    case kJustifyCenter: x = vw / 2 + o; break;
    case kJustifyLeft:   x = s + o + 1; break;
    case kJustifyRight:  x = vw - s + o - 1; break;
    default:             return;
    }
    button->DrawTitle(frame, x, y, justification);
}

} // namespace

// ---- The bases -------------------------------------------------------------------------------------

bool CWindowSkin::HandleMessage(CMessage*) {
    // The base skin handles no messages.
    return false;
}

CButtonSkin::CButtonSkin(CJButton* button) : CWindowSkin(button) {}
CJButton* CButtonSkin::GetButton() const { return static_cast<CJButton*>(m_pWindow); }

CStaticTextSkin::CStaticTextSkin(CJStatic* text) : CWindowSkin(text) {}
CJStatic* CStaticTextSkin::GetStatic() const { return static_cast<CJStatic*>(m_pWindow); }

CFrameWindowSkin::CFrameWindowSkin(CJFrameWindow* window) : CWindowSkin(window) {}
CJFrameWindow* CFrameWindowSkin::GetFrameWindow() const { return static_cast<CJFrameWindow*>(m_pWindow); }

CFont* CFrameWindowSkin::GetTitleFont() {
    return m_pWindow->GetFont();
}

// ---- Classic ---------------------------------------------------------------------------------------

void CJWindowClassicButtonSkin::CalculateSize() {
    CJButton* button = GetButton();
    CFont* font = button->GetFont();
    if (!font)
        return;
    const CJString& title = button->GetTitleJ();
    // An empty title still gets the width of "XXX".
    const int width = int(title.IsEmpty() ? font->GetWidth("XXX") : font->GetWidth(title));
    const int height = font->GetHeightBetweenBottomAndTopLine();
    const int s = button->GetSpaceAroundText();
    // Example: text 40 wide and 10 high with a space of 3 gives 40 + 6 + 2 = 48 by 10 + 6 + 2 =
    // 18.
    button->SetSize(width + 2 * s + 2, height + 2 * s + 2);
}

void CJWindowClassicButtonSkin::Draw(COffsetClippedProxyFrame* frame) {
    CJButton* button = GetButton();
    const int d = button->ShowsPressed() ? 1 : 0;
    const int s = button->GetSpaceAroundText();
    const int vw = VirtualWidth(button), vh = VirtualHeight(button);
    CFrame* const image = button->GetImage();
    // The background is tiled only when there is no image or there is spacing around it, and never
    // for a transparent button. Starting at (d, d) leaves the top and left pixel rows untiled
    // while pressed.
    if ((!image || s != 0) && !button->GetTransparentBackgroundFlag())
        TileCurrentBackground(button, frame, CRect(d, d, vw, vh), true);
    if (image || button->GetPressedImage())
        DrawButtonImages(button, frame, &BlitNormal, s, d, vw, vh, true, false);
    if (CFont* font = button->GetFont()) {
        if (!image || button->GetForceTextOverlay())
            DrawButtonTitle(button, frame, s, d, vw, (vh - font->GetHeightBetweenBottomAndTopLine()) / 2 + d);
    }
    // Only buttons without a pressed image get an edge here: the hover image if one is set,
    // otherwise the 3D box, which sinks while pressed.
    if (!button->GetPressedImage()) {
        if (CFrame* hover = button->GetHoverImage()) {
            Surface(frame)->Blit(hover, s, s, &BlitNormal);
        } else {
            const CRect box(0, 0, vw, vh);
            Box3DShade(button->GetFont(), frame, &box, button->GetHighlightColor(), button->GetShadowColor(),
                       d ? kShadeSunk : kShadeRaised, 15, kShadeNormal);
        }
    }
}

void CJWindowClassicFrameWindowSkin::DrawBackground(COffsetClippedProxyFrame* frame) {
    CJFrameWindow* window = GetFrameWindow();
    const int vw = VirtualWidth(window), vh = VirtualHeight(window);
    const bool transparent = window->GetTransparentBackgroundFlag();
    if (!transparent)
        TileCurrentBackground(window, frame, CRect(0, 0, vw, vh), false);
    const CRect whole(0, 0, vw, vh);
    Box3DShade(window->GetFont(), frame, &whole, window->GetHighlightColor(), window->GetShadowColor(), kShadeRaised,
               15, kShadeNormal);
    CFont* font = window->GetFont();
    // An untitled or fontless window stops after the shaded box.
    if (window->GetTitleJ().IsEmpty() || !font)
        return;
    const int h = int(font->GetHeightWithoutDecenders());
    const int u = h / 5;
    // Example: h = 10 gives u = 2 and a band bottom of 18. The title is printed at y = 5, and the
    // etched line fills rows 19 and 20.
    const int bandBottom = h + 4 * u;
    if (g_pTitleBackgroundTextureFrame && !transparent) {
        CFrame* texture = g_pTitleBackgroundTextureFrame;
        // The inactive texture is used only when the window is not on the active solid window and
        // that texture exists.
        if (!window->IsOnActiveSolidWindow() && g_pInactiveTitleBackgroundTextureFrame)
            texture = g_pInactiveTitleBackgroundTextureFrame;
        // The band is inset 3 pixels from each side. Source equals destination, so the texture
        // wraps from its own origin.
        CRect band(3, 3, vw - 3, bandBottom), source = band;
        if (band.right > band.left && band.bottom > band.top)
            Surface(frame)->Blit(texture, &source, &band, &BlitNormalWrapSlow);
    }
    window->DrawTitle(frame, window->GetWidth() / 2, 2 * u + 1, kJustifyCenter);
    // The etched line under the title band.
    Surface(frame)->FillBox(1, bandBottom + 1, vw, bandBottom + 2, DarkenColor);
    Surface(frame)->FillBox(1, bandBottom + 2, vw, bandBottom + 3, BrightenColor);
}

int CJWindowClassicFrameWindowSkin::GetOrigonTop() const {
    const CJFrameWindow* window = GetFrameWindow();
    // TitleLineHeight equals band bottom + 2; for h = 10 that is 20.
    return window->GetTitleJ().IsEmpty() ? 0 : TitleLineHeight(window->GetFont());
}

// ---- Textured --------------------------------------------------------------------------------------

CJWindowAlphaButtonSkin::CJWindowAlphaButtonSkin(CJButton* button, CJWindowAlphaTheme* theme)
    : CButtonSkin(button), m_pTheme(theme), m_BorderRemoved(false) {
    // The theme's border replaces the framed look, and the spacing around the text comes from the
    // theme options.
    button->SetAlwaysFramed(false);
    button->SetSpaceAroundText(theme->GetOptions()->GetButtonSpaceAroundText());
}

bool CJWindowAlphaButtonSkin::HandleMessage(CMessage* message) {
    // Null and every other message type return false, leaving them to other handlers.
    if (!message || message->GetTypeID() != s_RemoveButtonBorderMessageID)
        return false;
    // Nothing clears the flag, so the border stays off for the rest of the skin's life.
    m_BorderRemoved = true;
    GetButton()->SetTransparentBackgroundFlag(true);
    return true;
}

void CJWindowAlphaButtonSkin::CalculateSize() {
    CJButton* button = GetButton();
    CFont* font = button->GetFont();
    if (!font)
        return;
    const CJString& title = button->GetTitleJ();
    // Unlike the classic skin, an empty title is not widened to "XXX"; width and height follow the
    // title's lines.
    const int width = int(font->GetMaxWidthMultiLineWrappedWithMargins(title, 9999999, 2, kJustifyLeft, 0, 0,
                                                                        kJustifyLeft, 0, 0));
    const int height = font->GetHeightMultiLine(title, 2);
    const int s = button->GetSpaceAroundText();
    button->SetSize(width + 2 * s + 2, height + 2 * s + 2);
}

void CJWindowAlphaButtonSkin::Draw(COffsetClippedProxyFrame* frame) {
    CJButton* button = GetButton();
    const CAlphaSkinData* options = m_pTheme->GetOptions();
    const bool pressed = button->ShowsPressed();
    const int d = pressed ? 1 : 0;
    const int s = button->GetSpaceAroundText();
    const int vw = VirtualWidth(button), vh = VirtualHeight(button);

    // Pressed border while pressed; hover border under the mouse on a button that does not look
    // disabled; otherwise, or when the chosen one is missing, the plain border. A hover image or a
    // removed border skips the border entirely.
    if (!m_BorderRemoved && !button->GetHoverImage()) {
        const CSkinBorder* border = nullptr;
        if (pressed)
            border = options->GetPressedButtonBorder();
        else if (button->IsMouseOver() && !LooksDisabled(button))
            border = options->GetHoverButtonBorder();
        if (!border)
            border = options->GetButtonBorder();
        const CRect box(0, 0, vw, vh);
        // The border is filled only when the background is not transparent.
        m_pTheme->DrawABorder(button, frame, &box, border, !button->GetTransparentBackgroundFlag(),
                              CJWindowAlphaTheme::kTopRightNoCloseButton, true);
    }
    CFrame* const image = button->GetImage();
    if (image || button->GetPressedImage())
        DrawButtonImages(button, frame, &BlitTrans, s, d, vw, vh, false, true);
    if (CFont* font = button->GetFont()) {
        if (!image || button->GetForceTextOverlay()) {
            // The title shifts with the press only when the theme asks for it, while the images
            // always shift by d.
            const int o = options->GetApplyButtonTextOffsetWhenPressed() ? d : 0;
            DrawButtonTitle(button, frame, s, o, vw, (vh - font->GetHeightMultiLine(button->GetTitleJ(), 2)) / 2 + o);
        }
    }
    // The hover image goes on top of the images and title, and only while the mouse is over the
    // button.
    if (CFrame* hover = button->GetHoverImage())
        if (button->IsMouseOver())
            Surface(frame)->Blit(hover, s, s, &BlitTrans);
}

CJWindowAlphaStaticTextSkin::CJWindowAlphaStaticTextSkin(CJStatic* text, CJWindowAlphaTheme* theme)
    : CStaticTextSkin(text), m_pTheme(theme) {
    // The theme's font is set without resizing the control.
    text->SetFontWithoutResizing(theme->GetOptions()->GetStaticTextControlFont());
}

void CJWindowAlphaFrameWindowSkin::DrawBackground(COffsetClippedProxyFrame* frame) {
    CJFrameWindow* window = GetFrameWindow();
    const CRect box(0, 0, window->GetWidth(), window->GetHeight());
    // The background pass fills the border unless the window is transparent and never shows a
    // close button. DrawForeground draws the same border again, unfilled, with the close-button
    // choice and a different last argument.
    m_pTheme->DrawABorder(window, frame, &box, m_pTheme->GetOptions()->GetWindowBorder(),
                          !window->GetTransparentBackgroundFlag(), CJWindowAlphaTheme::kTopRightNoCloseButton, false);
}

void CJWindowAlphaFrameWindowSkin::DrawForeground(COffsetClippedProxyFrame* frame) {
    CJFrameWindow* window = GetFrameWindow();
    const CAlphaSkinData* options = m_pTheme->GetOptions();
    const CRect box(0, 0, window->GetWidth(), window->GetHeight());
    m_pTheme->DrawABorder(window, frame, &box, options->GetWindowBorder(), false,
                          window->HasCloseButton() ? CJWindowAlphaTheme::kTopRightCloseButton
                                                   : CJWindowAlphaTheme::kTopRightNoCloseButton,
                          true);
    const CJString& title = window->GetTitleJ();
    CFont* font = options->GetWindowHeadingFont();
    if (title.IsEmpty() || !font)
        return;
    // A heading may rise above the window.
    CRect saved, raised;
    // The clip is raised by kTitleRiseAboveWindow for the heading only and then restored, so later
    // drawing keeps the original clip.
    frame->GetClippingRect(&saved);
    raised = saved;
    raised.top -= kTitleRiseAboveWindow;
    frame->SetClippingRect(&raised);
    font->Print(frame, window->GetWidth() / 2, options->GetWindowHeadingOffset() + 5, title, kJustifyCenter);
    frame->SetClippingRect(&saved);
}

CFont* CJWindowAlphaFrameWindowSkin::GetTitleFont() {
    return m_pTheme->GetOptions()->GetWindowHeadingFont();
}

int CJWindowAlphaFrameWindowSkin::GetTopOverhang() const {
    const CAlphaSkinBorder* border = TemplateSafeCast<CAlphaSkinBorder>(m_pTheme->GetOptions()->GetWindowBorder());
    const CFrame* decal = border ? border->GetDecal(CAlphaSkinBorder::kTopCenterDecal) : nullptr;
    // Example: a decal with an upper-left offset of -12 gives 12 pixels of overhang; a
    // non-negative offset, no decal, or a border of another kind gives 0.
    const int rise = decal ? -decal->GetUpperLeftOffsetY() : 0;
    return rise > 0 ? rise : 0;
}

int CJWindowAlphaFrameWindowSkin::GetOrigonTop() const {
    const CJFrameWindow* window = GetFrameWindow();
    if (window->GetTitleJ().IsEmpty())
        return 0;
    const int offset = m_pTheme->GetOptions()->GetWindowContentsOffsetWhenTitlePresent();
    // A theme offset of -1 counts as unset and falls back to the classic title line height.
    return offset != -1 ? offset : TitleLineHeight(window->GetFont());
}
