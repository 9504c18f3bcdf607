/*
 * Gives tweak settings a check box, a button or a combo box each, and keeps all of them in one
 * process-wide list. Every option adds itself to the list from the base constructor. A host window
 * then asks the list for the controls and routes child notices to it. Check boxes and combo boxes
 * read their value from section "Options" of the settings file at start-up. They write it back at
 * each change. An option with a null key never touches the file. Values should be loaded before
 * the controls are added, since AddControl shows whatever value is held at that moment.
 */
#include "editors/TinkerOptions.h"

#include "foundation/Settings.h"
#include "foundation/VirtualArray.h"
#include "framework/Command.h"
#include "windows/Button.h"
#include "windows/CheckBox.h"
#include "windows/ComboBox.h"
#include "windows/ScrollBar.h"
#include "windows/Static.h"

const char CTinkerOption::kSection[] = "Options";

// A static option: its constructor adds it to the list during static initialization.
CTinkerCheckBox EnableLoadingMessagesOption("Enable Loading Messages", "Enable Loading Messages", "Debug", false);

// ---- The list -------------------------------------------------------------------------------------

CTinkerOptionsList& CTinkerOptionsList::Instance() {
    // A function-local static is created on first use, so the list exists before any option
    // constructed during static initialization adds itself.
    static CTinkerOptionsList s_List;
    return s_List;
}

void CTinkerOptionsList::AddOption(CTinkerOption* option) {
    m_Options.Add(option);
}

void CTinkerOptionsList::AddControls(CJWindow* parent) {
    // Controls appear in list order, which is the order of construction; across source files that
    // order is not fixed by the language.
    for (uint32_t i = 0; i < m_Options.GetCount(); ++i)
        m_Options[i]->AddControl(parent);
}

bool CTinkerOptionsList::ParentNotify(CJWindow* child, unsigned int code) {
    // Stops at the first option that claims the notice, so a control is handled at most once.
    for (uint32_t i = 0; i < m_Options.GetCount(); ++i)
        if (m_Options[i]->ParentNotify(child, code))
            return true;
    return false;
}

void CTinkerOptionsList::LoadInitialValuesFromConfigFile() {
    for (uint32_t i = 0; i < m_Options.GetCount(); ++i)
        m_Options[i]->LoadInitialValueFromConfigFile();
}

// ---- The option -----------------------------------------------------------------------------------

CTinkerOption::CTinkerOption() : m_Group("Default") {
    // Registration happens in the base constructor, so every derived option is listed without
    // doing anything itself.
    CTinkerOptionsList::Instance().AddOption(this);
}

CTinkerOption::~CTinkerOption() {}

// ---- Check box ------------------------------------------------------------------------------------

CTinkerCheckBox::CTinkerCheckBox(const char* label, const char* key, bool defaultValue)
    : m_pLabel(label), m_pKey(key), m_Value(defaultValue), m_pCheckBox(nullptr) {}

CTinkerCheckBox::CTinkerCheckBox(const char* label, const char* key, const char* group, bool defaultValue)
    : m_pLabel(label), m_pKey(key), m_Value(defaultValue), m_pCheckBox(nullptr) {
    // A null group keeps "Default".
    if (group)
        m_Group = group;
}

void CTinkerCheckBox::AddControl(CJWindow* parent) {
    m_pCheckBox = new CJCheckBox(parent, m_pLabel, nullptr);
    parent->AddChild(m_pCheckBox, kWinPosBelowPrevious);
    // Shows the value held now, so a later load from the file does not move the tick.
    m_pCheckBox->SetValue(m_Value ? 1u : 0u);
}

void CTinkerCheckBox::LoadInitialValueFromConfigFile() {
    if (!m_pKey)
        return;
    // The current value is the fallback when the key is absent; any non-zero number reads as on,
    // e.g. 2 gives true.
    m_Value = ReadINIInt(ConfigFile.GetFileName(), kSection, m_pKey, m_Value ? 1 : 0) != 0;
}

bool CTinkerCheckBox::ParentNotify(CJWindow* child, unsigned int code) {
    if (code != kNotifyActivated || !child || child != m_pCheckBox)
        return false;
    // The new state is saved before returning, so the file already holds it when the notice
    // handling ends.
    m_Value = m_pCheckBox->GetValue() != 0;
    SaveCurrentValueToConfigFile();
    return true;
}

void CTinkerCheckBox::SaveCurrentValueToConfigFile() const {
    if (m_pKey)
        WriteINIInt(ConfigFile.GetFileName(), kSection, m_pKey, m_Value ? 1 : 0);
}

// ---- Action button --------------------------------------------------------------------------------

CTinkerActionButton::CTinkerActionButton(const char* label, CFunctionCommand* command)
    : m_pLabel(label), m_pCommand(command), m_pButton(nullptr) {}

CTinkerActionButton::CTinkerActionButton(const char* label, const char* group, CFunctionCommand* command)
    : m_pLabel(label), m_pCommand(command), m_pButton(nullptr) {
    if (group)
        m_Group = group;
}

void CTinkerActionButton::AddControl(CJWindow* parent) {
    m_pButton = new CJButton(parent, m_pLabel, nullptr);
    parent->AddChild(m_pButton, kWinPosBelowPrevious);
}

bool CTinkerActionButton::ParentNotify(CJWindow* child, unsigned int code) {
    if (code != kNotifyActivated || !child || child != m_pButton)
        return false;
    ExecuteCommand();
    return true;
}

void CTinkerActionButton::ExecuteCommand() {
    // A null command makes the click do nothing, though the notice is still claimed.
    if (m_pCommand)
        m_pCommand->Execute();
}

// ---- Combo box ------------------------------------------------------------------------------------

CTinkerComboBox::CTinkerComboBox(const char* label, const char* key, CVirtualArray* choices, int defaultValue)
    : m_pLabel(label),
      m_pKey(key),
      m_Value(defaultValue),
      m_pComboBox(nullptr),
      m_pLabelControl(nullptr),
      m_pChoices(choices) {}

CTinkerComboBox::CTinkerComboBox(const char* label, const char* key, const char* group, CVirtualArray* choices,
                                 int defaultValue)
    : m_pLabel(label),
      m_pKey(key),
      m_Value(defaultValue),
      m_pComboBox(nullptr),
      m_pLabelControl(nullptr),
      m_pChoices(choices) {
    if (group)
        m_Group = group;
}

void CTinkerComboBox::AddControl(CJWindow* parent) {
    m_pLabelControl = new CJStatic(parent, m_pLabel);
    parent->AddChild(m_pLabelControl, kWinPosBelowPrevious);
    // The combo box takes its items from the choices array.
    m_pComboBox = new CJComboBox(parent, m_pChoices, 999999, nullptr);
    parent->AddChild(m_pComboBox, kWinPosRightOfPrevious);
    // The stored index chooses its item; a value the list does not hold chooses none.
    const bool held = m_pChoices && m_Value >= 0 && uint32_t(m_Value) < m_pChoices->GetNumItems();
    m_pComboBox->SetCurSel(held ? uintptr_t(m_Value) : ~uintptr_t(0), kDoNotNotifyParent);
}

void CTinkerComboBox::LoadInitialValueFromConfigFile() {
    if (m_pKey)
        m_Value = ReadINIInt(ConfigFile.GetFileName(), kSection, m_pKey, m_Value);
}

bool CTinkerComboBox::ParentNotify(CJWindow* child, unsigned int code) {
    if (code != kNotifyValueChanged || !child || child != m_pComboBox)
        return false;
    // The current selection index is stored and saved at once.
    m_Value = m_pComboBox->GetCurSel();
    SaveCurrentValueToConfigFile();
    return true;
}

void CTinkerComboBox::SaveCurrentValueToConfigFile() const {
    if (m_pKey)
        WriteINIInt(ConfigFile.GetFileName(), kSection, m_pKey, m_Value);
}
