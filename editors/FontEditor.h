#pragma once
// The font's page in the object editor: under "Preview:", a 16 x 16 sheet of
// character codes 0 to 255, each cell showing the edited font's glyph over the
// editor's own font's glyph of the same code, a white dot marking the cell's
// corner.

#include "editors/ObjectEditor.h"

class CFont;
class CFrame;
class CJPictureWindow;

class CFontEditor : public CCustomEditor {
public:
                            CFontEditor();
                            ~CFontEditor() override;    // the sheet with it

    void                    Attatch(CJWindow* pane, CJWindow* previous, CObject* object, CObject* edited) override;
    bool                    ParentNotify(CJWindow*, CNotifyMessage) override   { return false; }

    // The sheet of the edited font over the other font, at the default depth.
    static CFrame*          MakeCharacterSheet(CFont* edited, CFont* other);
    // A cell's width: the widest glyph of either font over codes 0 to 255.
    static int              GetCellWidth(CFont* edited, CFont* other);

    CFont*                  GetEditedFont() const       { return m_pEditedFont; }
    CJPictureWindow*        GetPictureWindow() const    { return m_pPictureWindow; }
    CFrame*                 GetSheet() const            { return m_pSheet; }

private:
    CFont*                  m_pEditedFont;
    CFont*                  m_pPaneFont;
    CJPictureWindow*        m_pPictureWindow;           // owned by the pane
    CFrame*                 m_pSheet;                   // owned; the picture window shows it
};

// Adds the "Preview:" label of an image page under the previous row (or at the
// top of the pane), right-justified and as wide as that row's label.
CJWindow*                   AddPreviewLabel(CJWindow* pane, CJWindow* previous);
