#pragma once
// The base of every row of the object editor: an editor of one property of
// one piece of object data. It builds the row's controls in its category's
// pane, writes the controls' values back into the data as they change, shows
// the data's value again when asked and takes part in cut, copy, paste and
// delete. The base's clipboard operations work on the property's text value
// for editors that ask for it; asked only (onlyAsk), they touch neither the
// data nor the clipboard.

class CInstanceData;
class CJStatic;
class CJWindow;
class CObjectEditor;
class CProperty;

class CPropertyEditor {
public:
                            CPropertyEditor(const CProperty* property, const CProperty* parent, CObjectEditor* editor,
                                            CInstanceData* data);
    virtual                 ~CPropertyEditor();

    // Creates the row's controls in GetWindow(), each right of the one before, showing the value.
    virtual void            AddControls(bool enabled) = 0;
    // A control of the pane reports; nonzero when it was one of this editor's.
    virtual bool            ParentNotify(CJWindow* window, unsigned int code) = 0;
    virtual bool            Cut(bool onlyAsk);          // Copy, then Delete
    virtual bool            Copy(bool onlyAsk);
    virtual bool            Paste(bool onlyAsk);
    virtual bool            Delete(bool onlyAsk);
    virtual bool            UseAsciiForClipboard();     // false: the four above decline
    virtual void            SetEnabled(bool enabled) = 0;
    virtual void            Refresh() = 0;              // the data's value into the controls

    CJWindow*               GetWindow() const;          // the pane of the parent property's category
    void                    SetPropertyFromAscii(const char* text);
    void                    RebuildPropertyEditorDialog();

    CJStatic*               GetLabel() const            { return m_pLabel; }
    void                    SetLabel(CJStatic* label)   { m_pLabel = label; }
    CObjectEditor*          GetObjectEditor() const     { return m_pObjectEditor; }
    CInstanceData*          GetData() const             { return m_pData; }
    const CProperty*        GetProperty() const         { return m_pProperty; }
    const CProperty*        GetParentProperty() const   { return m_pParentProperty; }

protected:
    CJStatic*               m_pLabel;                   // set by the object editor; may be null
    CObjectEditor*          m_pObjectEditor;
    CInstanceData*          m_pData;
    const CProperty*        m_pProperty;
    const CProperty*        m_pParentProperty;          // the top-level property: its category picks the page
};
