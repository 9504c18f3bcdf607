/*
 * Registers the editable properties of the three border record classes and supplies the helpers
 * they share. Frame choices are stored as unsigned indices into DefaultFrameList and resolved
 * through GetSkinFrame, which treats 0 and indices past the list as no frame. The background
 * texture list is narrowed by one shared filter that admits only non-run-length frames whose width
 * and height equal one shifted left by the frame's stored shifts. Each class's AddProperties
 * registers properties by field offset with the same defaults its constructor sets, and each
 * constructor sets its fields before calling InitProperties.
 */
#include "windows/SkinBorder.h"

#include <cstddef>

#include "images/ColorProperty.h"
#include "images/Frame.h"
#include "images/FrameList.h"
#include "objects/IntProperty.h"
#include "objects/ListProperty.h"

namespace {

// The property stores an unsigned index into DefaultFrameList at the field's offset; a filter,
// when given, limits the choices the editor offers.
void AddFrameProperty(CClassInfo* info, const char* name, unsigned offset, const CListFilter* filter = nullptr) {
    CListProperty* property = new CListProperty(name, offset, sizeof(unsigned int), nullptr, &DefaultFrameList,
                                                CProperty::kEditable, nullptr, nullptr, false);
    if (filter)
        property->SetListFilter(filter);
    info->AddProperty2(property, __FILE__, __LINE__);
}

// Components are narrowed to unsigned char, so values above 255 keep only their low byte; alpha is
// included in the editor.
void AddColorProperty(CClassInfo* info, const char* name, unsigned offset, uint32_t red, uint32_t green,
                      uint32_t blue, uint32_t alpha) {
    CColorProperty* property = new CColorProperty(name, offset, sizeof(CColor), nullptr, CProperty::kEditable,
                                                  (unsigned char)red, (unsigned char)green, (unsigned char)blue,
                                                  (unsigned char)alpha, nullptr);
    property->SetIncludeAlpha(true);
    info->AddProperty2(property, __FILE__, __LINE__);
}

void AddPixelsProperty(CClassInfo* info, const char* name, unsigned offset) {
    // Integer fields start at 0 with a unit label of "Pixels"; drawing code clamps them through
    // ClampBorderPixels when reading.
    info->AddProperty2(new CIntProperty(name, "Pixels", offset, sizeof(int), nullptr, CProperty::kEditable, 0, nullptr,
                                        0, 0),
                       __FILE__, __LINE__);
}

} // namespace

// ---- The power-of-two filter --------------------------------------------------------

bool CFilterFrameListToOnlyPowerOfTwo::IsPowerOfTwoFrame(const CFrame* frame) {
    // Run-length frames are refused whatever their size.
    if (!frame || (frame->GetFlags() & kFrameRLEMask))
        return false;
    const uint32_t shiftX = frame->GetShiftX(), shiftY = frame->GetShiftY();
    // Shifting a 32-bit value by 32 or more is undefined, so such shifts are rejected before the
    // comparison.
    if (shiftX >= 32 || shiftY >= 32)
        return false;
    // Both sides must match their shifts exactly; for example a 64 by 32 frame with shifts 6 and 5
    // passes, while a 48-wide frame never does.
    return frame->GetWidth() == (1u << shiftX) && frame->GetHeight() == (1u << shiftY);
}

bool CFilterFrameListToOnlyPowerOfTwo::ShouldItemBeIncluded(CVirtualArray* list, unsigned int index) const {
    // The list passed in is the one checked, not the list stored in the filter; an index past its
    // end is excluded.
    if (!list || index >= list->GetNumItems())
        return false;
    // An item that does not cast to a frame arrives as null and is excluded by IsPowerOfTwoFrame.
    return IsPowerOfTwoFrame(TemplateSafeCast<CFrame>(list->GetCObject(index)));
}

CFrame* GetSkinFrame(unsigned int index) {
    // Index 0 means no frame, so the first item of the list can never be returned.
    if (index == 0 || index >= DefaultFrameList.GetNumItems())
        return nullptr;
    return DefaultFrameList.GetObject(index);
}

// ---- CSkinBorder ---------------------------------------------------------------------

const CFilterFrameListToOnlyPowerOfTwo& CSkinBorder::GetPowerOfTwoFilter() {
    // A function-local static is built on first use and shared by every border's background
    // texture property.
    static CFilterFrameListToOnlyPowerOfTwo s_Filter(&DefaultFrameList);
    return s_Filter;
}

DEFINE_CLASS_INFO(CSkinBorder, CObject, 1.0f, false)
void CSkinBorder::AddProperties() {
    typedef CSkinBorder C;
    CClassInfo* info = SGetClassInfo();
    // The offset is taken within CSkinBorder, so the property works for the derived classes too.
    AddFrameProperty(info, "Texture/Background Texture", offsetof(C, m_BackgroundTexture), &GetPowerOfTwoFilter());
    // These defaults (white at alpha 24) must stay in step with the constructor's initial value.
    AddColorProperty(info, "Background Color", offsetof(C, m_BackgroundColor), 255, 255, 255, 24);
}

CSkinBorder::CSkinBorder() : m_BackgroundTexture(0), m_BackgroundColor(255, 255, 255, 24) {
    // The fields are initialised first so that InitProperties starts from the same values
    // AddProperties registers as defaults.
    InitProperties();
}

// ---- CClassicSkinBorder --------------------------------------------------------------

DEFINE_CLASS_INFO(CClassicSkinBorder, CSkinBorder, 1.0f, false)
void CClassicSkinBorder::AddProperties() {
    typedef CClassicSkinBorder C;
    CClassInfo* info = SGetClassInfo();
    // The margin is stored as entered; GetTextureMargin clamps it to plus or minus
    // kMaxBorderPixels.
    AddPixelsProperty(info, "Texture Margin", offsetof(C, m_TextureMargin));
    AddColorProperty(info, "Top Outer Color", offsetof(C, m_TopOuterColor), 255, 255, 255, 24);
    AddColorProperty(info, "Top Inner Color", offsetof(C, m_TopInnerColor), 255, 255, 255, 24);
    // The bottom and right bevel colours default to black at alpha 128, the top and left ones to
    // white at alpha 24, matching the constructor.
    AddColorProperty(info, "Bottom Inner Color", offsetof(C, m_BottomInnerColor), 0, 0, 0, 128);
    AddColorProperty(info, "Bottom Outer Color", offsetof(C, m_BottomOuterColor), 0, 0, 0, 128);
}

CClassicSkinBorder::CClassicSkinBorder()
    : m_TextureMargin(0), m_TopOuterColor(255, 255, 255, 24), m_TopInnerColor(255, 255, 255, 24),
      m_BottomInnerColor(0, 0, 0, 128), m_BottomOuterColor(0, 0, 0, 128) {
    InitProperties();
}

// All four colours are replaced together; no property callbacks run.
void CClassicSkinBorder::SetBevelColors(const CColor& topOuter, const CColor& topInner, const CColor& bottomInner,
                                        const CColor& bottomOuter) {
    m_TopOuterColor = topOuter;
    m_TopInnerColor = topInner;
    m_BottomInnerColor = bottomInner;
    m_BottomOuterColor = bottomOuter;
}

// ---- CAlphaSkinBorder ----------------------------------------------------------------

DEFINE_CLASS_INFO(CAlphaSkinBorder, CSkinBorder, 1.0f, false)
void CAlphaSkinBorder::AddProperties() {
    typedef CAlphaSkinBorder C;
    CClassInfo* info = SGetClassInfo();
    // The order of these names must follow CCorner, because element i is registered at
    // m_CornerAlpha plus i entries.
    static const char* const kCorners[4] = { "Texture/Top Left Alpha", "Texture/Top Right Alpha",
                                             "Texture/Bottom Left Alpha", "Texture/Bottom Right Alpha" };
    // This order follows CSide (left, top, right, bottom), not the corner order, because element i
    // maps to m_SideOffset[i].
    static const char* const kSides[4] = { "Texture/Left Side Offset", "Texture/Top Side Offset",
                                           "Texture/Right Side Offset", "Texture/Bottom Side Offset" };
    // The array is sized by kNumHighlights, so the names must list the highlight pieces in
    // CHighlight order.
    static const char* const kHighlights[kNumHighlights] = {
        "Frame/Top Left Highlight", "Frame/Top Center Highlight", "Frame/Top Right Highlight",
        "Frame/Center Left Highlight", "Frame/Center Right Highlight", "Frame/Bottom Left Highlight",
        "Frame/Bottom Center Highlight", "Frame/Bottom Right Highlight" };
    static const char* const kDecals[kNumDecals] = { "Decals/Top Center Decal", "Decals/Bottom Center Decal",
                                                     "Decals/Left Center Decal", "Decals/Right Center Decal" };
    // Each element's offset is the array's offset plus its index times the element size, giving
    // one property per array slot.
    for (unsigned i = 0; i < 4; ++i)
        AddFrameProperty(info, kCorners[i], unsigned(offsetof(C, m_CornerAlpha) + i * sizeof(unsigned int)));
    for (unsigned i = 0; i < 4; ++i)
        AddPixelsProperty(info, kSides[i], unsigned(offsetof(C, m_SideOffset) + i * sizeof(int)));
    for (unsigned i = 0; i < kNumHighlights; ++i)
        AddFrameProperty(info, kHighlights[i], unsigned(offsetof(C, m_Highlight) + i * sizeof(unsigned int)));
    AddProperty2(new CBoolProperty("Frame/Overlap Corners", offsetof(C, m_OverlapCorners), sizeof(bool), nullptr,
                                   CProperty::kEditable, false, nullptr),
                 __FILE__, __LINE__);
    AddProperty2(new CIntProperty("Frame/Top Overlap Ammount", offsetof(C, m_TopOverlapAmmount), sizeof(int), nullptr,
                                  CProperty::kEditable, 0, nullptr, 0, 0),
                 __FILE__, __LINE__);
    AddFrameProperty(info, "Frame/Special Top Right Highlight", offsetof(C, m_SpecialTopRightHighlight));
    for (unsigned i = 0; i < kNumDecals; ++i) {
        // The decal names follow CDecal order for the same offset reason.
        AddFrameProperty(info, kDecals[i], unsigned(offsetof(C, m_Decal) + i * sizeof(unsigned int)));
        // GetLastProperty is the decal just added, so only the top centre decal also answers to
        // the old name "Title Plate".
        if (i == kTopCenterDecal)
            GetLastProperty()->SetLegacyName("Title Plate");
    }
}

CAlphaSkinBorder::CAlphaSkinBorder()
    : m_CornerAlpha{}, m_SideOffset{}, m_Highlight{}, m_OverlapCorners(false), m_TopOverlapAmmount(0),
      m_SpecialTopRightHighlight(0), m_Decal{} {
    InitProperties();
}

bool CAlphaSkinBorder::HasAnyCornerAlpha() const {
    // The loop covers kTopLeft through kBottomRight, all four corners; a choice of 0 or past the
    // list counts as no alpha.
    for (uint32_t corner = kTopLeft; corner <= kBottomRight; ++corner)
        if (GetCornerAlpha(CCorner(corner)))
            return true;
    return false;
}
