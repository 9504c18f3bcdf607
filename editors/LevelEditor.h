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
// A row of the object editor changed the object: what shows it is drawn anew.
void        ObjectEditorSaysAValueChanged(CObject* object);

// How SelectBrick treats the selection there is.
enum ESelectBrickMode : uint32_t { kSelectBrickReplace = 0, kSelectBrickAdd = 1 };

// How Refresh treats the selection: cleared first, or kept.
enum CRefreshOptions : uint32_t { kRefreshClearSelection = 0, kRefreshKeepSelection = 1 };

class CBrickLayout;
class CBrickOutlineLayer;
class CBrickPolygonEditor;
class CBrickStyleSheet;
class CEditorTool;
class CJBrickToolPalette;

// The level editor: one window over the whole screen, laid over the live
// playfield, in which the designer edits the bricks of the current round of
// the active round set. The playfield shows the round's own brick objects; the
// round is written back to the object that stores it whenever the window
// closes (test play, exit, another round, quitting). At most one exists,
// reached through pBrickLayoutEditorWindow.
//
// The selection holds the round's own bricks in selection order (not owned).
// A left press on a brick selects it alone unless it is selected already (a
// drag then moves the whole selection once it has travelled 5 pixels); with
// Ctrl held, or from an empty place, a rubber band toggles the bricks it meets
// when released. While a picker window waits in select mode, each change of the
// selection tells the picker (value changed) and a left double click on a brick
// tells it (activated).
class CBrickLayoutEditorWindow : public CJWindow {
public:
    explicit                CBrickLayoutEditorWindow(const CJWindow* parent);   // "Editor", over the whole parent
                            ~CBrickLayoutEditorWindow() override;

    static CBrickLayoutEditorWindow* pBrickLayoutEditorWindow;  // the one window, or null

    // ---- Opening, closing and the statics that do nothing without a window --------------------
    static void             Activate();                 // builds the window on the screen window, once
    static void             Deactivate();               // selection cleared, window closed (saves the round)
    static void             EditRound(unsigned int round);  // closes, moves the playfield's round, reopens
    static void             SRefresh();
    static void             SFixSelectedFloat();
    static void             SCloseObjectPropertyEditor();
    static void             SRefreshObjectPropertyEditor();

    // ---- The window's operations, in slot order -------------------------------------------------
    void                    Update(float seconds) override;
    void                    Draw(COffsetClippedProxyFrame* frame) override;
    bool                    MouseDoubleClick(CMouseButtonNumber button, const CPoint* position, bool* alsoPress) override;
    bool                    MouseDown(CMouseButtonNumber button, CPoint* position) override;
    bool                    MouseUp(CMouseButtonNumber button, CPoint* position) override;
    bool                    MouseMoved(CPoint* position, CPoint* delta, CSequence** cursor) override;
    bool                    MouseDragged(CPoint* position, CPoint* delta, unsigned int buttons,
                                         CSequence** cursor) override;
    void                    MouseDoneDragging(CPoint* position, unsigned int buttons) override;
    void                    MouseDragCanceled(unsigned int) override    {}
    bool                    MouseWheelMoved(int delta, CPoint* position) override;
    bool                    KeyDown(unsigned int key) override;
    bool                    ParentNotify(CJWindow*, CNotifyMessage) override    { return false; }
    bool                    Cut(CClipboardQueryType query) override;
    bool                    Copy(CClipboardQueryType query) override;
    bool                    Paste(CClipboardQueryType query) override;
    bool                    Delete(CClipboardQueryType query) override;
    CSequence*              GetMouseCursor(const CPoint* position) override;    // the active tool's first
    bool                    UpdateToolTip(const CPoint* position) override;     // the active tool's first

    // ---- Refreshing, painting, moving ------------------------------------------------------------
    void                    Refresh(CRefreshOptions option);    // the round's bricks on fresh sprites
    void                    FixSelectedFloat()          {}
    CBrickBase*             Insert();                   // a brick of the palette's style at the mouse
    void                    Delete();                   // the selected bricks, then Refresh(0)
    void                    MoveSelectedBricks(int dx, int dy);
    void                    MoveSelectedBricksSnapToPlayfieldBricksPolygonVertices(int dx, int dy, CPoint* remainder,
                                                                                   int distance);
    bool                    GetShouldSnap() const;      // the palette's option, unless Shift is down
    int                     GetSnapSize() const;
    void                    DeleteSelectedBricks();     // the selection still names them: Refresh(0) follows
    bool                    IsWriteable() const         { return m_Writeable; }

    // The brick of the playfield's brick list under a point, the nearest by
    // position among the sprites hit; null when none.
    CBrickBase*             GetBrickAtPos(const CPoint* position) const;
    float                   GetDistanceToNearestBrick(const CBrickBase* brick) const;
    uint32_t                FindNextCompatibleStyleSheet(const CBrickBase* brick, int step) const;
    bool                    AllSelectedBricksAreSameClass() const;

    void                    BeginMouseDragging(const CPoint* position)  { m_BandStart = *position; m_BandEnd = *position; }
    void                    EndMouseDragging()          { m_BandStart = CPoint(-1, -1); }
    bool                    IsMouseDragging() const     { return m_BandStart.x != -1 || m_BandStart.y != -1; }

    // ---- Commands of the palette's menus ---------------------------------------------------------
    void                    TestPlayCurrentRound(bool withMarkers);
    void                    DoExit();
    void                    DoEditRoundSet();
    void                    DoSelectRoundSet();
    void                    DoLevelEditorQuickStart();
    void                    DoLevelEditorDocumentation();
    void                    DoGameDocumentation();

    // ---- The object editor link ------------------------------------------------------------------
    void                    EditBrickProperties();
    void                    CloseObjectPropertyEditor();
    void                    UpdateObjectPropertyEditorToNewSelection();
    void                    OPESelectObect(CObject* object, CObject* fileObject);
    void                    OPERefreshObjectEditorDialog(CObject* object, CObject* fileObject);
    void                    ObjectEdited(CObject* object);  // the bricks respawned, the round's name shown

    // ---- Pickers and tools -----------------------------------------------------------------------
    // A picker waits for bricks from EnterSelectMode to ExitSelectMode.
    void                    EnterSelectMode(CJWindow* picker);
    void                    ExitSelectMode();
    CJWindow*               GetPicker() const           { return m_pPicker; }
    void                    SelectCustomTool(CEditorTool* tool);    // null: the standard tool
    void                    SwitchFromSpecialToolModeToStandDefaultTool()   { SelectCustomTool(nullptr); }
    CEditorTool*            GetCustomTool() const       { return m_pCustomTool; }
    CBrickPolygonEditor*    GetBrickPolygonEditor() const   { return m_pBrickPolygonEditor; }
    CBrickOutlineLayer*     GetOutlineLayer() const     { return m_pOutlines; }     // the bricks' outlines, kept
    CJBrickToolPalette*     GetPalette() const          { return m_pPalette; }
    void                    HideMenu();
    void                    ShowMenu();

    // The brick's kind prefix made unique in the current round becomes its "Name".
    void                    GenerateUniqueBrickName(CBrickBase* brick);

    // ---- The selection and its operations --------------------------------------------------------
    void                    SelectBrick(CBrickBase* brick, ESelectBrickMode mode);  // null: none
    void                    DeSelectBrick(CBrickBase* brick);
    void                    SelectAllFromArray(const CArrayPOD<CBrickBase*>& bricks);
    bool                    IsBrickSelected(const CBrickBase* brick) const;
    CBrickBase*             GetFirstSelectedBrick() const;
    CBrickBase*             GetSelectedBrick() const;   // only when exactly one is selected
    CBrickBase*             GetCurrentBrick() const     { return m_pCurrentBrick; }
    uint32_t                GetNumSelectedBricks() const        { return m_Selection.GetCount(); }
    CBrickBase*             GetSelectedBrick(uint32_t i) const  { return m_Selection[i]; }
    bool                    AtLeastOneBrickSelected() const     { return m_Selection.GetCount() != 0; }
    bool                    AtLeastOneEditableBrickSelected() const;
    bool                    CanAlignSelectedBrick() const;
    void                    SelectionChanged();

    void                    SelectAllWithSameName();
    void                    SelectAllWithSameStyle();
    void                    SelectAllWithSameType();
    void                    SelectAllWithSamePlugIns();
    void                    SelectAllBrickWithReferencesToSelectedBrick();
    void                    SelectAllBrickReferencedBySelectedBrick()   {}

    void                    AlignSelectedBrickLeft();
    void                    AlignSelectedBrickRight();
    void                    AlignSelectedBrickHorizontalCenter();
    void                    AlignSelectedBrickTop();
    void                    AlignSelectedBrickBottom();
    void                    AlignSelectedBrickVerticalCenter();
    void                    SpaceSelectedBricksEvenly();
    void                    BringForward();
    void                    BringToFront();
    void                    SendToBack();
    void                    SendBackward();

    void                    PasteBricksIntoLevel();
    bool                    CanDoPasteReplacePlugIn();
    void                    DoPasteReplacePlugIn();
    void                    DeleteAllPlugInFromSelectedBricks();

    void                    EnableSpawningByBrickLayer();
    void                    DisableSpawningByBrickLayer();
    void                    AutoselectStarfishType();
    static void             AutoselectStarfishTypeCallback(CObject* object);

    // The round being edited (the playfield's), and its index in the active round set (0 when
    // the playfield's round lies past the set's end).
    static CBrickLayout*    GetEditedRound();
    static uint32_t         GetEditedRoundIndex();

private:
    void                    CloseDown();                // saves the round and lets go of its bricks; once
    void                    RefuseEdit()                { m_CannotModifyPending = true; }
    bool                    PaintAt(const CPoint* position);    // the right button's paint at a point
    void                    EndRubberBand(const CPoint* position);

    CJBrickToolPalette*     m_pPalette;                 // a child; null until built
    CBrickBase*             m_pCurrentBrick;
    CArrayPOD<CBrickBase*>  m_Selection;                // not owned
    CPoint                  m_BandStart;                // (-1, -1): no rubber band
    CPoint                  m_BandEnd;
    CPoint                  m_SnapRemainder;            // drag motion a snap has swallowed
    CJWindow*               m_pPicker;                  // not owned; null: none waits
    CEditorTool*            m_pCustomTool;              // null: the standard tool
    CBrickPolygonEditor*    m_pBrickPolygonEditor;      // owned
    CBrickOutlineLayer*     m_pOutlines;                // owned
    bool                    m_Writeable;                // the round's file can be written
    bool                    m_CannotModifyPending;      // an edit was refused; tell once the buttons are up
    bool                    m_ClosedDown;               // the round is saved and its bricks let go
};

// Counts editor updates; brick overlays animate by it. Never reset.
extern uint32_t EditorDrawFrameNumber;

// Always false: no game is edited while it runs.
bool        EditingGameInProgress();
