/*
 * Registers the theme classes and their editable options, and implements how a theme configures
 * new windows and creates control skins. The classic theme is a single shared instance that only
 * copies the parent's font; the alpha theme owns one CAlphaSkinData whose fonts, colours, spacing
 * and owned borders it applies to each new window. Font choices are stored as indices shifted by
 * one against FontList so that 0 means none, and getters clamp or fall back when a file holds
 * out-of-range values. Border setters take ownership and delete the border they replace.
 * CThemeSpecifier is a parentless window that selects a theme from the theme list by index or
 * name.
 */
#include "windows/SkinTheme.h"

#include <cstddef>

#include "drawing/FontList.h"
#include "images/ColorProperty.h"
#include "objects/IntProperty.h"
#include "objects/ListProperty.h"
#include "objects/ObjectProperty.h"
#include "windows/SkinBorder.h"
#include "windows/SkinThemeList.h"
#include "windows/WindowSkin.h"

namespace {

// The font choices of a theme: "none" first (an empty name), then every
// font of FontList one place further on, so that the list's own first font
// can be chosen too.
class CFontChoices : public CVirtualArray {
public:
    // Index i maps to FontList item i - 1; with three fonts, choices 1 to 3 are fonts and 0 or 4
    // give null.
    const char* GetString(uint32_t i) const override {
        return i == 0 || i > FontList.GetNumItems() ? nullptr : FontList.GetString(i - 1);
    }
    CJString GetJString(uint32_t i) const override {
        return i == 0 || i > FontList.GetNumItems() ? CJString() : FontList.GetJString(i - 1);
    }
    // A name not in FontList stays -1; a found font moves up one place to account for the "none"
    // entry.
    int Find(const char* name, uint32_t) const override { return Shift(FontList.Find(name)); }
    int Find(const CJString& name, uint32_t) const override { return Shift(FontList.Find(name)); }
    CJString GetListName() const override { return FontList.GetListName(); }
    const char* GetRootFolderPath() const override { return FontList.GetRootFolderPath(); }
    // One more than FontList, for the leading "none" entry.
    uint32_t GetNumItems() const override { return FontList.GetNumItems() + 1; }

private:
    static int Shift(int found) { return found < 0 ? -1 : found + 1; }
};

// A single shared list object, built on first use, backs every font property.
CFontChoices& FontChoices() {
    static CFontChoices s_Choices;
    return s_Choices;
}

void AddFontProperty(CClassInfo* info, const char* name, unsigned offset) {
    // The stored value is a choice index into FontChoices, decoded by FontAt, not a FontList
    // index.
    info->AddProperty2(new CListProperty(name, offset, sizeof(unsigned int), nullptr, &FontChoices(),
                                         CProperty::kEditable, nullptr, nullptr, false),
                       __FILE__, __LINE__);
}

void AddColorProperty(CClassInfo* info, const char* name, unsigned offset, uint32_t red, uint32_t green,
                      uint32_t blue, uint32_t alpha) {
    // Same narrowing and alpha handling as the border file's colour helper; components above 255
    // keep only their low byte.
    CColorProperty* property = new CColorProperty(name, offset, sizeof(CColor), nullptr, CProperty::kEditable,
                                                  (unsigned char)red, (unsigned char)green, (unsigned char)blue,
                                                  (unsigned char)alpha, nullptr);
    property->SetIncludeAlpha(true);
    info->AddProperty2(property, __FILE__, __LINE__);
}

void AddIntProperty(CClassInfo* info, const char* name, const char* units, unsigned offset, int value, int minimum = 0,
                    int maximum = 0) {
    info->AddProperty2(new CIntProperty(name, units, offset, sizeof(int), nullptr, CProperty::kEditable, value, nullptr,
                                        minimum, maximum),
                       __FILE__, __LINE__);
}

// An owned border; the required ones default to a new border of their class.
void AddBorderProperty(CClassInfo* info, const char* name, unsigned offset, CClassInfo* defaultClass) {
    // The property accepts any CSkinBorder class; a null default class leaves the border optional
    // and empty.
    info->AddProperty2(new CPObjectProperty(name, offset, sizeof(CSkinBorder*), nullptr, CSkinBorder::SGetClassInfo(),
                                            CProperty::kEditable, defaultClass, nullptr),
                       __FILE__, __LINE__);
}

// Clamps to the inclusive range kSmallestSpacing to kLargestSpacing.
int ClampToSpacing(int pixels) {
    if (pixels < CAlphaSkinData::kSmallestSpacing)
        return CAlphaSkinData::kSmallestSpacing;
    if (pixels > CAlphaSkinData::kLargestSpacing)
        return CAlphaSkinData::kLargestSpacing;
    return pixels;
}

void Replace(CSkinBorder** slot, CSkinBorder* border) {
    // Installing the border already held must not delete it, or the slot would point at freed
    // memory.
    if (*slot == border)
        return;
    // The slot owns its border, so the old one is deleted before the new one, which may be null,
    // is stored.
    delete *slot;
    *slot = border;
}

} // namespace

// ---- CSkinTheme ------------------------------------------------------------------------

DEFINE_CLASS_INFO(CSkinTheme, CObject, 1.0f, true)
void CSkinTheme::AddProperties() {
}

CFrame* CSkinTheme::GetBackgroundFrame(CJWindow* /*window*/) {
    // The base theme has no background frame.
    return nullptr;
}

// ---- CJWindowClassicTheme --------------------------------------------------------------

DEFINE_CLASS_INFO(CJWindowClassicTheme, CSkinTheme, 1.0f, false)
void CJWindowClassicTheme::AddProperties() {
}

CJWindowClassicTheme* CJWindowClassicTheme::Instance() {
    // Built on first call and shared; callers must not delete it.
    static CJWindowClassicTheme s_Instance;
    return &s_Instance;
}

void CJWindowClassicTheme::InitializeNewWindow(CJWindow* window, const CJWindow* parent) {
    // A window without a parent keeps its own font.
    if (parent)
        window->SetFont(parent->GetFont());
}

CButtonSkin* CJWindowClassicTheme::CreateButtonSkin(CJButton* button) {
    return new CJWindowClassicButtonSkin(button, this);
}

CStaticTextSkin* CJWindowClassicTheme::CreateStaticTextSkin(CJStatic* text) {
    return new CJWindowClassicStaticSkin(text, this);
}

CFrameWindowSkin* CJWindowClassicTheme::CreateFrameWindowSkin(CJFrameWindow* window) {
    return new CJWindowClassicFrameWindowSkin(window, this);
}

// ---- CAlphaSkinData --------------------------------------------------------------------

DEFINE_CLASS_INFO(CAlphaSkinData, CObject, 1.0f, false)
void CAlphaSkinData::AddProperties() {
    typedef CAlphaSkinData C;
    CClassInfo* info = SGetClassInfo();
    AddFontProperty(info, "General Font", offsetof(C, m_GeneralFont));
    // These defaults must match the values set in the constructor's initialiser list.
    AddColorProperty(info, "Shortcut Key Highlight Color", offsetof(C, m_ShortcutKeyHighlightColor), 63, 154, 255, 255);
    AddColorProperty(info, "Background Color", offsetof(C, m_BackgroundColor), 0, 0, 0, 255);
    AddColorProperty(info, "Select Color", offsetof(C, m_SelectColor), 101, 91, 85, 255);
    AddFontProperty(info, "Static Text Control", offsetof(C, m_StaticTextControlFont));
    AddFontProperty(info, "Window/Window Heading Font", offsetof(C, m_WindowHeadingFont));
    AddIntProperty(info, "Window/Window Heading Offset", nullptr, offsetof(C, m_WindowHeadingOffset), 0);
    // The default is the computed marker, not a pixel count; see
    // GetWindowContentsOffsetWhenTitlePresent.
    AddIntProperty(info, "Window/Window Contents Offset When Title Present", "Pixels",
                   offsetof(C, m_ContentsOffsetWhenTitlePresent), kComputedContentsOffset);
    // The limits register the same range that GetSpaceBetweenControls and GetMargin clamp to when
    // reading.
    AddIntProperty(info, "Window/Space Between Controls", "Pixels", offsetof(C, m_SpaceBetweenControls), 8,
                   kSmallestSpacing, kLargestSpacing);
    AddIntProperty(info, "Window/Margin", "Pixels", offsetof(C, m_Margin), 8, kSmallestSpacing, kLargestSpacing);
    AddBorderProperty(info, "Window/Window Border", offsetof(C, m_pWindowBorder), CAlphaSkinBorder::SGetClassInfo());
    AddBorderProperty(info, "ListBox/ListBox Border", offsetof(C, m_pListBoxBorder),
                      CClassicSkinBorder::SGetClassInfo());
    AddBorderProperty(info, "Button/Button Border", offsetof(C, m_pButtonBorder), CClassicSkinBorder::SGetClassInfo());
    // The pressed and hover borders have no default class and stay null until a file or setter
    // provides one.
    AddBorderProperty(info, "Button/Pressed Button Border", offsetof(C, m_pPressedButtonBorder), nullptr);
    AddBorderProperty(info, "Button/Hover Button Border", offsetof(C, m_pHoverButtonBorder), nullptr);
    AddIntProperty(info, "Button/Space Around Text", "Dialog Pixels", offsetof(C, m_ButtonSpaceAroundText), 2);
    AddProperty2(new CBoolProperty("Button/Apply Button Text Offset When Pressed",
                                   offsetof(C, m_ApplyButtonTextOffsetWhenPressed), sizeof(bool), nullptr,
                                   CProperty::kEditable, true, nullptr),
                 __FILE__, __LINE__);
}

CAlphaSkinData::CAlphaSkinData()
    : m_GeneralFont(0), m_ShortcutKeyHighlightColor(63, 154, 255, 255), m_BackgroundColor(0, 0, 0, 255),
      m_SelectColor(101, 91, 85, 255), m_StaticTextControlFont(0), m_WindowHeadingFont(0), m_WindowHeadingOffset(0),
      m_ContentsOffsetWhenTitlePresent(kComputedContentsOffset), m_SpaceBetweenControls(8), m_Margin(8),
      m_pWindowBorder(nullptr), m_pListBoxBorder(nullptr), m_pButtonBorder(nullptr), m_pPressedButtonBorder(nullptr),
      m_pHoverButtonBorder(nullptr), m_ButtonSpaceAroundText(2), m_ApplyButtonTextOffsetWhenPressed(true) {
    // The three required borders are allocated only after InitProperties, so they are non-null
    // after construction; the pressed and hover borders remain null.
    InitProperties();
    // The owned borders start empty; the required ones get their default class.
    m_pWindowBorder = new CAlphaSkinBorder;
    m_pListBoxBorder = new CClassicSkinBorder;
    m_pButtonBorder = new CClassicSkinBorder;
}

CFont* CAlphaSkinData::FontAt(unsigned int choice) {
    // Mirrors CFontChoices: 0 or a value past FontList means no font, and choice n is FontList
    // item n - 1.
    if (choice == 0 || choice > FontList.GetNumItems())
        return nullptr;
    return FontList.GetObject(choice - 1);
}

CFont* CAlphaSkinData::GetGeneralFont() const {
    CFont* font = FontAt(m_GeneralFont);
    // With no chosen font the global system font is used.
    return font ? font : CJWindow::pGlobalSystemFont;
}

CFont* CAlphaSkinData::GetStaticTextControlFont() const {
    CFont* font = FontAt(m_StaticTextControlFont);
    // Falls back through the general font, and so finally to the system font.
    return font ? font : GetGeneralFont();
}

CFont* CAlphaSkinData::GetWindowHeadingFont() const {
    CFont* font = FontAt(m_WindowHeadingFont);
    return font ? font : GetGeneralFont();
}

int CAlphaSkinData::GetWindowHeadingOffset() const {
    // Clamps to plus or minus kLargestOffset; for example an offset of -100000 becomes
    // -kLargestOffset.
    if (m_WindowHeadingOffset < -kLargestOffset)
        return -kLargestOffset;
    return m_WindowHeadingOffset > kLargestOffset ? kLargestOffset : m_WindowHeadingOffset;
}

// A file's offset is used as the top of the client area: anything below zero
// is taken as "computed", anything beyond the largest as the largest.
int CAlphaSkinData::GetWindowContentsOffsetWhenTitlePresent() const {
    if (m_ContentsOffsetWhenTitlePresent < 0)
        return kComputedContentsOffset;
    // Only values above kLargestOffset are clamped; zero is kept as a real offset.
    return m_ContentsOffsetWhenTitlePresent > kLargestOffset ? kLargestOffset : m_ContentsOffsetWhenTitlePresent;
}

int CAlphaSkinData::GetSpaceBetweenControls() const {
    return ClampToSpacing(m_SpaceBetweenControls);
}

int CAlphaSkinData::GetMargin() const {
    return ClampToSpacing(m_Margin);
}

void CAlphaSkinData::SetWindowBorder(CSkinBorder* border) {
    // Ownership of the border passes to the options, and the previous border is deleted.
    Replace(&m_pWindowBorder, border);
}

void CAlphaSkinData::SetButtonBorder(CSkinBorder* border) {
    Replace(&m_pButtonBorder, border);
}

void CAlphaSkinData::SetPressedButtonBorder(CSkinBorder* border) {
    Replace(&m_pPressedButtonBorder, border);
}

void CAlphaSkinData::SetHoverButtonBorder(CSkinBorder* border) {
    Replace(&m_pHoverButtonBorder, border);
}

// ---- CJWindowAlphaTheme ----------------------------------------------------------------

DEFINE_CLASS_INFO(CJWindowAlphaTheme, CSkinTheme, 1.0f, false)
void CJWindowAlphaTheme::AddProperties() {
    // The options object is owned by the theme and defaults to a new CAlphaSkinData.
    CPObjectProperty* options = new CPObjectProperty("Options", offsetof(CJWindowAlphaTheme, m_pOptions),
                                                     sizeof(CAlphaSkinData*), nullptr, CAlphaSkinData::SGetClassInfo(),
                                                     CProperty::kEditable, CAlphaSkinData::SGetClassInfo(), nullptr);
    // Delete is hidden so the theme keeps its options from the editor.
    options->ShowDelete(false);
    AddProperty2(options, __FILE__, __LINE__);
}

CJWindowAlphaTheme::CJWindowAlphaTheme() : m_pOptions(nullptr) {
    InitProperties();
    // Allocated after InitProperties, so a newly built theme always has its own options.
    m_pOptions = new CAlphaSkinData;
}

CAlphaSkinData* CJWindowAlphaTheme::GetOptions() const {
    if (m_pOptions)
        return m_pOptions;
    // With no options, a shared default set is used, so callers never receive null.
    static CAlphaSkinData s_Defaults;
    return &s_Defaults;
}

// The parent is ignored; every setting comes from the options.
void CJWindowAlphaTheme::InitializeNewWindow(CJWindow* window, const CJWindow* /*parent*/) {
    const CAlphaSkinData* options = GetOptions();
    window->SetFont(options->GetGeneralFont());
    window->SetHighlightColor(options->GetShortcutKeyHighlightColor());
    window->SetBackgroundColor(options->GetBackgroundColor());
    const CColor& select = options->GetSelectColor();
    // Only red, green and blue are passed on, so the select colour's alpha does not reach the
    // window.
    window->SetSelectColor(select.GetRed(), select.GetGreen(), select.GetBlue());
    window->SetSpacing(options->GetSpaceBetweenControls());
    window->SetMargin(options->GetMargin());
}

CFrame* CJWindowAlphaTheme::GetBackgroundFrame(CJWindow* /*window*/) {
    const CSkinBorder* border = GetOptions()->GetWindowBorder();
    // A window border with texture choice 0, or one past the list, gives no background frame.
    return border ? border->GetBackgroundTexture() : nullptr;
}

CButtonSkin* CJWindowAlphaTheme::CreateButtonSkin(CJButton* button) {
    return new CJWindowAlphaButtonSkin(button, this);
}

CStaticTextSkin* CJWindowAlphaTheme::CreateStaticTextSkin(CJStatic* text) {
    return new CJWindowAlphaStaticTextSkin(text, this);
}

CFrameWindowSkin* CJWindowAlphaTheme::CreateFrameWindowSkin(CJFrameWindow* window) {
    return new CJWindowAlphaFrameWindowSkin(window, this);
}

// ---- CThemeSpecifier -------------------------------------------------------------------

CThemeSpecifier::CThemeSpecifier(unsigned int index) : CJWindow(static_cast<const CJWindow*>(nullptr)) {
    // The theme is taken from the shared theme list at the given index.
    SetSkinTheme(CSkinThemeList::Instance().GetObject(index));
}

CThemeSpecifier::CThemeSpecifier(const char* name) : CJWindow(static_cast<const CJWindow*>(nullptr)) {
    CSkinThemeList& list = CSkinThemeList::Instance();
    // FindNoFail's result is converted to unsigned and used directly as the list index.
    SetSkinTheme(list.GetObject(unsigned(list.FindNoFail(name))));
}
