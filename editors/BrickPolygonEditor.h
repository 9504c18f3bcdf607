#pragma once
// The level editor's polygon tool: the polygon editor on the collision outline
// of the single selected brick, in the brick's own coordinates. An ordinary
// brick's outline belongs to its style sheet (every brick of the sheet takes
// the new shape), whose file is saved when the tool is switched off; a path
// brick's outline is its own path, saved with the round. The palette's
// "Ed.Poly" box switches the tool on and off.

#include "editors/PolygonEditor.h"

class CBrickBase;
class CBrickStyleSheet;

// One brick's collision outline as a polygon editor's holder. Without a brick
// it answers no polygon and stores nothing. It stores only while the brick
// still keeps the outline it had when it was given: a brick that has changed
// its style since never has the old shape written into its new style.
class CBrickPolygonHolder : public CPolygon2DHolder {
public:
                            CBrickPolygonHolder() : m_pBrick(nullptr), m_pOutline(nullptr) {}

    const CPolygon2D*       GetpPolygon() const override;       // the brick's outline for its sprite
    void                    SetPolygon(const CPolygon2D* polygon) override;    // where the brick keeps it

    void                    SetBrick(CBrickBase* brick);        // null: none
    CBrickBase*             GetBrick() const                    { return m_pBrick; }

private:
    CBrickBase*             m_pBrick;                   // not owned; null: none
    const CPolygon2D*       m_pOutline;                 // the outline object the brick answered when given
};

class CBrickPolygonEditor : public CPolygonEditor {
public:
    explicit                CBrickPolygonEditor(CBrickLayoutEditorWindow* editor);
                            ~CBrickPolygonEditor() override;

    // On: edits the editor's single selected brick. Off: a new outline is
    // closed, an ordinary brick's style sheet saved, the working copy emptied.
    void                    ActiveMessage(unsigned int active) override;
    // Enabled with exactly one brick selected that is a path brick or whose
    // style sheet's file can be written.
    void                    AutoSetEnabled() override;
    // A selection that no longer is the edited brick (or whose outline object
    // changed) switches the tool off.
    void                    SelectionChangedMessage() override;
    bool                    WantClipboardMessages() override    { return true; }
    // The point less the edited brick's sprite position.
    void                    GetMousePosRelPolygon(CFPoint* out, const CPoint* windowPoint) override;

    bool                    IsSwitchedOn() const                { return m_SwitchedOn; }
    CBrickBase*             GetEditedBrick() const              { return m_pBrick; }
    CBrickStyleSheet*       GetStyleSheetToSave() const         { return m_pStyleSheetToSave; }

private:
    CBrickBase*             m_pBrick;                   // the edited brick; not owned
    // The sheet of the edited ordinary brick as it was when the tool went on:
    // saved on the way out even when the brick has changed its style since.
    CBrickStyleSheet*       m_pStyleSheetToSave;        // null for a path brick
    const CPolygon2D*       m_pEditedPolygon;           // the outline object the brick answered
    CBrickPolygonHolder     m_Holder;
    bool                    m_SwitchedOn;
};
