#pragma once
// Tinker options: developers' tweak settings that any source file declares as
// a static object (a check box, an action button or a combo box), each with a
// label, a group ("Default" unless named) and, for values, a key in section
// "Options" of the game's settings file. Every option enters the one list when
// constructed and stays there for the run. A host window asks the list for one
// control per option (AddControls), hands its children's notices to the list
// (ParentNotify), and each change is in the settings file before the notice
// returns; at start-up the list reads every value from that file.

#include "foundation/Array.h"
#include "foundation/JString.h"
#include "windows/JWindow.h"

class CFunctionCommand;
class CJButton;
class CJCheckBox;
class CJComboBox;
class CJStatic;
class CVirtualArray;

class CTinkerOption {
public:
                            CTinkerOption();            // group "Default"; appended to the list
    virtual                 ~CTinkerOption();           // stays in the list

    virtual void            AddControl(CJWindow* parent) = 0;
    virtual void            LoadInitialValueFromConfigFile() = 0;
    virtual bool            ParentNotify(CJWindow* child, unsigned int code) = 0;  // true: the notice was this option's

    const CJString&         GetGroup() const            { return m_Group; }

protected:
    static const char       kSection[];                 // "Options"

    CJString                m_Group;
};

class CTinkerOptionsList {
public:
    static CTinkerOptionsList& Instance();

    void                    AddOption(CTinkerOption* option);  // not owned
    void                    AddControls(CJWindow* parent);     // every option's, in list order
    bool                    ParentNotify(CJWindow* child, unsigned int code);  // the first option that takes it
    void                    LoadInitialValuesFromConfigFile();

    uint32_t                GetNumOptions() const               { return m_Options.GetCount(); }
    CTinkerOption*          GetOption(uint32_t index) const     { return m_Options[index]; }

private:
                            CTinkerOptionsList() {}

    CArrayPOD<CTinkerOption*> m_Options;
};

// An on/off value: 1 or 0 in the settings file.
class CTinkerCheckBox : public CTinkerOption {
public:
                            CTinkerCheckBox(const char* label, const char* key, bool defaultValue);
                            CTinkerCheckBox(const char* label, const char* key, const char* group, bool defaultValue);

    void                    AddControl(CJWindow* parent) override;  // below the last child added
    void                    LoadInitialValueFromConfigFile() override;
    bool                    ParentNotify(CJWindow* child, unsigned int code) override;

    virtual bool            GetCurrentValue() const     { return m_Value; }
    virtual void            SetValue(bool value)        { m_Value = value; }
    virtual void            SaveCurrentValueToConfigFile() const;

    CJCheckBox*             GetCheckBox() const         { return m_pCheckBox; }

private:
    const char*             m_pLabel;
    const char*             m_pKey;                     // null: never read or written
    bool                    m_Value;
    CJCheckBox*             m_pCheckBox;                // its parent's; null until added
};

// A button that runs a command.
class CTinkerActionButton : public CTinkerOption {
public:
                            CTinkerActionButton(const char* label, CFunctionCommand* command);
                            CTinkerActionButton(const char* label, const char* group, CFunctionCommand* command);

    void                    AddControl(CJWindow* parent) override;  // below the last child added
    void                    LoadInitialValueFromConfigFile() override   {}
    bool                    ParentNotify(CJWindow* child, unsigned int code) override;

    virtual void            ExecuteCommand();           // nothing without a command

    CJButton*               GetButton() const           { return m_pButton; }

private:
    const char*             m_pLabel;
    CFunctionCommand*       m_pCommand;                 // not owned; may be null
    CJButton*               m_pButton;                  // its parent's; null until added
};

// One of a list of choices, stored as the chosen item's index.
class CTinkerComboBox : public CTinkerOption {
public:
                            CTinkerComboBox(const char* label, const char* key, CVirtualArray* choices,
                                            int defaultValue);
                            CTinkerComboBox(const char* label, const char* key, const char* group,
                                            CVirtualArray* choices, int defaultValue);

    void                    AddControl(CJWindow* parent) override;  // the label below, the combo box beside it
    void                    LoadInitialValueFromConfigFile() override;
    bool                    ParentNotify(CJWindow* child, unsigned int code) override;

    virtual int             GetCurrentValue() const     { return m_Value; }
    virtual void            SetValue(int value)         { m_Value = value; }
    virtual void            SaveCurrentValueToConfigFile() const;

    CJComboBox*             GetComboBox() const         { return m_pComboBox; }
    CJStatic*               GetLabel() const            { return m_pLabelControl; }

private:
    const char*             m_pLabel;
    const char*             m_pKey;                     // null: never read or written
    int                     m_Value;
    CJComboBox*             m_pComboBox;                // its parent's; null until added
    CJStatic*               m_pLabelControl;
    CVirtualArray*          m_pChoices;                 // not owned
};

// The one option the system declares: "Enable Loading Messages" (group "Debug", off).
extern CTinkerCheckBox EnableLoadingMessagesOption;
