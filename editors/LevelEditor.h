#pragma once
// The game's level editor, as the rest of the system sees it.

#include <cstdint>

#include "foundation/Array.h"
#include "windows/JWindow.h"

class CBrickBase;
class CFrameInterface;
class CObject;
class CSprite;

bool        IsLevelEditorActive();      // while the level editor window exists
// The editor's marks under and over a layered sprite; nothing while no editor window exists.
void        LevelEditorDrawSpriteUnderlay(CFrameInterface* surface, CSprite* sprite);
void        LevelEditorDrawSpriteOverlay(CFrameInterface* surface, CSprite* sprite);
// The edited round's theme creatures of one layer (0 front, 1 back), and the
// editor's own drawing under and over the playfield's sprites.
void        EditorDrawBackgroundSprites(CFrameInterface* frame, uint32_t layer);
void        LevelEditorDrawUnderlay(CFrameInterface* frame);
void        LevelEditorDrawOverlay(CFrameInterface* frame);

// What the object editor asks of the level editor: the open object editor is
// closed (which saves its file object) and a new one opened in front of the
// same parent on the object, keeping the back history. Selecting answers a
// Back step or a property editor's request to edit another object; refreshing
// rebuilds the window in place on the same object.
void        ObjectEditorSaysToSelectObect(CObject* object, CObject* fileObject);
void        ObjectEditorSaysToRefreshObjectEditorDialog(CObject* object, CObject* fileObject);

// How SelectBrick treats the selection there is.
enum ESelectBrickMode : uint32_t { kSelectBrickReplace = 0, kSelectBrickAdd = 1 };

// The level editor window, laid over the playfield: it keeps a selection of
// the current round's bricks, chosen with the left button (a press on a brick
// selects it alone unless it is selected already; with Ctrl held, or from an
// empty place, a rubber band toggles the bricks it meets when released).
// While a picker window waits in select mode, each change of the selection
// tells the picker (value changed) and a left double click on a brick tells
// it (activated). At most one exists, reached through pBrickLayoutEditorWindow.
class CBrickLayoutEditorWindow : public CJWindow {
public:
    explicit                CBrickLayoutEditorWindow(const CJWindow* parent);   // "Editor", over the whole parent
                            ~CBrickLayoutEditorWindow() override;

    static CBrickLayoutEditorWindow* pBrickLayoutEditorWindow;  // the one window, or null

    bool                    MouseDragged(CPoint* position, CPoint* delta, unsigned int buttons,
                                         CSequence** cursor) override;
    void                    MouseDoneDragging(CPoint* position, unsigned int buttons) override;
    bool                    MouseDoubleClick(CMouseButtonNumber button, const CPoint* position, bool* alsoPress) override;
    bool                    ParentNotify(CJWindow*, CNotifyMessage) override    { return false; }

    // The selection, in selection order; the bricks are the round's own.
    void                    SelectBrick(CBrickBase* brick, ESelectBrickMode mode);  // null: none
    void                    DeSelectBrick(CBrickBase* brick);
    void                    SelectAllFromArray(const CArrayPOD<CBrickBase*>& bricks);
    bool                    IsBrickSelected(const CBrickBase* brick) const;
    CBrickBase*             GetFirstSelectedBrick() const;
    CBrickBase*             GetSelectedBrick() const;   // only when exactly one is selected
    CBrickBase*             GetCurrentBrick() const     { return m_pCurrentBrick; }
    uint32_t                GetNumSelectedBricks() const        { return m_Selection.GetCount(); }
    CBrickBase*             GetSelectedBrick(uint32_t i) const  { return m_Selection[i]; }
    void                    SelectionChanged();

    // The brick of the playfield's brick list under a point, the nearest by
    // position among the sprites hit; null when none.
    CBrickBase*             GetBrickAtPos(const CPoint* position) const;

    // A picker waits for bricks from EnterSelectMode to ExitSelectMode.
    void                    EnterSelectMode(CJWindow* picker);
    void                    ExitSelectMode();
    CJWindow*               GetPicker() const           { return m_pPicker; }

    // The brick's kind prefix made unique in the current round becomes its "Name".
    void                    GenerateUniqueBrickName(CBrickBase* brick);

    void                    BeginMouseDragging(const CPoint* position)  { m_BandStart = *position; m_BandEnd = *position; }
    void                    EndMouseDragging()          { m_BandStart = CPoint(-1, -1); }
    bool                    IsMouseDragging() const     { return m_BandStart.x != -1 || m_BandStart.y != -1; }

private:
    CArrayPOD<CBrickBase*>  m_Selection;                // not owned
    CBrickBase*             m_pCurrentBrick;
    CJWindow*               m_pPicker;                  // not owned; null: none waits
    CPoint                  m_BandStart;                // (-1, -1): no rubber band
    CPoint                  m_BandEnd;
};
