#pragma once
// The rows around an array's elements: a count row ("%s Count") with the
// buttons that delete the current element or insert one before it, the
// elements' own rows ("%s %d", or named by the array's item names), and an
// append row after the last. Every change of the count rebuilds the whole
// object editor and puts the focus back by data and property.

#include "editors/PropertyEditor.h"
#include "objects/ArrayProperty.h"

class CJButton;
class CJStatic;

template <class A>
class CTopArrayPropertyEditor : public CPropertyEditor {
public:
                            CTopArrayPropertyEditor(const A* property, const CProperty* parent, CObjectEditor* editor,
                                                    CInstanceData* data);

    void                    AddControls(bool enabled) override;
    bool                    ParentNotify(CJWindow* window, unsigned int code) override;
    void                    SetEnabled(bool enabled) override;
    void                    Refresh() override;         // the count
    virtual void            ValueChanged() {}

    // Rebuilds the object editor (destroying every row, the caller's too) and
    // focuses the element property's row on element index, or with index -1
    // the append row of the array.
    static void             SetupForEditorDialogRebuild(CObjectEditor* objectEditor, const A* property,
                                                        CInstanceData* data, const CProperty* elementProperty,
                                                        int index);

    int                     GetCurrentIndex() const     { return m_CurrentIndex; }
    const CProperty*        GetLastElementProperty() const  { return m_pLastElementProperty; }
    CJStatic*               GetCountText() const        { return m_pCount; }
    CJButton*               GetDeleteButton() const     { return m_pDeleteButton; }
    CJButton*               GetInsertButton() const     { return m_pInsertButton; }

private:
    void                    ApplyButtonStates();

    const A*                m_pArrayProperty;
    const CProperty*        m_pLastElementProperty;
    CJStatic*               m_pCount;
    CJButton*               m_pDeleteButton;
    CJButton*               m_pInsertButton;
    bool                    m_Enabled;
    int                     m_CurrentIndex;             // -1: no element row current
};

template <class A>
class CAddNewElementPropertyEditor : public CPropertyEditor {
public:
                            CAddNewElementPropertyEditor(const A* property, const CProperty* parent,
                                                         CObjectEditor* editor, CInstanceData* data,
                                                         CTopArrayPropertyEditor<A>* top);

    void                    AddControls(bool enabled) override;
    bool                    ParentNotify(CJWindow* window, unsigned int code) override;
    void                    SetEnabled(bool enabled) override;
    void                    Refresh() override          {}

    CJButton*               GetAppendButton() const     { return m_pAppendButton; }

private:
    const A*                m_pArrayProperty;
    CJButton*               m_pAppendButton;
    CTopArrayPropertyEditor<A>* m_pTop;
};

// Installs the array rows' makers; done at start-up.
void InstallArrayPropertyEditors();
