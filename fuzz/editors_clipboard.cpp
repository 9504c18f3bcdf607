// Objects pasted from the clipboard: the input is put on the process's
// clipboard as a "CObject" block, as another copy of the program (or anything
// else) could leave it, and read as the editors read it: the object editor's
// paste queries (the class of the block, whether it is a given kind) and the
// paste itself. An object that reads is copied back onto the clipboard and must
// paste again as an object of the same class. A block naming no class this
// program can make gives no object, never a refusal of the whole program.
//
// The same block is then pasted where the editors paste their own objects:
// into the level editor's round ("CSelectedBricks", its "Bricks" laid at the
// pointer and selected, then deleted again, leaving the round as it was), and
// into a polygon editor, once with no point selected (a whole outline replaces
// the polygon) and once with every point selected (a group of as many points
// moves them).
//
// Any registered class can be named, so the data folder is a scratch copy of
// the sample data with its lists built, as at start-up; the level editor
// stands over a playfield of its own, on a round of one brick.

#include <cstdint>
#include <cstdlib>

#include "backgrounds/BackgroundDefinitionList.h"
#include "bricks/BrickBase.h"
#include "bricks/BrickDestructible.h"
#include "bricks/BrickLayout.h"
#include "bricks/BrickServices.h"
#include "bricks/BrickStyleSheetArray.h"
#include "drawing/FontList.h"
#include "editors/LevelEditor.h"
#include "editors/ObjectClipboard.h"
#include "editors/PolygonEditor.h"
#include "editors/SelectedBricks.h"
#include "foundation/TypedDynamicList.h"
#include "framework/Clipboard.h"
#include "framework/PolygonPoints.h"
#include "fuzz/FuzzDataFolder.h"
#include "fuzz/FuzzRefusal.h"
#include "objects/ClassInfo.h"
#include "objects/Object.h"
#include "objects/ObjectSaveHooks.h"
#include "playfield/Playfield.h"
#include "playfield/PlayfieldServices.h"
#include "tests/common/BrickSampleLists.h"
#include "windows/JWindow.h"

namespace {

const size_t kMaxBlock = 0x10000;                       // a longer block adds nothing new

// Reachable from here while the block is read, so a refusal abandons nothing.
CObject* g_pPasted = nullptr;
CObject* g_pPastedAgain = nullptr;

void Require(bool condition) {
    if (!condition)
        std::abort();
}

// ---- The level editor's world ------------------------------------------------------------------------

// The round the editor edits: round 0 of one, whose root is itself, always writable.
class CFuzzRoundServices : public CPlayfieldGameServices {
public:
    CBrickLayout* GetRound(uint32_t) override   { return &m_Round; }
    uint32_t GetTotalNumberOfRounds() override  { return 1; }
    CBrickLayout m_Round;
};

class CFuzzBrickServices : public CBrickGameServices {
public:
    CObject* GetRootParentObject(const CBrickLayout* round) override {
        return const_cast<CBrickLayout*>(round);
    }
};

// The theme names rounds may name, when no theme list stands behind the bricks.
class CFuzzThemeNames : public CBrickBackgroundServices {
public:
    CFuzzThemeNames() {
        m_Names.Add("Backgrounds/Common");
        m_Names.Add("Water/Deep Water");
    }
    CVirtualArray* GetBackgroundList() override { return &m_Names; }
    CDynamicList    m_Names;
};

bool RoundWritable(const CObject*, bool& result) {
    result = true;
    return true;
}

// A polygon of its own, and a polygon editor over it that lies nowhere.
class CFuzzPolygonHolder : public CPolygon2DHolder {
public:
    const CPolygon2D*   GetpPolygon() const override            { return &m_Polygon; }
    void                SetPolygon(const CPolygon2D* polygon) override { m_Polygon = *polygon; }
    CPolygon2D          m_Polygon;
};

class CFuzzPolygonEditor : public CPolygonEditor {
public:
    CFuzzPolygonEditor() : CPolygonEditor(nullptr) {}
    void GetMousePosRelPolygon(CFPoint* out, const CPoint* point) override {
        out->Set(float(point->x), float(point->y));
    }
};

struct CEditors {
    CFuzzRoundServices          m_Game;
    CFuzzBrickServices          m_Bricks;
    CFuzzThemeNames             m_Themes;
    CPlayfield*                 m_pPlayfield = nullptr;
    CBrickLayoutEditorWindow*   m_pEditor = nullptr;
    CFuzzPolygonHolder          m_Holder;
    CFuzzPolygonEditor*         m_pPolygonEditor = nullptr;
    uint32_t                    m_RoundBricks = 0;      // the round's own, before any paste
};

CEditors& Editors() {
    static CEditors* s_pEditors = new CEditors;         // lives as long as the process
    return *s_pEditors;
}

// A square of four points, as the polygon editor holds one before each paste.
void ResetPolygon() {
    CEditors& e = Editors();
    e.m_Holder.m_Polygon.DeleteAllPoints();
    e.m_Holder.m_Polygon.AddPoint(-20.0f, -20.0f, uint32_t(-1));
    e.m_Holder.m_Polygon.AddPoint(20.0f, -20.0f, uint32_t(-1));
    e.m_Holder.m_Polygon.AddPoint(20.0f, 20.0f, uint32_t(-1));
    e.m_Holder.m_Polygon.AddPoint(-20.0f, 20.0f, uint32_t(-1));
    e.m_Holder.m_Polygon.Close();
    e.m_pPolygonEditor->SelectPolygon(&e.m_Holder);
}

bool SetUpEditors() {
    CEditors& e = Editors();
    BuildBrickSampleLists();
    CBackgroundDefinitionList::Instance().BuildObjectList("Background Definition", "Resources", 0);
    CBrickStyleSheetArray::Instance().ForceLoadAllNow();
    if (CBrickBackgroundServices::Get()->GetBackgroundList()->GetNumItems() == 0)
        CBrickBackgroundServices::Install(&e.m_Themes);
    FontList.BuildObjectList("Fonts", "Resources|Fonts", 0);
    const int medium = FontList.Find("Fonts/Medium");
    if (medium >= 0)
        CJWindow::pGlobalSystemFont = FontList.GetObject(uint32_t(medium));
    RegisterObjectIsWritableFunc(&RoundWritable);
    CPlayfieldGameServices::Install(&e.m_Game);
    CBrickGameServices::Install(&e.m_Bricks);

    // One brick of the round's own, which every paste leaves in place.
    const int style = CBrickStyleSheetArray::Instance().Find("Common/Normal");
    if (style <= 0)
        return false;
    CBrickNormal* brick = new CBrickNormal;
    if (!brick->UseThisStyleSheet(uint32_t(style)))
        return false;
    brick->SetBrickPosition(CFPoint(100.0f, 200.0f));
    brick->SetScriptingName("Own");
    e.m_Game.m_Round.AddBrick(brick);
    e.m_RoundBricks = e.m_Game.m_Round.GetNumBricks();

    e.m_pPlayfield = new CPlayfield;
    e.m_pEditor = new CBrickLayoutEditorWindow(nullptr);
    e.m_pPolygonEditor = new CFuzzPolygonEditor;
    ResetPolygon();
    return e.m_pEditor->IsWriteable() && e.m_pEditor->GetEditedRound() == &e.m_Game.m_Round;
}

// The level editor's paste: bricks carried in a CSelectedBricks block are
// laid and selected, and go again with a delete of the selection.
void PasteIntoRound(CClassInfo* kind) {
    CEditors& e = Editors();
    CBrickLayoutEditorWindow* editor = e.m_pEditor;
    const bool carried = kind && kind->IsA(CSelectedBricks::SGetClassInfo());
    Require(editor->Paste(CJWindow::kClipboardQuery) == carried);
    if (!carried)
        return;
    editor->SelectBrick(nullptr, kSelectBrickReplace);
    Require(editor->Paste(CJWindow::kClipboardPerform));
    CBrickLayout& round = e.m_Game.m_Round;
    Require(round.GetNumBricks() == e.m_RoundBricks + editor->GetNumSelectedBricks());
    for (uint32_t i = 0; i < editor->GetNumSelectedBricks(); ++i) {
        const CBrickBase* brick = round.GetBrick(e.m_RoundBricks + i);
        Require(editor->IsBrickSelected(brick));
        volatile float x = brick->GetBrickPosition().x;
        (void)x;
    }
    // With bricks selected, the plug-ins of the carried first brick replace theirs.
    if (editor->CanDoPasteReplacePlugIn())
        editor->DoPasteReplacePlugIn();
    if (editor->GetNumSelectedBricks())
        editor->Delete();
    Require(round.GetNumBricks() == e.m_RoundBricks);
}

// The polygon editor's paste, with no point selected and with every point selected.
void PasteIntoPolygon(CClassInfo* kind) {
    CEditors& e = Editors();
    CFuzzPolygonEditor* tool = e.m_pPolygonEditor;
    const bool points = kind && kind->IsA(CPolygonPoints::SGetClassInfo());
    for (int selectAll = 0; selectAll < 2; ++selectAll) {
        ResetPolygon();
        if (selectAll)
            tool->SelectAll();
        Require(tool->Paste(CJWindow::kClipboardQuery) == points);
        Require(tool->Paste(CJWindow::kClipboardPerform) == points);
        const CPolygon2D& polygon = tool->GetPolygon();
        Require(polygon.GetNumPoints() <= CPolygonEditor::kMaxPoints);
        for (uint32_t i = 0; i < polygon.GetNumPoints(); ++i) {
            volatile float x = polygon.GetPoint(i).x;
            (void)x;
        }
        Require(e.m_Holder.m_Polygon.GetNumPoints() == polygon.GetNumPoints());
    }
}

void Paste(const uint8_t* data, size_t size) {
    CObjectClipboard* clipboard = CObjectClipboard::Instance();
    Require(CClipboard::Instance()->Set(CObjectClipboard::GetCObjectClipboardFormatname(), data,
                                        uint32_t(size)) == 0);
    CClassInfo* kind = clipboard->GetClassInfoFromClipboardObject();
    Require(clipboard->ObjectOnClipboardIsA(CObject::SGetClassInfo()) == (kind != nullptr));
    g_pPasted = clipboard->GetObjectFromClipboard(true);
    Require((g_pPasted != nullptr) == (kind != nullptr));
    if (!g_pPasted)
        return;
    Require(g_pPasted->GetClassInfo() == kind);

    // The editors paste the block as it came.
    PasteIntoRound(kind);
    PasteIntoPolygon(kind);

    clipboard->CopyToClipboard(g_pPasted);
    // A wrapped text goes back as plain text, anything else as a block.
    const bool text = TemplateSafeCast<CStringWrappedInAnObject>(g_pPasted) != nullptr;
    g_pPastedAgain = clipboard->GetObjectFromClipboard(true);
    Require(g_pPastedAgain && g_pPastedAgain->GetClassInfo() == kind);
    Require(text || clipboard->ObjectOnClipboardIsA(kind));
}

void Clean() {
    delete g_pPasted;
    g_pPasted = nullptr;
    delete g_pPastedAgain;
    g_pPastedAgain = nullptr;
    CClipboard::Instance()->Free();
    // A paste refused half way leaves its bricks in the round: they go, and the
    // editor lays the round again.
    CEditors& e = Editors();
    CBrickLayout& round = e.m_Game.m_Round;
    if (round.GetNumBricks() > e.m_RoundBricks) {
        e.m_pEditor->SelectBrick(nullptr, kSelectBrickReplace);
        for (uint32_t i = e.m_RoundBricks; i < round.GetNumBricks(); ++i)
            e.m_pEditor->SelectBrick(round.GetBrick(i), kSelectBrickAdd);
        e.m_pEditor->Delete();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!BrixFuzz::UseScratchDataFolder("/tmp/brix-fuzz-clipboard-XXXXXX", 32) || !SetUpEditors())
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxBlock)
        return 0;
    BrixFuzz::RunRefusable([&] { Paste(data, size); }, Clean);
    return 0;
}
