#pragma once
// The rows that choose classes. An object row edits a member pointing to an
// object, owned by the edited object or only referenced: empty, it offers the
// classes that may be created there (in "/" groups, "more" widening a narrow
// choice to every class of the base); set, it shows a button that opens the
// object in the object editor, "Delete" and the conversions the translators
// offer. A class-info row offers "(none)" and every class, not abstract,
// deriving from the property's base class, by friendly name; its clipboard
// operations move the class name as text.

#include "editors/PropertyEditor.h"
#include "foundation/List.h"
#include "foundation/TypedDynamicList.h"

class CClassInfo;
class CDirectoryTree;
class CJButton;
class CJComboBox;
class CJPopUpMenu;
class CObject;
class CPClassInfoProperty;
class CPObjectProperty;
class CPObjectReferenceProperty;
class CTranslator;

template <class P>
class CPObjectPropertyEditor : public CPropertyEditor {
public:
                            CPObjectPropertyEditor(const P* property, const CProperty* parent, CObjectEditor* editor,
                                                   CInstanceData* data);   // room above for the object's comment
                            ~CPObjectPropertyEditor() override;             // the class tree

    void                    AddControls(bool enabled) override;
    bool                    ParentNotify(CJWindow* window, unsigned int code) override;
    bool                    Cut(bool onlyAsk) override;
    bool                    Copy(bool onlyAsk) override;
    bool                    Paste(bool onlyAsk) override;
    bool                    Delete(bool onlyAsk) override;
    void                    SetEnabled(bool enabled) override;
    void                    Refresh() override;
    virtual void            FillList();                 // the offered classes, "(none)" first when offered

    // Destroys the row's controls and makes them anew for the member's state.
    void                    FixDObjectProprtyControls(bool focus);

    CObject*                GetHeldObject() const;
    CJButton*               GetObjectButton() const     { return m_pObjectButton; }
    CJComboBox*             GetComboBox() const         { return m_pComboBox; }
    CJButton*               GetDeleteButton() const     { return m_pDeleteButton; }
    CJPopUpMenu*            GetConvertMenu() const      { return m_pConvertMenu; }
    CJButton*               GetMoreButton() const       { return m_pMoreButton; }
    CJStatic*               GetCommentText() const      { return m_pCommentText; }
    const CDynamicList&     GetClassNames() const       { return m_ClassNames; }
    const CDynamicList&     GetDisplayTexts() const     { return m_DisplayTexts; }
    const CDynamicList&     GetConversionTexts() const  { return m_ConversionTexts; }
    CDirectoryTree*         GetClassTree() const        { return m_pClassTree; }
    int                     GetCurrentIndex() const     { return m_CurrentIndex; }
    bool                    GetShowAll() const          { return m_ShowAll; }
    // Selects the offered class of that index in the combo box (tree or list); false when not shown.
    bool                    SelectOffered(int index);

private:
    void                    DestroyControls();
    void                    FillConversions(CObject* held);
    int                     ChosenIndex() const;        // the combo box's entry, -1 for a folder or none
    void                    ChooseClass();
    void                    Store(CObject* object);     // and the follow-up (this may be gone afterwards)
    bool                    CanHoldPasted() const;

    const P*                m_pObjectProperty;
    CDynamicList            m_ClassNames;
    CDynamicList            m_DisplayTexts;
    CDirectoryTree*         m_pClassTree;               // owned; over the display texts when grouping
    CDynamicList            m_ConversionTexts;          // ".Convert to..." first
    bool                    m_Enabled;
    CClassInfo*             m_pNarrowClass;
    CClassInfo*             m_pBaseClass;
    CJButton*               m_pObjectButton;
    CJComboBox*             m_pComboBox;
    CJButton*               m_pDeleteButton;
    CJPopUpMenu*            m_pConvertMenu;
    CJButton*               m_pMoreButton;
    CJStatic*               m_pCommentText;
    bool                    m_ShowAll;
    int                     m_CurrentIndex;
    bool                    m_OfferNone;
    bool                    m_MayCreate;
    bool                    m_GroupByFolders;
    CList<CTranslator*>     m_Translators;              // beside the conversion texts; null for the header
};

extern template class CPObjectPropertyEditor<CPObjectProperty>;
extern template class CPObjectPropertyEditor<CPObjectReferenceProperty>;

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

// The comment an object carries ("Comment"), empty when none.
CJString ObjectComment(const CObject* object);

// Installs the class and object rows' makers; done at start-up.
void InstallReferencePropertyEditors();
