#pragma once
// The tools the level editor hands its mouse, keys, drawing and clipboard to,
// and what a polygon editor edits.

#include "windows/JWindow.h"

class CBrickLayoutEditorWindow;
class CPolygon2D;

// A level editor tool: built with the editor as its parent, titled "A Level
// Editor Tool", at (0, 0), but never one of its children: the editor calls its
// handlers itself while the tool is active (SelectCustomTool).
class CEditorTool : public CJWindow {
public:
    explicit                CEditorTool(CBrickLayoutEditorWindow* editor);

    // Told after every change of the editor's selection while the tool is active.
    virtual void            SelectionChangedMessage()           {}
    // True: cut, copy, paste and delete go to the tool, not to the bricks.
    virtual bool            WantClipboardMessages()             { return false; }

    CBrickLayoutEditorWindow* GetLevelEditor() const            { return m_pLevelEditor; }

protected:
    CBrickLayoutEditorWindow* m_pLevelEditor;                   // not owned
};

// Who owns a polygon being edited: it answers the polygon and stores a changed one.
class CPolygon2DHolder {
public:
    virtual                 ~CPolygon2DHolder() = default;
    virtual const CPolygon2D* GetpPolygon() const = 0;          // null: no polygon
    virtual void            SetPolygon(const CPolygon2D* polygon) = 0;
};
