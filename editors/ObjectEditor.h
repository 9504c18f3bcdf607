#pragma once
// The property window in which the level designer edits any reflected object:
// one row per editable property, the rows grouped on tab pages by the
// category part of the property names, a back button to the objects edited
// before, an "Edit" menu, clipboard requests routed to the row under the
// focus, and the object's file saved when the window closes. At most one
// object editor is open; the level editor opens and reopens it.

#include <cstdint>

#include "foundation/JString.h"
#include "foundation/List.h"
#include "windows/FrameWindow.h"
#include "windows/SolidWindow.h"

class CInstanceData;
class CJButton;
class CJMenuBar;
class CJStatic;
class CJTabControl;
class CObject;
class CObjectEditor;
class CObjectEditorHistory;
class CProperty;
class CPropertyEditor;

// An extra editing pane that an object's class adds to its editor.
class CCustomEditor {
public:
    explicit                CCustomEditor(const char* catagory) : m_Catagory(catagory) {}
    virtual                 ~CCustomEditor() {}

    virtual void            Attatch(CJWindow* pane, CJWindow* lastLabel, CObject* object, CObject* fileObject) = 0;
    virtual bool            ParentNotify(CJWindow* window, CNotifyMessage message) = 0;    // true: handled

    const CJString&         GetCatagoryName() const     { return m_Catagory; }
    // Asks the level editor to edit another object, keeping the back history.
    static void             TellEditorToSelectObect(CObject* object, CObject* fileObject, CObject* current);

private:
    CJString                m_Catagory;
};

// One category's page: presses pick a row, the current row is darkened.
class CPropertyPane : public CJSolidWindow {
public:
                            CPropertyPane(CObjectEditor* editor, const CJString& title);

    bool                    MouseDown(CMouseButtonNumber button, CPoint* position) override;
    void                    Draw(COffsetClippedProxyFrame* frame) override;
    void                    SetPos(const CRect* rect) override          { CJSolidWindow::SetPos(rect); }

private:
    CObjectEditor*          m_pObjectEditor;
};

class CObjectEditorCatagory {
public:
                            CObjectEditorCatagory(CObjectEditor* editor, const char* name);
                            ~CObjectEditorCatagory();   // the pane goes with the window tree

    CJString                m_Name;
    CJStatic*               m_pFirstLabel;
    CJStatic*               m_pLastLabel;
    CPropertyPane*          m_pWindow;
};

class CObjectEditor : public CJFrameWindow {
public:
                            CObjectEditor(const CJWindow* parent, CObject* object, CObject* fileObject,
                                          bool keepHistory);
                            ~CObjectEditor() override;  // saves, remembers the page, frees the rows

    virtual bool            ParentNotifyPart2(CJWindow* child, CNotifyMessage message);

    // Window overrides.
    void                    Update(float seconds) override;
    bool                    KeyDown(unsigned int key) override;     // Escape closes, Return stays
    bool                    MouseDown(CMouseButtonNumber button, CPoint* position) override;   // button 3: Back
    bool                    Cut(CClipboardQueryType query) override;
    bool                    Copy(CClipboardQueryType query) override;
    bool                    Paste(CClipboardQueryType query) override;
    bool                    Delete(CClipboardQueryType query) override;
    void                    SetPos(const CRect* rect) override;
    bool                    ParentNotify(CJWindow* child, CNotifyMessage message) override;
    void                    Destroy() override;         // saves and remembers the page while still in the tree

    // Rows.
    void                    AddPropertyEditor(CPropertyEditor* editor, const char* name);
    void                    AddCustomEditor(CCustomEditor* editor);
    CJStatic*               AddStaticTextLabel(const char* name, CObjectEditorCatagory* catagory,
                                               const CJString& toolTip);
    CObjectEditorCatagory*  GetCatagory(const char* name);      // ignoring case; null or empty: "General"
    CObjectEditorCatagory*  GetCatagory(const CPropertyEditor* editor);
    CJWindow*               GetCatagoryWindow(const CPropertyEditor* editor);
    CPropertyEditor*        GetCurPropertyEditor();
    void                    SetCurPropertyEditor(CPropertyEditor* editor);
    void                    GetPropetyEditorRect(const CPropertyEditor* editor, CRect* rect);
    int                     IsThisPWindowAKnownStatic(const CJWindow* window) const;   // the editor's index, or -1
    void                    AddVerticalGap(int pixels)  { m_PendingGap += pixels; }

    static CPropertyEditor* FindEditor(const CInstanceData* data, const CProperty* property, unsigned int index);
    static CPropertyEditor* FindEditor(const CObject* object, const CProperty* property, unsigned int index);
    static CPropertyEditor* FindEditor(const CObject* object, const char* propertyName, unsigned int index);

    // Whole window.
    void                    RebuildDialog();
    bool                    Save();                     // false when the file object was not saved
    void                    SetPropertyEditorStates();
    static void             SVSSRefresh();
    static void             SVSSSave();
    void                    AddDynamicProperty(unsigned int index);
    bool                    CanBrowsAssetDependencies();
    void                    DoBrowsAssetDependencies();
    void                    DoBackButton();

    CObject*                GetObject() const           { return m_pObject; }
    CObject*                GetFileObject() const       { return m_pFileObject; }
    bool                    GetWritable() const         { return m_Writable; }
    CJTabControl*           GetTabControl() const       { return m_pTabControl; }
    CJMenuBar*              GetMenuBar() const          { return m_pMenuBar; }
    CJButton*               GetBackButton() const       { return m_pBackButton; }
    uint32_t                GetNumPropertyEditors() const       { return m_PropertyEditors.GetCount(); }
    CPropertyEditor*        GetPropertyEditor(uint32_t i) const { return m_PropertyEditors[i]; }
    uint32_t                GetNumCatagories() const    { return m_Catagories.GetCount(); }
    CObjectEditorCatagory*  GetCatagoryAt(uint32_t i) const     { return m_Catagories[i]; }

    static CObjectEditor*   m_pGlobalObjectEditor;      // the open one, or null
    static CObject*         s_ObjectBeingEdited;        // while a child's notice is handled
    static bool             sm_RebuildingObjectEditorOnly;
    static CObjectEditorHistory& History;               // 100 entries, for the whole run

private:
    bool                    EditableRow(const CPropertyEditor* editor) const;
    void                    CloseDown();                // once: save, remember the page, forget the window
    void                    BuildEditMenu();

    CJMenuBar*              m_pMenuBar;
    int                     m_PendingGap;
    CObject*                m_pObject;
    CObject*                m_pFileObject;
    bool                    m_Writable;
    CList<CPropertyEditor*> m_PropertyEditors;          // owned, in creation order
    CList<CCustomEditor*>   m_CustomEditors;            // owned
    CPropertyEditor*        m_pLastCurPropertyEditor;
    CList<CObjectEditorCatagory*> m_Catagories;         // owned, in order of first use
    CJButton*               m_pBackButton;
    CJTabControl*           m_pTabControl;
    bool                    m_ClosedDown;
};
