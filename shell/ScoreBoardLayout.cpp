/*
 * Registers the stored properties and defaults of the screen layout objects: the scoreboard's
 * labels, positions, fonts, change effect and flash time, plus a position and size for each of two
 * boxes. Every Instance accessor goes through CUILayout::Instance, which looks up the general
 * object "UI Layout" by name once, keeps its index, and creates any embedded layout the file left
 * out. The font and effect getters turn stored list indexes into the objects they name.
 */
#include "shell/ScoreBoardLayout.h"

#include <cstddef>

#include "drawing/Font.h"
#include "drawing/FontList.h"
#include "foundation/Platform.h"
#include "framework/Sequence.h"
#include "objects/FloatProperty.h"
#include "objects/GeneralObjectArray.h"
#include "objects/ListProperty.h"
#include "objects/ObjectProperty.h"
#include "objects/PointProperty.h"
#include "objects/StringProperty.h"

namespace {

// The found index is kept until ForgetLookUp, and a kept index is used as is, so the general
// objects must not be reordered without calling ForgetLookUp.
const int kNotLookedUp = -1;
int s_UILayoutIndex = kNotLookedUp;

typedef CScoreBoardLayout C;

// The size and the typed null pointer are those of CLocalizedStringProperty, so the property is
// registered for that field type and not for a plain CJString.
void AddText(const char* name, unsigned offset, const char* defaultText) {
    C::AddProperty2(new CJStringProperty(name, offset, sizeof(CLocalizedStringProperty),
                                         static_cast<CLocalizedStringProperty*>(nullptr), CProperty::kEditable,
                                         defaultText, nullptr),
                    __FILE__, __LINE__);
}

// Templated on the class so that AddProperty2 registers on the class being described (C, A or D).
template <class T>
void AddPoint(const char* name, unsigned offset, int32_t x, int32_t y) {
    T::AddProperty2(new CPointProperty(name, offset, sizeof(CPoint), nullptr, CProperty::kEditable, x, y, nullptr),
                    __FILE__, __LINE__);
}

// The stored value is an unsigned index into the given list, whose items the editor offers.
void AddListIndex(const char* name, unsigned offset, CVirtualArray* list) {
    C::AddProperty2(new CListProperty(name, offset, sizeof(unsigned int), nullptr, list, CProperty::kEditable,
                                      nullptr, nullptr, false),
                    __FILE__, __LINE__);
}

// Returns null only when FontList is empty; otherwise the stored index is passed straight to
// GetObject, unlike GetNumberChangedEffect, which compares it with the count.
CFont* FontAt(unsigned int index) {
    return FontList.GetNumItems() ? FontList.GetObject(index) : nullptr;
}

// Registers on CUILayout an owned pointer property whose class info is T's in both places.
template <class T>
void AddOwned(const char* name, unsigned offset) {
    CUILayout::AddProperty2(new CPObjectProperty(name, offset, sizeof(T*), nullptr, T::SGetClassInfo(),
                                                 CProperty::kEditable, T::SGetClassInfo(), nullptr),
                            __FILE__, __LINE__);
}

} // namespace

// ---------------------------------------------------------------------------
// CScoreBoardLayout

DEFINE_CLASS_INFO(CScoreBoardLayout, CObject, 0.0f, false)
void CScoreBoardLayout::AddProperties() {
    // The defaults share the x value 780 and put each number 10 pixels below its label, for
    // example Time at 191 and 201, and Score at 230 and 240.
    AddText("Time Label", offsetof(C, m_TimeLabel), "Time");
    AddPoint<C>("Time Label Position", offsetof(C, m_TimeLabelPosition), 780, 191);
    AddPoint<C>("Time Position", offsetof(C, m_TimePosition), 780, 201);
    AddText("Score Label", offsetof(C, m_ScoreLabel), "Score");
    AddPoint<C>("Score Label Position", offsetof(C, m_ScoreLabelPosition), 780, 230);
    AddPoint<C>("Score Position", offsetof(C, m_ScorePosition), 780, 240);
    AddText("Speed Label", offsetof(C, m_SpeedLabel), "Speed");
    AddPoint<C>("Speed Label Position", offsetof(C, m_SpeedLabelPosition), 780, 270);
    AddPoint<C>("Speed Position", offsetof(C, m_SpeedPosition), 780, 280);
    AddText("Balls Label", offsetof(C, m_BallsLabel), "Spare Orbs");
    AddPoint<C>("Balls Label Position", offsetof(C, m_BallsLabelPosition), 780, 309);
    AddPoint<C>("Balls Position", offsetof(C, m_BallsPosition), 780, 319);
    AddText("Coins Label", offsetof(C, m_CoinsLabel), "Rings");
    AddPoint<C>("Coins Label Position", offsetof(C, m_CoinsLabelPosition), 780, 348);
    AddPoint<C>("Coins Position", offsetof(C, m_CoinsPosition), 780, 358);
    // This label defaults to empty, unlike the others.
    AddText("Coins On Level Label", offsetof(C, m_CoinsOnLevelLabel), "");
    // The stored name lacks a space; files written with it must keep reading.
    AddPoint<C>("Coins OnLevel Label Position", offsetof(C, m_CoinsOnLevelLabelPosition), 680, 348);
    AddText("Coins On Level Format", offsetof(C, m_CoinsOnLevelFormat), "%d[PickedUpCount]/5");
    AddPoint<C>("Coins On Level Position", offsetof(C, m_CoinsOnLevelPosition), 680, 358);
    AddPoint<C>("Round Name Print Position", offsetof(C, m_RoundNamePrintPosition), 664, 380);
    AddPoint<C>("Round Name Box Position", offsetof(C, m_RoundNameBoxPosition), 661, 360);
    // With the box at 661,360 and size 119x60, the default box spans x 661 to 780 and y 360 to
    // 420, so its right edge meets the 780 column.
    AddPoint<C>("Round Name Box Size", offsetof(C, m_RoundNameBoxSize), 119, 60);
    AddListIndex("Numbers Font", offsetof(C, m_NumbersFont), &FontList);
    AddListIndex("Label Font", offsetof(C, m_LabelFont), &FontList);
    AddListIndex("Highlighted Numbers Font", offsetof(C, m_HighlightedNumbersFont), &FontList);
    AddListIndex("Level Name Font", offsetof(C, m_LevelNameFont), &FontList);
    // This index points into DefaultSequenceList, not FontList.
    AddListIndex("Number Changed Effect", offsetof(C, m_NumberChangedEffect), &DefaultSequenceList);
    // Defaults to 2.5 seconds, limited to 0 through 60 with a step of 0.1.
    AddProperty2(new CTemplateValueProperty<float>("Numbers Flash Duration", "Seconds",
                                                   offsetof(C, m_NumbersFlashDuration), sizeof(float), nullptr,
                                                   CProperty::kEditable, 2.5f, nullptr, 0.0f, 60.0f, 0.1f),
                 __FILE__, __LINE__);
    AddPoint<C>("Changed Effect Offset", offsetof(C, m_ChangedEffectOffset), -15, 8);
}

// The dereference relies on CUILayout::Instance having just made m_pScoreBoard non-null.
CScoreBoardLayout& CScoreBoardLayout::Instance() {
    return *CUILayout::Instance().m_pScoreBoard;
}

CFont* CScoreBoardLayout::GetNumbersFont() const            { return FontAt(m_NumbersFont); }
CFont* CScoreBoardLayout::GetLabelFont() const              { return FontAt(m_LabelFont); }
CFont* CScoreBoardLayout::GetHighlightedNumbersFont() const { return FontAt(m_HighlightedNumbersFont); }
CFont* CScoreBoardLayout::GetLevelNameFont() const          { return FontAt(m_LevelNameFont); }

// An index at or past the end of the list yields null, meaning no effect.
CSequence* CScoreBoardLayout::GetNumberChangedEffect() const {
    return m_NumberChangedEffect < DefaultSequenceList.GetNumItems()
               ? DefaultSequenceList.GetObject(m_NumberChangedEffect) : nullptr;
}

// ---------------------------------------------------------------------------
// The box and the board

DEFINE_CLASS_INFO(CScoreBoardAdvertisementLayout, CObject, 0.0f, false)
void CScoreBoardAdvertisementLayout::AddProperties() {
    typedef CScoreBoardAdvertisementLayout A;
    // By default the box spans x 649 to 793 and y 16 to 162.
    AddPoint<A>("Position", offsetof(A, m_Position), 649, 16);
    AddPoint<A>("Size", offsetof(A, m_Size), 144, 146);
}

CScoreBoardAdvertisementLayout& CScoreBoardAdvertisementLayout::Instance() {
    return *CUILayout::Instance().m_pAdvertisement;
}

DEFINE_CLASS_INFO(CDavUVidozaLayout, CObject, 0.0f, false)
void CDavUVidozaLayout::AddProperties() {
    typedef CDavUVidozaLayout D;
    // By default the box spans x 648 to 791 and y 418 to 584.
    AddPoint<D>("Position", offsetof(D, m_Position), 648, 418);
    AddPoint<D>("Size", offsetof(D, m_Size), 143, 166);
}

CDavUVidozaLayout& CDavUVidozaLayout::Instance() {
    return *CUILayout::Instance().m_pDavUVidoza;
}

// ---------------------------------------------------------------------------
// CUILayout

DEFINE_CLASS_INFO(CUILayout, CObject, 0.0f, false)
void CUILayout::AddProperties() {
    // These stored names, such as "Dav-U-Vidoza", are the keys read from the file.
    AddOwned<CScoreBoardLayout>("ScoreBoard Layout", offsetof(CUILayout, m_pScoreBoard));
    AddOwned<CScoreBoardAdvertisementLayout>("Advertisement Layout", offsetof(CUILayout, m_pAdvertisement));
    AddOwned<CDavUVidozaLayout>("Dav-U-Vidoza", offsetof(CUILayout, m_pDavUVidoza));
}

// The lookup runs only while the index is unset. A found item that is not a CUILayout fails the
// cast and raises FatalError. The missing embedded layouts are then created with their defaults.
CUILayout& CUILayout::Instance() {
    CGeneralObjectArray& general = CGeneralObjectArray::Instance();
    if (s_UILayoutIndex == kNotLookedUp)
        s_UILayoutIndex = general.FindNoFail("UI Layout");
    CUILayout* layout = TemplateSafeCast<CUILayout>(general.GetObject(uint32_t(s_UILayoutIndex)));
    if (!layout)
        FatalError("Fatal Not Found Error", "The general object \"UI Layout\" is not a UI layout.");
    // A file may leave an embedded layout out, or name no class for it.
    if (!layout->m_pScoreBoard)
        layout->m_pScoreBoard = new CScoreBoardLayout;
    if (!layout->m_pAdvertisement)
        layout->m_pAdvertisement = new CScoreBoardAdvertisementLayout;
    if (!layout->m_pDavUVidoza)
        layout->m_pDavUVidoza = new CDavUVidozaLayout;
    return *layout;
}

// Takes effect on the next Instance call, which looks the item up by name again.
void CUILayout::ForgetLookUp() {
    s_UILayoutIndex = kNotLookedUp;
}
