#pragma once
// The rows that choose classes. A class-info row offers "(none)" and every
// class, not abstract, deriving from the property's base class, by friendly
// name; its clipboard operations move the class name as text.

#include "editors/PropertyEditor.h"
#include "foundation/TypedDynamicList.h"

class CClassInfo;
class CJComboBox;
class CPClassInfoProperty;

class CPClassInfoPropertyEditor : public CPropertyEditor {
public:
                            CPClassInfoPropertyEditor(const CPClassInfoProperty* property, const CProperty* parent,
                                                      CObjectEditor* editor, CInstanceData* data);

    void                    AddControls(bool enabled) override;
    bool                    ParentNotify(CJWindow* window, unsigned int code) override;
    bool                    Cut(bool onlyAsk) override;
    bool                    Copy(bool onlyAsk) override;
    bool                    Paste(bool onlyAsk) override;
    bool                    Delete(bool onlyAsk) override;
    void                    SetEnabled(bool enabled) override;
    void                    Refresh() override;         // the current class, "(none)" when none

    CJComboBox*             GetComboBox() const         { return m_pComboBox; }
    const CDynamicList&     GetClassNames() const       { return m_ClassNames; }
    const CDynamicList&     GetDisplayTexts() const     { return m_DisplayTexts; }

private:
    CClassInfo*             Current() const;
    void                    Store(CClassInfo* classInfo);   // and selects it

    const CPClassInfoProperty* m_pClassProperty;
    CDynamicList            m_ClassNames;               // "(none)" first
    CDynamicList            m_DisplayTexts;             // the same order
    bool                    m_Enabled;
    CJComboBox*             m_pComboBox;
};

// Installs the class rows' makers; done at start-up.
void InstallReferencePropertyEditors();
