#include "shell/Tutorial.h"

#include <cstddef>

#include "framework/Keyboard.h"
#include "objects/ArrayProperty.h"
#include "objects/IntProperty.h"
#include "objects/ListProperty.h"
#include "objects/ObjectProperty.h"
#include "shell/Stats.h"
#include "shell/TutorialArray.h"

DEFINE_CLASS_INFO(CTutorial, CObject, 1.0f, false)
void CTutorial::AddProperties() {
}

unsigned int CTutorial::s_LastDisplayed = 0;

bool CTutorial::Display(unsigned int index, bool force) {
    if (index == 0)
        return false;
    CTutorialHistory* history = CTutorialHistory::GetHistory(CStats::Instance()->GetCurrentPlayer());
    if (!force && history->HasBeenDisplayed(index))
        return false;
    history->AddToHistory(index);
    // The tutorial window shows the page; until it opens, the page waits here.
    s_LastDisplayed = index;
    return true;
}

// ---- What a player has seen ------------------------------------------------------------

namespace {
const unsigned int kLeftShiftKey = 42, kRightShiftKey = 54;    // scan codes
// Players read from the statistics file carry their history from the start.
CAutoRegisterDynamicProperty s_RegisterTutorialHistory(CTutorialHistory::GetProperty(), CObject::SGetClassInfo(), 2,
                                                       nullptr);
}

DEFINE_CLASS_INFO(CTutorialHistory, CObject, 1.0f, false)
void CTutorialHistory::AddProperties() {
    typedef CTutorialHistory C;
    AddProperty2(NewArrayProperty<uint32_t>("Have Been Displayed", offsetof(C, m_TutorialIndexesHaveBeenDisplayed),
                                            "m_TutorialIndexesHaveBeenDisplayed",
                                            new CListProperty("Has Been Displayed", 0, sizeof(uint32_t), nullptr,
                                                              &CTutorialArray::Instance(), CProperty::kEditable,
                                                              nullptr, nullptr, false),
                                            CProperty::kEditable),
                 __FILE__, __LINE__);
}

CPObjectProperty* CTutorialHistory::GetProperty() {
    // The dynamic property registry owns it once it is registered.
    static CPObjectProperty* s_pProperty = new CPObjectProperty("Tutorial History", 0, sizeof(CObject*), nullptr,
                                                                CTutorialHistory::SGetClassInfo(),
                                                                CProperty::kEditable, nullptr, nullptr);
    return s_pProperty;
}

CTutorialHistory* CTutorialHistory::GetHistory(CObject* player) {
    CPObjectProperty* property = GetProperty();
    if (CTutorialHistory* history = TemplateSafeCast<CTutorialHistory>(property->GetValue(player)))
        return history;
    CTutorialHistory* history = new CTutorialHistory;
    history->ResetToDefault();
    property->SetValue(player, history);
    return history;
}

bool CTutorialHistory::HasBeenDisplayed(unsigned int index) const {
    if (CKeyboard::ModifierKeyIsDown(kLeftShiftKey) || CKeyboard::ModifierKeyIsDown(kRightShiftKey))
        return false;
    return m_TutorialIndexesHaveBeenDisplayed.IsInArray(index);
}

void CTutorialHistory::AddToHistory(unsigned int index) {
    if (!m_TutorialIndexesHaveBeenDisplayed.IsInArray(index))
        m_TutorialIndexesHaveBeenDisplayed.Add(index);
}

DEFINE_CLASS_INFO(CTutorialDisplayOptions, CObject, 1.0f, false)
void CTutorialDisplayOptions::AddProperties() {
    AddProperty2(new CUintProperty("Maximum Text Width", offsetof(CTutorialDisplayOptions, m_MaximumTextWidth), sizeof(unsigned int), (unsigned int*)nullptr,
                                   CProperty::kEditable, 500, nullptr, 0, 0), __FILE__, __LINE__);
    AddProperty2(new CUintProperty("Horizontal Center Position", offsetof(CTutorialDisplayOptions, m_HorizontalCenterPosition), sizeof(unsigned int), (unsigned int*)nullptr,
                                   CProperty::kEditable, 300, nullptr, 0, 0), __FILE__, __LINE__);
    AddProperty2(new CUintProperty("Vertical Center Position", offsetof(CTutorialDisplayOptions, m_VerticalCenterPosition), sizeof(unsigned int), (unsigned int*)nullptr,
                                   CProperty::kEditable, 300, nullptr, 0, 0), __FILE__, __LINE__);
}
