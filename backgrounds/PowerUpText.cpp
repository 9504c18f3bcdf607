/*
 * Shows a collected power-up's name as a sprite whose text rises from the catch point and fades
 * out. SpawnPowerUpText builds the sprite and attaches the AI. AttachedMessage starts the
 * countdown at the display time, and Update drains it once per call and kills the sprite once it
 * falls below zero. Draw turns the time left into an opacity and a position. Every tuning value is
 * read from the options object on each use, so editing it changes texts already on screen.
 */
#include "backgrounds/PowerUpText.h"

#include <cstddef>

#include "drawing/BlitTypes.h"
#include "drawing/Font.h"
#include "drawing/FontList.h"
#include "foundation/Platform.h"
#include "framework/Sequence.h"
#include "framework/Sprite.h"
#include "framework/SpriteList.h"
#include "objects/FloatProperty.h"
#include "objects/GeneralObjectArray.h"
#include "objects/IntProperty.h"
#include "objects/ListProperty.h"
#include "playfield/Playfield.h"
#include "playfield/PlayfieldServices.h"

namespace {
const float kStepSeconds = 1.0f / 60.0f;
const int   kClipMargin  = 4;               // pixels between the text and the playfield's edge

// The playfield shows collected power-ups' names through this.
CKickStart s_InstallSpawner([] { InstallPowerUpTextSpawner(&CPrintPowerUpTextAI::SpawnPowerUpText); });
}

// ---- Options -----------------------------------------------------------------------

DEFINE_CLASS_INFO(CPowerUpTextDisplayOptions, CObject, 0.0f, false)
void CPowerUpTextDisplayOptions::AddProperties() {
    typedef CTemplateValueProperty<float> CFloat;
    // The font is stored as an index into FontList; Draw checks it against the list's size and
    // prints nothing when it is out of range.
    AddProperty2(new CListProperty("Font To Print With", offsetof(CPowerUpTextDisplayOptions, m_Font),
                                   sizeof(unsigned int), nullptr, &FontList, CProperty::kEditable, nullptr, nullptr,
                                   false), __FILE__, __LINE__);
    AddProperty2(new CFloat("Display Time", "Seconds", offsetof(CPowerUpTextDisplayOptions, m_DisplayTime),
                            sizeof(float), nullptr, CProperty::kEditable, 2.0f, nullptr, 0.0f, 50.0f, 0.1f),
                 __FILE__, __LINE__);
    AddProperty2(new CFloat("Remain Opaque", "Percent", offsetof(CPowerUpTextDisplayOptions, m_RemainOpaque),
                            sizeof(float), nullptr, CProperty::kEditable, 75.0f, nullptr, 0.0f, 100.0f, 0.1f),
                 __FILE__, __LINE__);
    AddProperty2(new CFloat("Speed", "Pixels Per Second", offsetof(CPowerUpTextDisplayOptions, m_Speed), sizeof(float),
                            nullptr, CProperty::kEditable, 10.0f, nullptr, 0.0f, 1000.0f, 1.0f), __FILE__, __LINE__);
    AddProperty2(new CFloat("Speed Increase Per Multiple Items", offsetof(CPowerUpTextDisplayOptions, m_SpeedIncrease),
                            sizeof(float), nullptr, CProperty::kEditable, 1.0f, nullptr, 0.0f, 100.0f, 0.1f),
                 __FILE__, __LINE__);
    AddProperty2(new CIntProperty("Max Height To Draw At", offsetof(CPowerUpTextDisplayOptions, m_MaxHeight),
                                  sizeof(int), (int*)nullptr, CProperty::kEditable, 600, nullptr, 0, 0),
                 __FILE__, __LINE__);
}

CPowerUpTextDisplayOptions* CPowerUpTextDisplayOptions::Instance() {
    // Looked up again only when the list has changed.
    static int s_Index = -1;
    static uint32_t s_Items = uint32_t(-1);
    CGeneralObjectArray& general = CGeneralObjectArray::Instance();
    if (general.GetNumItems() != s_Items) {
        s_Items = general.GetNumItems();
        s_Index = general.Find("Power Up Text Display Options");
    }
    // A name that was not found (negative index), an index past the end, or an object of another
    // class at it all fall back to the static defaults below, which are built on first use.
    if (s_Index >= 0 && uint32_t(s_Index) < general.GetNumItems())
        if (CPowerUpTextDisplayOptions* options =
                TemplateSafeCast<CPowerUpTextDisplayOptions>(general.GetObject(uint32_t(s_Index))))
            return options;
    static CPowerUpTextDisplayOptions s_Defaults;
    return &s_Defaults;
}

// ---- The text ----------------------------------------------------------------------

uint32_t CPrintPowerUpTextAI::s_NumCreatedSoFar = 0;

DEFINE_CLASS_INFO(CPrintPowerUpTextAI, CSpriteAIBackground, 1.0f, false)
void CPrintPowerUpTextAI::AddProperties() {
}

// Each text takes the next number from the shared counter, so the first one made is 1, and Update
// can count how many were made after it.
CPrintPowerUpTextAI::CPrintPowerUpTextAI(const CJString& text) : m_Text(text), m_TimeLeft(0.0f) {
    InitProperties();
    m_Number = ++s_NumCreatedSoFar;
}

void CPrintPowerUpTextAI::SpawnPowerUpText(const CFPoint& position, const CJString& text) {
    CPlayfield* playfield = CPlayfield::Instance();
    // Without a playfield no sprite is made and the text is dropped.
    if (!playfield)
        return;
    CSprite* sprite = new CSprite;
    sprite->AttachAI(new CPrintPowerUpTextAI(text));
    sprite->SetPosition(position.x, position.y);
    // The sprite's own draw shows the first sequence's first frame under the text.
    if (DefaultSequenceList.GetNumItems())
        if (CSequence* sequence = DefaultSequenceList.GetObject(0u)) {
            sprite->SetFrameSequence(sequence);
            sprite->SetBlitType(sequence->GetBlitType());
        }
    playfield->GetFrontEffectsList()->Add(sprite);
}

void CPrintPowerUpTextAI::AttachedMessage(CSprite* sprite) {
    sprite->m_Damping = 1.0f;
    // The countdown starts at attach time, not in the constructor, from whatever display time the
    // options hold then.
    m_TimeLeft = CPowerUpTextDisplayOptions::Instance()->GetDisplayTime();
}

void CPrintPowerUpTextAI::Update(CSprite* sprite, unsigned int) {
    // Every text made after this one makes it go faster.
    const uint32_t younger = s_NumCreatedSoFar - m_Number;
    // The unsigned difference still counts the later texts after the counter wraps. With a display
    // time of 2 s, an increase of 1 and two younger texts, each call drains 3/60 s, so the text
    // lasts 40 calls instead of 120.
    m_TimeLeft -= (1.0f + float(younger) * CPowerUpTextDisplayOptions::Instance()->GetSpeedIncreasePerMultipleItems()) *
                  kStepSeconds;
    if (m_TimeLeft < 0.0f)
        sprite->MarkDead();
}

float CPrintPowerUpTextAI::GetOpacity() const {
    const CPowerUpTextDisplayOptions* options = CPowerUpTextDisplayOptions::Instance();
    // fading is the length of the fade at the end of the display. With 75 percent opaque and 2 s
    // it is 0.5 s, so 0.25 s left gives opacity 0.5, and anything above 0.5 s left clamps to 1.
    const float fading = (1.0f - options->GetRemainOpaque() / 100.0f) * options->GetDisplayTime();
    // With no fading time the quotient is infinite (or not a number at the very end): opaque.
    const float opacity = m_TimeLeft / fading;
    return opacity < 1.0f ? opacity : 1.0f;
}

CPoint CPrintPowerUpTextAI::GetTextPosition(const CPoint& at, int width, int height, const CRect& clip) const {
    const CPowerUpTextDisplayOptions* options = CPowerUpTextDisplayOptions::Instance();
    const int half = width / 2;
    int x = at.x;
    // The centre keeps half the text width plus the margin from each side: with clip left 0 and
    // width 100, x is at least 54. When the clip is narrower than the text, the right-hand clamp
    // runs last and wins.
    if (x < clip.left + half + kClipMargin)
        x = clip.left + half + kClipMargin;
    if (x > clip.right - half - kClipMargin)
        x = clip.right - half - kClipMargin;
    // The bottom of the text rises from where it started.
    int y = at.y < options->GetMaxHeightToDrawAt() ? at.y : options->GetMaxHeightToDrawAt();
    // The start is no lower than the maximum row and rises by the elapsed seconds times the speed.
    // The text height is taken off so the returned top leaves the text's bottom on that line: at.y
    // 700, limit 600, 1 s elapsed at 10 pixels per second and height 16 give 574.
    y -= int((options->GetDisplayTime() - m_TimeLeft) * options->GetSpeed()) + height;
    return CPoint(x, y);
}

void CPrintPowerUpTextAI::Draw(CSprite* sprite, CFrameInterface* surface) {
    CPowerUpTextDisplayOptions* options = CPowerUpTextDisplayOptions::Instance();
    CFont* font = options->GetFont() < FontList.GetNumItems() ? FontList.GetObject(options->GetFont()) : nullptr;
    CPlayfield* playfield = CPlayfield::Instance();
    if (!font || !playfield)
        return;
    // The shared translucent blit's opacity is changed only around this print and put back to 1
    // afterwards, so other draws through it are not faded.
    BlitTrans.SetOpacity(GetOpacity());
    const CPoint at = GetTextPosition(sprite->m_IntPosition, int(font->GetWidth(m_Text)), int(font->GetHeight()),
                                      playfield->GetClipRect());
    font->Print(surface, at.x, at.y, m_Text, kJustifyCenter, 0);
    BlitTrans.SetOpacity(1.0f);
}
