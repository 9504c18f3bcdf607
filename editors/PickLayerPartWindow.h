#pragma once
// The brick picker, "Select Layer Part": opened by a scripting-name row's
// "Pick" button over the level editor, it hides the row's object editor while
// open and puts the level editor into select mode. Bricks clicked there fill
// its field with their scripting names (a brick without one gets a unique
// name first; a name repeated in the selection is written once), a typed name
// selects the bricks carrying it, "(Qty %d)" counts the bricks the text names,
// and OK, Return or a double click on a brick write the text back into the
// row's field, which stores it. Escape and the close button leave the row as
// it was. The window comes back where it was last closed.

#include "foundation/JString.h"
#include "windows/FrameWindow.h"

class CJButton;
class CJEdit;
class CJStatic;
class CObject;

class CJPickLayerPartWindow : public CJFrameWindow {
public:
    // Built over the level editor window (parent), hiding owner until it is
    // destroyed; sourceEdit receives the result. The caller opens it.
                            CJPickLayerPartWindow(const CJWindow* parent, CJWindow* owner, CJEdit* sourceEdit,
                                                  CObject* object);
                            ~CJPickLayerPartWindow() override;  // select mode left, owner shown again

    // Builds one over the open level editor and opens it as the editor's
    // front-most child; null when no level editor window exists.
    static CJPickLayerPartWindow* Open(CJWindow* owner, CJEdit* sourceEdit, CObject* object);

    bool                    KeyDown(unsigned int key) override;     // Return: OK; Escape: closes
    bool                    ParentNotify(CJWindow* child, CNotifyMessage message) override;

    void                    DoOk();                     // the text into the source field, which reports a change
    void                    SetFromSelected();          // the text from the level editor's selection
    void                    SelectFromValue();          // the level editor selects the bricks the text names

    CJEdit*                 GetEdit() const             { return m_pEdit; }
    CJButton*               GetOkButton() const         { return m_pOkButton; }
    CJStatic*               GetQuantityLabel() const    { return m_pQuantityLabel; }
    const CJString&         GetQuantityText() const     { return m_QuantityText; }
    CObject*                GetEditedObject() const     { return m_pObject; }

private:
    void                    UpdateQuantity();           // the count of bricks the text names

    CJWindow*               m_pOwner;                   // hidden while the picker is open
    CJEdit*                 m_pSourceEdit;
    CJEdit*                 m_pEdit;                    // a child
    CJButton*               m_pOkButton;                // a child
    CObject*                m_pObject;
    CJStatic*               m_pQuantityLabel;           // a child
    CJString                m_QuantityText;
    bool                    m_Updating;                 // while the picker itself changes the selection
};
