/*
 * Push buttons and their radio and toggle variants. The skin sizes and draws each button. Mouse,
 * key and shortcut input end in Pressed, which plays a sound and then PressedSilent. PressedSilent
 * sets the polled pressed flag and a one-draw flash, then runs the command or notifies the parent.
 * Grouped buttons form a circular ring through m_pNextInGroup, in which SetValue keeps at most one
 * nonzero value. Image buttons size themselves to their images and can hit-test against the
 * pressed image's pixels.
 */
#include "windows/Button.h"

#include "foundation/LevelEditorHook.h"
#include "framework/EngineMessages.h"
#include "images/Frame.h"
#include "objects/GamePlugIn.h"
#include "objects/Message.h"
#include "windows/SkinTheme.h"
#include "windows/WindowCommands.h"
#include "windows/WindowSkin.h"

namespace {

enum : unsigned int { kSpaceKey = 32, kLeftKey = 11, kRightKey = 12 };
// The squared distance is compared: a move of (4, 0) gives 16 and is not a drag, while (4, 1)
// gives 17 and is.
enum : int { kDragThreshold = 16 };                     // squared pixels: a drag past 4 pixels

// The sound is offered as a message to the plug-in manager; its handlers decide whether anything
// plays.
void OfferSound(const char* name) {
    CPlaySoundMessage sound(name);
    CGamePlugInManager::Instance()->HandleMessage(&sound);
}

} // namespace

void PlayButtonSwitchSound() { OfferSound("UI/Button Switch.wav"); }

CJButton::CJButton(const CJWindow* parent) : CJWindow(parent) {
    CommonConstructor(nullptr);
}

CJButton::CJButton(const CJWindow* parent, const CJString* title, CJButton* group) : CJWindow(parent, title) {
    CommonConstructor(group);
}

CJButton::CJButton(const CJWindow* parent, const char* title, CJButton* group) : CJWindow(parent, title) {
    CommonConstructor(group);
}

CJButton::CJButton(const CJWindow* parent, const CJString& title, CJButton* group) : CJWindow(parent, title) {
    CommonConstructor(group);
}

void CJButton::CommonConstructor(CJButton* group) {
    m_PressPoint.Set(0, 0);
    m_DragEnabled = 0;
    m_LooksDisabled = 0;
    m_MouseButtonHeld = 0;
    m_MouseOver = 0;
    m_WasPressed = 0;
    m_PressedFlash = 0;
    m_Value = 0;
    m_Justification = 1;
    m_pNextInGroup = nullptr;
    m_pImage = nullptr;
    m_pPressedImage = nullptr;
    m_pFrameImage = nullptr;
    m_pDisabledImage = nullptr;
    m_CenterImage = 0;
    m_ToolTipOption = kToolTipFloating;
    m_ToolTipHighlightStart = 0;
    m_ToolTipHighlightLength = 0;
    m_AutoRepeat = 0;
    m_pCommand = nullptr;
    m_pDoubleClickCommand = nullptr;
    m_pRightClickCommand = nullptr;
    m_ForceTextOverlay = 0;
    m_HitTestImagePixels = 1;
    m_pSkin = nullptr;

    SetToolTipWithChildren(true);
    SetHotKeyActsOnItself(true);
    SetAlwaysFramed(true);
    m_pSkin = GetSkinTheme()->CreateButtonSkin(this);
    FixSize();

    // An ungrouped button is targetable; in a ring, only the button whose value is nonzero is.
    if (!group) {
        SetTargetable(true);
        return;
    }
    // The new button goes right after the group button. With A alone: A→new→A. Then adding B with
    // group A gives A→B→new→A.
    group->SetTargetable(false);
    m_pNextInGroup = group->m_pNextInGroup;
    group->m_pNextInGroup = this;
    if (!m_pNextInGroup)
        m_pNextInGroup = group;
}

// The button owns its skin and all three commands.
CJButton::~CJButton() {
    delete m_pSkin;
    delete m_pCommand;
    delete m_pDoubleClickCommand;
    delete m_pRightClickCommand;
}

// Drawn pressed while held with the pointer over it, during its one-draw flash, or while its value
// is nonzero.
bool CJButton::ShowsPressed() const {
    return (m_MouseButtonHeld && m_MouseOver) || m_PressedFlash || GetValue() != 0;
}

// Unlike SetImage and SetImages, this sets the pointers without resizing or changing the tool tip.
void CJButton::SetImagePointers(CFrame* image, CFrame* pressed, CFrame* hover, CFrame* disabled, bool centre) {
    m_pImage = image;
    m_pPressedImage = pressed;
    m_pFrameImage = hover;
    m_pDisabledImage = disabled;
    m_CenterImage = centre ? 1 : 0;
}

bool CJButton::HandleSkinMessage(CMessage* message) {
    return m_pSkin ? m_pSkin->HandleMessage(message) : false;
}

void CJButton::FixSize() {
    if (m_pSkin)
        m_pSkin->CalculateSize();
}

void CJButton::Draw(COffsetClippedProxyFrame* frame) {
    if (m_pSkin)
        m_pSkin->Draw(frame);
    // Cleared after the skin has drawn it, so a flash lasts exactly one Draw.
    m_PressedFlash = 0;
    CJWindow::Draw(frame);
}

// ---- Presses and commands --------------------------------------------------------------------------

bool CJButton::WasPressed() {
    // Read-and-clear: each press is reported to one poll only.
    const bool pressed = m_WasPressed != 0;
    m_WasPressed = 0;
    return pressed;
}

void CJButton::Pressed() {
    PlayPressedSound();
    PressedSilent();
}

// The flag is set even for hidden buttons; the flash only when visible. A command takes the place
// of the parent notification.
void CJButton::PressedSilent() {
    m_WasPressed = 1;
    if (IsVisibleRecursive())
        m_PressedFlash = 1;
    if (m_pCommand)
        m_pCommand->Execute();
    else
        NotifyParent(kNotifyActivated);
}

void CJButton::PlayPressedSound() { OfferSound("UI/Button Action.wav"); }

// Disabled buttons refuse the shortcut, so the caller can let it go elsewhere.
bool CJButton::ActivatedByShortcutMessage() {
    if (!IsEnabled())
        return false;
    Pressed();
    return true;
}

void CJButton::SetCommand(CCommand* command) {
    // The button takes ownership; the destructor deletes whatever command is held.
    ReplaceCommand(&m_pCommand, command);
}

void CJButton::SetDoubleClickCommand(CCommand* command) {
    ReplaceCommand(&m_pDoubleClickCommand, command);
}

void CJButton::SetRightClickCommand(CCommand* command) {
    ReplaceCommand(&m_pRightClickCommand, command);
}

// Enabled state comes from the command first, then the base pass.
void CJButton::AutoSetEnabled() {
    AutoSetEnabledFromCommand(this, m_pCommand);
    CJWindow::AutoSetEnabled();
}

// ---- Tool tips ---------------------------------------------------------------------------------------

void CJButton::SetToolTip(const CJString* text, unsigned int highlightStart, CToolTipOption option,
                          unsigned int highlightLength) {
    // An unsigned start of 0xFFFFFFFF becomes -1, meaning no highlight. A real start with length 0
    // gets length 1, e.g. start 3, length 0 highlights one character at 3.
    m_ToolTip = text ? *text : CJString();
    m_ToolTipOption = option;
    m_ToolTipHighlightStart = int32_t(highlightStart);
    if (highlightLength == 0 && m_ToolTipHighlightStart != -1)
        highlightLength = 1;
    m_ToolTipHighlightLength = highlightLength;
}

void CJButton::SetToolTip(const char* text, unsigned int highlightStart, CToolTipOption option,
                          unsigned int highlightLength) {
    const CJString copy(text ? text : "");
    SetToolTip(&copy, highlightStart, option, highlightLength);
}

bool CJButton::UpdateToolTip(const CPoint* position) {
    // The button's own tip wins only inside its shape and when it has text; otherwise the base
    // class decides.
    if (IsScreenPointInControl(position) && !m_ToolTip.IsEmpty()) {
        SetScreenToolTip(m_ToolTipOption, uint32_t(m_ToolTipHighlightStart), m_ToolTip, -1, -1,
                         m_ToolTipHighlightLength);
        return true;
    }
    return CJWindow::UpdateToolTip(position);
}

void CJButton::SetForceTextOverlay(bool force) {
    m_ForceTextOverlay = force ? 1 : 0;
    // A null text leaves an empty tool tip.
    SetToolTip(static_cast<const CJString*>(nullptr), kToolTipFloating);
}

// The title with its hot-key character (or span) highlighted.
void CJButton::TitleAsToolTip() {
    if (!m_ToolTip.IsEmpty() || m_Title.IsEmpty())
        return;
    // A hot-key index of 255 maps to start -1 with length 0, so there is no highlight. Otherwise
    // the hot-key span is highlighted.
    const uint32_t start = m_HotKeyIndex == 255 ? 0xFFFFFFFFu : m_HotKeyIndex;
    SetToolTip(&m_Title, start, kToolTipFloating, m_HotKeyIndex == 255 ? 0 : m_HotKeyLength);
}

void CJButton::SetToolTip(const CJString* text, CToolTipOption option) {
    m_ToolTip = text ? *text : CJString();
    m_ToolTipOption = option;
    // The stored highlight length is left as it was but is unused while the start is -1.
    m_ToolTipHighlightStart = -1;
}

void CJButton::SetToolTip(const char* text, CToolTipOption option) {
    const CJString copy(text ? text : "");
    SetToolTip(&copy, option);
}

// ---- Values and rings ----------------------------------------------------------------------------

void CJButton::SetValue(unsigned int value) {
    // In a ring, zero makes the button untargetable. Nonzero makes it targetable and clears every
    // other nonzero member. With A→B→C→A and A on, B.SetValue(1) skips C and calls A.SetValue(0).
    // That call returns at the zero check, so it does not recurse.
    m_Value = value;
    if (!m_pNextInGroup)
        return;
    if (value == 0) {
        SetTargetable(false);
        return;
    }
    SetTargetable(true);
    for (CJButton* other = m_pNextInGroup; other && other != this; other = other->m_pNextInGroup)
        if (other->GetValue() != 0)
            other->SetValue(0);
}

// ---- Images --------------------------------------------------------------------------------------

void CJButton::FitToImages(int width, int height) {
    // After resizing, the parent grows to hold the button, and a button without a tool tip takes
    // its title as one.
    SetSize(width, height);
    if (m_pParent)
        m_pParent->GrowToFit(this, kNoCoordinate);
    TitleAsToolTip();
}

void CJButton::SetImage(CFrame* image, bool pressedImage, bool centre) {
    m_CenterImage = centre ? 1 : 0;
    if (pressedImage)
        m_pPressedImage = image;
    else
        m_pImage = image;
    if (!image)
        return;
    if (pressedImage) {
        m_SpaceAroundText = 0;
        SetAlwaysFramed(false);
    }
    // A 20×10 image with 3 pixels of space becomes 26×16; for a pressed image the space is 0
    // first, giving 20×10.
    const int s = GetSpaceAroundText();
    FitToImages(int(image->GetWidth()) + 2 * s, int(image->GetHeight()) + 2 * s);
}

void CJButton::SetImages(CFrame* image, CFrame* pressed, CFrame* frame, bool placeAtImage, int x, int y) {
    m_pImage = image;
    m_pPressedImage = pressed;
    m_pFrameImage = frame;
    // The union of the images' clipping rectangles in hot-spot coordinates: (-5, -5, 15, 15) and
    // (-7, -3, 17, 13) give (-7, -5, 17, 15), so the size is 24×20.
    CRect all(0, 0, 0, 0);
    bool any = false;
    CFrame* const images[3] = {image, pressed, frame};
    for (CFrame* each : images) {
        if (!each)
            continue;
        CRect rect;
        each->GetClippingRect(&rect);
        if (!any) {
            all = rect;
            any = true;
        } else {
            all.left = rect.left < all.left ? rect.left : all.left;
            all.top = rect.top < all.top ? rect.top : all.top;
            all.right = rect.right > all.right ? rect.right : all.right;
            all.bottom = rect.bottom > all.bottom ? rect.bottom : all.bottom;
        }
    }
    if (pressed || placeAtImage) {
        m_SpaceAroundText = 0;
        SetAlwaysFramed(false);
    }
    SetSize(all.Width(), all.Height());
    if (placeAtImage) {
        // The button's position is the union's corner offset by x and y.
        SetXYPos(all.left + x, all.top + y);
        // The images' hot spots sit at (-left, -top) of the button: scrolled by
        // the union's corner, they draw at the button's own origin.
        CScrollableWindowData* data = ObtainScrollData();
        data->m_ScrollX = all.left;
        data->m_ScrollY = all.top;
        ReleaseScrollDataIfUnused();
        const CRect pos = m_Pos;
        SetPos(&pos);
    }
    FitToImages(GetWidth(), GetHeight());
}

// ---- Hit testing ---------------------------------------------------------------------------------

bool CJButton::IsScreenPointInControl(const CPoint* screenPoint) {
    const CPoint local(screenPoint->x - m_ScreenRect.left, screenPoint->y - m_ScreenRect.top);
    return IsLocalPointInControl(local);
}

bool CJButton::IsLocalPointInControl(const CPoint& point) {
    // Outside the size is always a miss. The pixel test applies only with both a pressed and a
    // frame image and the flag on; otherwise the whole rectangle hits.
    if (point.x < 0 || point.y < 0 || point.x >= GetWidth() || point.y >= GetHeight())
        return false;
    if (!m_pPressedImage || !m_pFrameImage || !m_HitTestImagePixels)
        return true;
    return IsLocalPointInImpage(point, m_pPressedImage);
}

bool CJButton::IsLocalPointInImpage(const CPoint& point, CFrameInterface* image) {
    // Adding the scroll turns button coordinates into the image's hot-spot coordinates.
    return image && image->Touching(point.x + GetScrollX(), point.y + GetScrollY());
}

// ---- The mouse -----------------------------------------------------------------------------------

bool CJButton::MouseDown(CMouseButtonNumber button, CPoint* position) {
    // A second left press while already held is swallowed.
    if (button == kMouseButtonLeft && m_MouseButtonHeld)
        return true;
    // Only the children are offered the press: a button is never dragged by it.
    if (m_pFirstChild && CJWindow::MouseDown(button, position))
        return true;
    if (button == kMouseButtonRight && m_pRightClickCommand) {
        m_pRightClickCommand->Execute();
        return true;
    }
    if (button != kMouseButtonLeft)
        return false;
    if (!IsScreenPointInControl(position))
        return false;
    // Stored in the same scrolled local coordinates that MouseMoved uses for the drag distance.
    m_PressPoint.Set(position->x - m_ScreenRect.left + GetScrollX(), position->y - m_ScreenRect.top + GetScrollY());
    m_MouseOver = 1;
    m_MouseButtonHeld = 1;
    // Each repeat calls MouseDownAutoRepeat, which presses the button.
    if (m_AutoRepeat)
        RequestMouseAutoRepeats(0, 0);
    return true;
}

bool CJButton::MouseDownAutoRepeat(CMouseButtonNumber, CPoint*) {
    Pressed();
    return true;
}

bool CJButton::MouseUp(CMouseButtonNumber button, CPoint* position) {
    const bool base = CJWindow::MouseUp(button, position);
    if (base)
        return true;
    if (button == kMouseButtonLeft && m_MouseButtonHeld) {
        m_MouseButtonHeld = 0;
        // Release presses only if the pointer is still over the button and
        // ThisButtonHadAnAutoRepeat is false, so auto-repeated presses are not doubled.
        if (m_MouseOver && !ThisButtonHadAnAutoRepeat())
            Pressed();
        return true;
    }
    return base;
}

bool CJButton::MouseDoubleClick(CMouseButtonNumber button, const CPoint* position, bool* alsoPress) {
    if (CJWindow::MouseDoubleClick(button, position, alsoPress))
        return true;
    if (button == kMouseButtonLeft && m_pDoubleClickCommand) {
        m_pDoubleClickCommand->Execute();
        return true;
    }
    return false;
}

bool CJButton::MouseMoved(CPoint* position, CPoint* delta, CSequence** cursor) {
    if (CJWindow::MouseMoved(position, delta, cursor))
        return true;
    const bool wasOver = m_MouseOver != 0;
    m_MouseOver = m_VisibleScreenRect.PtInRect(position) && IsScreenPointInControl(position) ? 1 : 0;
    // The hover sound plays only on entering, not on every move inside.
    if (m_MouseOver && !wasOver && IsEnabledRecursive())
        PlayHoverSound();
    // Bit 0 of m_CapturedButtons is the left button. Once the drag passes the threshold and
    // MouseDragged accepts it, the press is dropped, so releasing will not press the button.
    if (m_DragEnabled && !(m_CapturedButtons & 1u) && m_MouseButtonHeld) {
        const CPoint local(position->x - m_ScreenRect.left + GetScrollX(),
                           position->y - m_ScreenRect.top + GetScrollY());
        const int dx = local.x - m_PressPoint.x, dy = local.y - m_PressPoint.y;
        if (dx * dx + dy * dy > kDragThreshold) {
            m_DragStartX = position->x;
            m_DragStartY = position->y;
            m_DragDistance = 0;
            CPoint none(0, 0);
            if (MouseDragged(position, &none, 1u, cursor)) {
                m_MouseButtonHeld = 0;
                m_CapturedButtons = uint8_t(m_CapturedButtons | 1u);
                return true;
            }
        }
    }
    return false;
}

// ---- Keys ----------------------------------------------------------------------------------------

bool CJButton::KeyDown(unsigned int key) {
    // Keys act only while the level editor is active. Space presses. Right moves to the next ring
    // member, and left walks the ring to the predecessor: from B in A→B→C→A, left visits C, then
    // A, whose next is B, so A is reached.
    if (LevelEditorIsActive()) {
        if (key == kSpaceKey) {
            Pressed();
            return true;
        }
        if (IsInRing() && (key == kRightKey || key == kLeftKey)) {
            CJButton* reached = m_pNextInGroup;
            if (key == kLeftKey)
                while (reached->m_pNextInGroup != this)
                    reached = reached->m_pNextInGroup;
            if (m_pParent)
                m_pParent->ActivateChild(reached);
            reached->Pressed();
            return true;
        }
    }
    return CJWindow::KeyDown(key);
}

// ---- Radio buttons -------------------------------------------------------------------------------

void CJRadioButton::Pressed() {
    // A ringed radio button that is already on ignores presses, so a ring cannot be switched all
    // off by a press. A standalone one toggles.
    if (m_Value && m_pNextInGroup)
        return;
    PlayPressedSound();
    SetValue(m_Value ? 0u : 1u);
    // The value is set before PressedSilent, so the command or parent sees the new state.
    PressedSilent();
}

void CJRadioButton::PlayPressedSound() { PlayButtonSwitchSound(); }

bool CJRadioButton::ActivatedByShortcutMessage() {
    // A radio button that is already on, or disabled, lets the shortcut go elsewhere.
    if (m_Value || !IsEnabled())
        return false;
    Pressed();
    return true;
}

// Toggles even in a ring, so the last one on can be switched off, leaving every member off.
void CJToggleRadioButton::Pressed() {
    PlayPressedSound();
    SetValue(m_Value ? 0u : 1u);
    PressedSilent();
}

void CJToggleRadioButton::PlayPressedSound() { PlayButtonSwitchSound(); }
