/*
 * Tutorial pages are reflected objects held in the tutorial list. Display checks and updates the
 * current player's history, remembers the index, then hands the page to DisplayX, which builds a
 * window under the options' skin theme and opens it in the game's root window or else on the
 * active screen. Each player's history is a dynamic object property attached to that player, and
 * one is created empty on first lookup. The display options are the general object of that name,
 * found again only when the general list's count changes, with a static default object as the
 * fallback.
 */
#include "shell/Tutorial.h"

#include <cstddef>

#include "framework/Keyboard.h"
#include "framework/Sequence.h"
#include "objects/FloatProperty.h"
#include "objects/GeneralObjectArray.h"
#include "objects/StringProperty.h"
#include "shell/Brixelon.h"
#include "shell/TutorialWindow.h"
#include "sound/SoundList.h"
#include "windows/ScreenWindow.h"
#include "windows/SkinTheme.h"
#include "windows/SkinThemeList.h"
#include "objects/ArrayProperty.h"
#include "objects/IntProperty.h"
#include "objects/ListProperty.h"
#include "objects/ObjectProperty.h"
#include "shell/Stats.h"
#include "shell/TutorialArray.h"

DEFINE_CLASS_INFO(CTutorial, CObject, 1.0f, false)
void CTutorial::AddProperties() {
    // An index into DefaultSequenceList; 0 means no picture, as GetArtSequence treats it.
    AddProperty2(new CListProperty("Art", offsetof(CTutorial, m_Art), sizeof(unsigned int), nullptr,
                                   &DefaultSequenceList, CProperty::kEditable, nullptr, nullptr, false),
                 __FILE__, __LINE__);
    AddProperty2(new CJStringProperty("Text", offsetof(CTutorial, m_Text), sizeof(CLocalizedStringProperty),
                                      static_cast<CLocalizedStringProperty*>(nullptr), CProperty::kEditable, "",
                                      nullptr),
                 __FILE__, __LINE__);
}

// Stays 0 until Display accepts its first page.
unsigned int CTutorial::s_LastDisplayed = 0;

CSequence* CTutorial::GetArtSequence() const {
    // Both 0 and any index at or past the list's count give null. For example, m_Art equal to
    // GetNumItems() returns null instead of reading past the end.
    return m_Art != 0 && m_Art < DefaultSequenceList.GetNumItems() ? DefaultSequenceList.GetObject(m_Art) : nullptr;
}

bool CTutorial::Display(unsigned int index, bool force) {
    // Index 0 means no page, and it is rejected before the history is touched, so 0 never enters a
    // history.
    if (index == 0)
        return false;
    CTutorialHistory* history = CTutorialHistory::GetHistory(CStats::Instance()->GetCurrentPlayer());
    // Unless forced, a page already in the history is skipped. HasBeenDisplayed reports false
    // while shift is held, so holding shift shows the page again.
    if (!force && history->HasBeenDisplayed(index))
        return false;
    // The index is recorded and remembered even when it lies past the tutorial list and no window
    // opens; true is still returned in that case.
    history->AddToHistory(index);
    s_LastDisplayed = index;
    CTutorialArray& list = CTutorialArray::Instance();
    if (index < list.GetNumItems())
        DisplayX(list.GetObject(index));
    return true;
}

void CTutorial::DisplayX(CTutorial* tutorial) {
    // A null page opens nothing.
    if (!tutorial)
        return;
    CSkinThemeList& themes = CSkinThemeList::Instance();
    const unsigned int theme = CTutorialDisplayOptions::Instance()->GetSkinTheme();
    // A specifier is made only when skin themes exist, and an out-of-range option falls back to
    // theme 0; for example, option 7 with 3 themes uses theme 0. With no themes, the window gets
    // null.
    CThemeSpecifier* specifier = themes.GetNumItems() ? new CThemeSpecifier(theme < themes.GetNumItems() ? theme : 0u)
                                                      : nullptr;
    // When there is neither a root window nor an active screen, the window is deleted without
    // being shown.
    CTutorialWindow* window = new CTutorialWindow(specifier, tutorial);
    // At its own place, in the game's root window, else on the screen window.
    if (pBrixelonTheGame && pBrixelonTheGame->GetRootJWindow())
        pBrixelonTheGame->OpenWindow(window, false);
    else if (CScreenWindow* screen = CScreenWindow::Active())
        screen->OpenWindow(window, kWinPosKeep);
    else
        delete window;
    // The specifier is deleted here on every path, after the window has been built.
    delete specifier;
}

// ---- The action ---------------------------------------------------------------------------

DEFINE_CLASS_INFO(CActionDisplayTutialPage, CAction, 1.0f, false)
void CActionDisplayTutialPage::AddProperties() {
    AddProperty2(new CListProperty("Tutorial", offsetof(CActionDisplayTutialPage, m_Tutorial), sizeof(unsigned int),
                                   nullptr, &CTutorialArray::Instance(), CProperty::kEditable, nullptr, nullptr,
                                   false),
                 __FILE__, __LINE__);
}

void CActionDisplayTutialPage::Execute(CExecuteParams*) {
    // Not forced, so each player sees the page once unless a shift key is held.
    CTutorial::Display(m_Tutorial, false);
}

// ---- What a player has seen ------------------------------------------------------------

namespace {
// HasBeenDisplayed tests these two keys.
const unsigned int kLeftShiftKey = 42, kRightShiftKey = 54;    // scan codes
// Players read from the statistics file carry their history from the start.
CAutoRegisterDynamicProperty s_RegisterTutorialHistory(CTutorialHistory::GetProperty(), CObject::SGetClassInfo(), 2,
                                                       nullptr);
}

DEFINE_CLASS_INFO(CTutorialHistory, CObject, 1.0f, false)
void CTutorialHistory::AddProperties() {
    typedef CTutorialHistory C;
    // The history is an array of uint32 indexes, and each element is edited as a pick from the
    // tutorial list.
    AddProperty2(NewArrayProperty<uint32_t>("Have Been Displayed", offsetof(C, m_TutorialIndexesHaveBeenDisplayed),
                                            "m_TutorialIndexesHaveBeenDisplayed",
                                            new CListProperty("Has Been Displayed", 0, sizeof(uint32_t), nullptr,
                                                              &CTutorialArray::Instance(), CProperty::kEditable,
                                                              nullptr, nullptr, false),
                                            CProperty::kEditable),
                 __FILE__, __LINE__);
}

// The function-local static is made on the first call, so every call, including the registration
// in the anonymous namespace, gets the same property.
CPObjectProperty* CTutorialHistory::GetProperty() {
    // The dynamic property registry owns it once it is registered.
    static CPObjectProperty* s_pProperty = new CPObjectProperty("Tutorial History", 0, sizeof(CObject*), nullptr,
                                                                CTutorialHistory::SGetClassInfo(),
                                                                CProperty::kEditable, nullptr, nullptr);
    return s_pProperty;
}

CTutorialHistory* CTutorialHistory::GetHistory(CObject* player) {
    CPObjectProperty* property = GetProperty();
    // A value that is absent or of another class fails the cast. A new history, reset to its
    // defaults, is then attached to the player, so callers such as Display never receive null.
    if (CTutorialHistory* history = TemplateSafeCast<CTutorialHistory>(property->GetValue(player)))
        return history;
    CTutorialHistory* history = new CTutorialHistory;
    history->ResetToDefault();
    property->SetValue(player, history);
    return history;
}

bool CTutorialHistory::HasBeenDisplayed(unsigned int index) const {
    // Either shift key makes every page count as unseen, which lets forced-style replays happen
    // wherever Display runs.
    if (CKeyboard::ModifierKeyIsDown(kLeftShiftKey) || CKeyboard::ModifierKeyIsDown(kRightShiftKey))
        return false;
    return m_TutorialIndexesHaveBeenDisplayed.IsInArray(index);
}

void CTutorialHistory::AddToHistory(unsigned int index) {
    // Adding only absent indexes keeps each page in the history at most once, however often it is
    // shown.
    if (!m_TutorialIndexesHaveBeenDisplayed.IsInArray(index))
        m_TutorialIndexesHaveBeenDisplayed.Add(index);
}

// The float property type used for the delay and fade times below.
typedef CTemplateValueProperty<float> CFloatProperty;

DEFINE_CLASS_INFO(CTutorialDisplayOptions, CObject, 1.0f, false)
void CTutorialDisplayOptions::AddProperties() {
    typedef CTutorialDisplayOptions C;
    AddProperty2(new CListProperty("JWindow Skin Theme", offsetof(C, m_SkinTheme), sizeof(unsigned int), nullptr,
                                   &CSkinThemeList::Instance(), CProperty::kEditable, nullptr, nullptr, false),
                 __FILE__, __LINE__);
    AddProperty2(new CJStringProperty("Continue Text", offsetof(C, m_ContinueText), sizeof(CLocalizedStringProperty),
                                      static_cast<CLocalizedStringProperty*>(nullptr), CProperty::kEditable,
                                      "Click mouse or press any key to continue", nullptr),
                 __FILE__, __LINE__);
    // The continue delay defaults to 1 second.
    AddProperty2(new CFloatProperty("Continue Delay", offsetof(C, m_ContinueDelay), sizeof(float), nullptr,
                                    CProperty::kEditable, 1.0f, nullptr, 0.0f, 0.0f, 0.0f), __FILE__, __LINE__);
    // The default maximum text width is 500; both center positions below default to 300.
    AddProperty2(new CUintProperty("Maximum Text Width", offsetof(C, m_MaximumTextWidth), sizeof(unsigned int),
                                   (unsigned int*)nullptr, CProperty::kEditable, 500, nullptr, 0, 0), __FILE__, __LINE__);
    AddProperty2(new CUintProperty("Horizontal Center Position", offsetof(C, m_HorizontalCenterPosition),
                                   sizeof(unsigned int), (unsigned int*)nullptr, CProperty::kEditable, 300, nullptr, 0, 0),
                 __FILE__, __LINE__);
    AddProperty2(new CUintProperty("Vertical Center Position", offsetof(C, m_VerticalCenterPosition),
                                   sizeof(unsigned int), (unsigned int*)nullptr, CProperty::kEditable, 300, nullptr, 0, 0),
                 __FILE__, __LINE__);
    // The fade-in and fade-out times both default to 0.3 seconds.
    AddProperty2(new CFloatProperty("Fade In Time", "Seconds", offsetof(C, m_FadeInTime), sizeof(float), nullptr,
                                    CProperty::kEditable, 0.3f, nullptr, 0.0f, 0.0f, 0.0f), __FILE__, __LINE__);
    AddProperty2(new CListProperty("Open Sound", offsetof(C, m_OpenSound), sizeof(unsigned int), nullptr, &SoundList,
                                   CProperty::kEditable, nullptr, nullptr, false), __FILE__, __LINE__);
    AddProperty2(new CFloatProperty("Fade Out Time", "Seconds", offsetof(C, m_FadeOutTime), sizeof(float), nullptr,
                                    CProperty::kEditable, 0.3f, nullptr, 0.0f, 0.0f, 0.0f), __FILE__, __LINE__);
    AddProperty2(new CListProperty("Close Sound", offsetof(C, m_CloseSound), sizeof(unsigned int), nullptr, &SoundList,
                                   CProperty::kEditable, nullptr, nullptr, false), __FILE__, __LINE__);
}

CTutorialDisplayOptions* CTutorialDisplayOptions::Instance() {
    // A cache of the last lookup. s_Items starts at uint32_t(-1), so the first call always
    // searches.
    static int s_Index = -1;
    static uint32_t s_Items = uint32_t(-1);
    CGeneralObjectArray& general = CGeneralObjectArray::Instance();
    // The name is searched again only when the general list's count differs from the count last
    // seen.
    if (general.GetNumItems() != s_Items) {
        s_Items = general.GetNumItems();
        s_Index = general.Find("Tutorial Display Options");
    }
    // A negative Find result, an index past the current end, or an object of another class all
    // yield null, which leads to the defaults.
    CTutorialDisplayOptions* found = s_Index >= 0 && uint32_t(s_Index) < general.GetNumItems()
                                         ? TemplateSafeCast<CTutorialDisplayOptions>(general.GetObject(uint32_t(s_Index)))
                                         : nullptr;
    if (found)
        return found;
    // Built on the first fallback, and set to defaults by its constructor, which calls
    // ResetToDefault.
    static CTutorialDisplayOptions s_Defaults;
    return &s_Defaults;
}
