/*
 * Implements overlay sets: substitution lists that rewrite text, text and frame overlays that draw
 * themselves onto a target, and the set that runs its overlays in order. Each class's
 * AddProperties registers its fields with the property system under the names that files and the
 * editor use. ApplyToFrame builds one CDrawParams from the target, the substitutions and the set
 * itself and hands it to each overlay, so a text overlay can fall back on the set's font. The file
 * also defines the global list of sets.
 */
#include "drawing/FrameOverlayOptions.h"

#include <cstddef>

#include "drawing/BlitTypes.h"
#include "drawing/Font.h"
#include "drawing/FontList.h"
#include "drawing/FrameOverlayOptionsList.h"
#include "foundation/LevelEditorHook.h"
#include "foundation/VirtualArray.h"
#include "images/Frame.h"
#include "images/FrameList.h"
#include "objects/ArrayProperty.h"
#include "objects/PointProperty.h"
#include "objects/IntProperty.h"
#include "objects/ListProperty.h"
#include "objects/ObjectProperty.h"
#include "objects/StringProperty.h"

CFrameOverlayOptionsList FrameOverlayOptionsList;

// ---------------------------------------------------------------------------
// Substitutions

void CTextSubstitutionList::AddSubstitution(const char* token, CJString text) {
    // Every overload ends in the CJString pair form; integer values are formatted first.
    AddSubstitution(CJString(token), text);
}

void CTextSubstitutionList::AddSubstitution(const CJString* token, const CJString* text) {
    AddSubstitution(*token, *text);
}

// Pairs are appended in call order with no check for duplicates, and ApplyToString runs them in
// that order.
void CTextSubstitutionList::AddSubstitution(CJString token, CJString text) {
    CPair* pair = m_Pairs.Add();
    pair->m_Token = token;
    pair->m_Text = text;
}

void CTextSubstitutionList::AddSubstitution(const char* token, int value) {
    AddSubstitution(CJString(token), value);
}

void CTextSubstitutionList::AddSubstitution(CJString token, int value) {
    CJString text;
    // The number becomes its formatted text and is stored as an ordinary text pair.
    text.FormatNumber(value);
    AddSubstitution(token, text);
}

CJString CTextSubstitutionList::ApplyToString(const CJString& text) const {
    CJString result(text);
    // Each pair works on the result so far: pairs ("[a]", "[b]") then ("[b]", "x") turn "[a]" into
    // "x", while the reverse order leaves "[b]".
    for (uint32_t i = 0; i < m_Pairs.GetCount(); ++i)
        result.ReplaceAllStrings(m_Pairs[i].m_Token, m_Pairs[i].m_Text, 0);
    return result;
}

// Uses a one-pair list for a single replacement.
CJString ReplaceTokenInString(const CJString& text, const CJString& token, const CJString& replacement) {
    CTextSubstitutionList list;
    list.AddSubstitution(token, replacement);
    return list.ApplyToString(text);
}

// ---------------------------------------------------------------------------
// Overlays

DEFINE_CLASS_INFO(CFrameOverlayOverlay, CObject, 0.0f, true)
void CFrameOverlayOverlay::AddProperties() {}

DEFINE_CLASS_INFO(CFrameOverlayTextOverlay, CFrameOverlayOverlay, 0.0f, false)
void CFrameOverlayTextOverlay::AddProperties() {
    AddProperty2(new CJStringProperty("Text String", offsetof(CFrameOverlayTextOverlay, m_TextString),
                                      sizeof(CLocalizedStringProperty), static_cast<CLocalizedStringProperty*>(nullptr),
                                      CProperty::kEditable, "* Some cool message to put in the slideshow!", nullptr),
                 __FILE__, __LINE__);
    // Stored as an index into FontList; its default, 0, makes GetFont use the set's font.
    AddProperty2(new CListProperty("Text Font", offsetof(CFrameOverlayTextOverlay, m_TextFont), sizeof(unsigned int),
                                   nullptr, &FontList, CProperty::kEditable, nullptr, nullptr, false),
                 __FILE__, __LINE__);
    AddProperty2(new CPointPropertyTemplate<int32_t>("Text Bounds Left", offsetof(CFrameOverlayTextOverlay, m_BoundsLeft),
                                                     sizeof(CPoint), nullptr, CProperty::kEditable, 0, 0, nullptr),
                 __FILE__, __LINE__);
    GetLastProperty()->SetLegacyName("Text HotSpot Coordinates");
    // The defaults are 350 pixels of wrapping width, 2 pixels between lines and "Justify Left"
    // from JustificationList.
    AddProperty2(new CUintProperty("Text Bounds Width", offsetof(CFrameOverlayTextOverlay, m_BoundsWidth),
                                   sizeof(unsigned int), nullptr, CProperty::kEditable, 350, nullptr, 0, 0),
                 __FILE__, __LINE__);
    GetLastProperty()->SetLegacyName("Text Wrapping Width");
    AddProperty2(new CUintProperty("Pixels Between Lines", offsetof(CFrameOverlayTextOverlay, m_PixelsBetweenLines),
                                   sizeof(unsigned int), nullptr, CProperty::kEditable, 2, nullptr, 0, 0),
                 __FILE__, __LINE__);
    AddProperty2(new CListProperty("Justification", offsetof(CFrameOverlayTextOverlay, m_Justification),
                                   sizeof(unsigned int), nullptr, &JustificationList, CProperty::kEditable,
                                   "Justify Left", nullptr, false),
                 __FILE__, __LINE__);
}

CFont* CFrameOverlayTextOverlay::GetFont(const CFrameOverlayOptions* options) const {
    // An own font index other than 0 wins, so a text with font 3 uses FontList item 3 whatever the
    // set says. Without a set, item 0 of FontList is used.
    if (m_TextFont != 0)
        return FontList.GetObject(m_TextFont);
    return options ? options->GetTextFont() : FontList.GetObject(0u);
}

void CFrameOverlayTextOverlay::Draw(CDrawParams* params) const {
    CFont* font = GetFont(params->m_pOptions);
    if (!font || !params->m_pTarget)
        return;
    // The text is localized first, so tokens are replaced in the localized string.
    CJString text = m_TextString.GetLocalString();
    if (params->m_pSubstitutions)
        text = params->m_pSubstitutions->ApplyToString(text);
    if (LevelEditorIsActive()) {
        // Editor guides are a white pixel at the top-left of the bounds and a white vertical line
        // at the right edge as tall as the font. For example, bounds left (10, 20) and width 350
        // draw the line at x = 360, from y = 20 down.
        const int32_t right = m_BoundsLeft.x + int32_t(m_BoundsWidth);
        params->m_pTarget->PSet(m_BoundsLeft.x, m_BoundsLeft.y, CFrameInterface::WHITE);
        params->m_pTarget->Line(right, m_BoundsLeft.y, right,
                                m_BoundsLeft.y + font->GetHeightBetweenBottomAndTopLine(), CFrameInterface::WHITE);
    }
    // Every wrapped line is a paragraph of its own, so each is justified within the width.
    const CJString wrapped = font->InsertNewLineCharsToWrapToBuffer(text, m_BoundsWidth);
    font->PrintMultiLineWrappedWithMargins(params->m_pTarget, m_BoundsLeft.x, m_BoundsLeft.y, wrapped, m_BoundsWidth,
                                           int(m_PixelsBetweenLines), CJustification(m_Justification), 0, 0,
                                           kJustifyLeft, 0, 0);
}

DEFINE_CLASS_INFO(CFrameOverlayFrameOverlay, CFrameOverlayOverlay, 0.0f, false)
void CFrameOverlayFrameOverlay::AddProperties() {
    AddProperty2(new CListProperty("Image", offsetof(CFrameOverlayFrameOverlay, m_Image), sizeof(unsigned int), nullptr,
                                   &DefaultFrameList, CProperty::kEditable, nullptr, nullptr, false),
                 __FILE__, __LINE__);
    AddProperty2(new CPointPropertyTemplate<int32_t>("Position", offsetof(CFrameOverlayFrameOverlay, m_Position),
                                                     sizeof(CPoint), nullptr, CProperty::kEditable, 0, 0, nullptr),
                 __FILE__, __LINE__);
}

void CFrameOverlayFrameOverlay::Draw(CDrawParams* params) const {
    // An image index with no frame, or a missing target, draws nothing; the frame is drawn with
    // transparency.
    const CFrame* frame = DefaultFrameList.GetObject(m_Image);
    if (frame && params->m_pTarget)
        params->m_pTarget->Blit(frame, m_Position.x, m_Position.y, &BlitTrans);
}

// ---------------------------------------------------------------------------
// CFrameOverlayOptions

DEFINE_CLASS_INFO(CFrameOverlayOptions, CObject, 0.0f, false)
void CFrameOverlayOptions::AddProperties() {
    AddProperty2(new CListProperty("Text Font", offsetof(CFrameOverlayOptions, m_TextFont), sizeof(unsigned int),
                                   nullptr, &FontList, CProperty::kEditable, nullptr, nullptr, false),
                 __FILE__, __LINE__);
    // Stored as an index into DefaultFrameList.
    AddProperty2(new CListProperty("Frame To Preview On", offsetof(CFrameOverlayOptions, m_FrameToPreviewOn),
                                   sizeof(unsigned int), nullptr, &DefaultFrameList, CProperty::kEditable, nullptr,
                                   nullptr, false),
                 __FILE__, __LINE__);
    typedef CArrayPOD<CFrameOverlayOverlay*> COverlays;
    // The array property is described by the byte offsets of the count, capacity and item pointer
    // inside m_ListOfOverlays, each added to the member's own offset in the set.
    const unsigned overlays = offsetof(CFrameOverlayOptions, m_ListOfOverlays);
    // Items are object properties of class CFrameOverlayOverlay, so text and frame overlays alike
    // can be stored here despite the "Text Overlays" name.
    AddProperty2(new CPropertyArrayProperty("Text Overlays", unsigned(overlays + COverlays::CountOffset()),
                                            sizeof(uint32_t), nullptr,
                                            unsigned(overlays + COverlays::CapacityOffset()), sizeof(uint32_t), nullptr,
                                            unsigned(overlays + COverlays::ItemsOffset()),
                                            sizeof(CFrameOverlayOverlay**), nullptr, overlays, sizeof(COverlays),
                                            nullptr, "m_ListOfOverlays", COverlays::ContainsPOD(),
                                            new CPObjectProperty("Array Item", 0, sizeof(CFrameOverlayOverlay*),
                                                                 nullptr, CFrameOverlayOverlay::SGetClassInfo(),
                                                                 CProperty::kEditable, nullptr, nullptr),
                                            CProperty::kEditable, nullptr),
                 __FILE__, __LINE__);
}

CFont* CFrameOverlayOptions::GetTextFont() const {
    // m_TextFont is used as given, index 0 included.
    return FontList.GetObject(m_TextFont);
}

void CFrameOverlayOptions::ApplyToFrame(CFrameInterface* target, CTextSubstitutionList* substitutions) const {
    // One set of draw parameters serves every overlay, and each sees this set as m_pOptions; later
    // overlays draw over earlier ones.
    CFrameOverlayOverlay::CDrawParams params = { target, substitutions, this };
    for (uint32_t i = 0; i < m_ListOfOverlays.GetCount(); ++i)
        if (m_ListOfOverlays[i])
            m_ListOfOverlays[i]->Draw(&params);
}
