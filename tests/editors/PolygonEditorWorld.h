#pragma once
// What the polygon editor's tests share: a holder of a polygon of its own
// that counts what is written into it, a polygon editor over it whose
// polygon space lies at a fixed place of the level editor window, a level
// editor over a playfield with the shipped styles in which the tool is the
// custom tool, input pushed through the event pump at polygon coordinates,
// and the POLY2D record of a polygon read back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/BrickToolPalette.h"
#include "editors/LevelEditor.h"
#include "editors/PolygonEditor.h"
#include "foundation/File.h"
#include "foundation/FileBuf.h"
#include "framework/Polygon2D.h"
#include "framework/Sequence.h"
#include "tests/editors/PickerWorld.h"
#include "tests/windows/ControlFixture.h"

// A polygon of its own; every write counted.
class CTestPolygonHolder : public CPolygon2DHolder {
public:
    const CPolygon2D*   GetpPolygon() const override            { return &m_Polygon; }
    void                SetPolygon(const CPolygon2D* polygon) override {
        m_Polygon = *polygon;
        ++m_Writes;
    }
    CPolygon2D          m_Polygon;
    int                 m_Writes = 0;
};

// The polygon's origin at (300, 250) of the window; switched on it edits its
// holder (or none), and the clipboard keys reach it as they reach the brick tool.
class CTestPolygonEditor : public CPolygonEditor {
public:
    enum : int { kOriginX = 300, kOriginY = 250 };

    CTestPolygonEditor(CBrickLayoutEditorWindow* editor, CPolygon2DHolder* holder)
        : CPolygonEditor(editor), m_pEdited(holder) {}

    void ActiveMessage(unsigned int active) override {
        if (!active)
            ExitingEditPolygonMode();
        SelectPolygon(active ? m_pEdited : nullptr);
    }
    bool WantClipboardMessages() override                       { return true; }
    void GetMousePosRelPolygon(CFPoint* out, const CPoint* point) override {
        out->Set(float(point->x - kOriginX), float(point->y - kOriginY));
    }

    CPolygon2DHolder*   m_pEdited;
};

inline CPolygon2D MakePolygon(const std::vector<CFPoint>& points, bool closed) {
    CPolygon2D polygon;
    for (const CFPoint& p : points)
        polygon.AddPoint(p.x, p.y, uint32_t(-1));
    if (closed)
        polygon.Close();
    return polygon;
}

inline std::vector<CFPoint> PointsOf(const CPolygon2D& polygon) {
    std::vector<CFPoint> points;
    for (uint32_t i = 0; i < polygon.GetNumPoints(); ++i)
        points.push_back(polygon.GetPoint(i));
    return points;
}

// The polygon written as a POLY2D record and read back through the reader.
inline CPolygon2D ThroughPoly2D(const CPolygon2D& polygon) {
    CFile file;
    EXPECT_TRUE(file.Open(new CMemFileBuf, kFileWrite | kFileRead));
    EXPECT_TRUE(polygon.Save(&file));
    file.SeekAbsolute(0);
    CPolygon2D read;
    EXPECT_TRUE(read.Load(&file));
    return read;
}

// A level editor over a playfield of the shipped styles, with a tool of the test's.
class PolygonEditorWorld : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_pWorld = new CPickerWorld;
        // The toolkit's cursors from the world's sequences, as the game binds them.
        for (uint32_t type = 0; type < CJWindow::kStandardCursorCount; ++type)
            m_SavedCursors[type] = CJWindow::StandardMouseCursor[type];
        Screen()->BindStandardCursors(&DefaultSequenceList);
        m_pEditor = new CBrickLayoutEditorWindow(Screen());
        Screen()->AddChild(m_pEditor, kWinPosKeep);
        Screen()->ActivateChild(m_pEditor);
        // The palette keeps out of the way of the polygon's corner of the window.
        if (CJWindow* palette = m_pEditor->GetPalette())
            palette->SetXYPos(560, 20);
        Tick();
    }
    void TearDown() override {
        if (m_pEditor)
            m_pEditor->SelectCustomTool(nullptr);
        delete m_pTool;
        m_pTool = nullptr;
        Screen()->CloseAllChildren();
        Tick();
        m_pEditor = nullptr;
        for (uint32_t type = 0; type < CJWindow::kStandardCursorCount; ++type)
            CJWindow::StandardMouseCursor[type] = m_SavedCursors[type];
        CMouse::Instance()->SetSequence(nullptr);
        delete m_pWorld;
        m_pWorld = nullptr;
        Hold(KMOD_NONE);
        ScreenFixture::TearDown();
    }

    // The test's tool as the editor's custom tool, editing the holder (null: none).
    CTestPolygonEditor* UseTool(CPolygon2DHolder* holder) {
        m_pTool = new CTestPolygonEditor(m_pEditor, holder);
        m_pEditor->SelectCustomTool(m_pTool);
        return m_pTool;
    }
    // The tool loads what its holder holds now.
    void Reload() {
        m_pTool->SelectPolygon(m_pTool->m_pEdited);
    }

    static int X(float x)                       { return CTestPolygonEditor::kOriginX + int(x); }
    static int Y(float y)                       { return CTestPolygonEditor::kOriginY + int(y); }
    void ClickAt(CMouseButtonNumber button, float x, float y, SDLMod mod = KMOD_NONE) {
        Hold(mod);
        Click(button, X(x), Y(y));
        Hold(KMOD_NONE);
    }
    // A left drag from one polygon point to another, in steps; released unless asked not to.
    void DragFromTo(float x0, float y0, float x1, float y1, SDLMod mod = KMOD_NONE, bool release = true) {
        Hold(mod);
        Wait(350);
        Press(kMouseButtonLeft, X(x0), Y(y0));
        Tick();
        Hold(KMOD_NONE);
        for (int step = 1; step <= 4; ++step) {
            MoveTo(X(x0 + (x1 - x0) * float(step) / 4.0f), Y(y0 + (y1 - y0) * float(step) / 4.0f));
            Tick();
        }
        if (release) {
            Release(kMouseButtonLeft, X(x1), Y(y1));
            Tick();
        }
    }
    void TypeKey(SDLKey sym, uint16_t unicode, SDLMod mod = KMOD_NONE) {
        Type(sym, unicode, mod);
        Tick();
        Hold(KMOD_NONE);
    }
    static CSequence* Cursor(const char* name) {
        const int index = DefaultSequenceList.Find((std::string("Sequences/") + name).c_str());
        EXPECT_GE(index, 0) << name;
        return index >= 0 ? DefaultSequenceList.GetObject(uint32_t(index)) : nullptr;
    }
    static CSequence* MouseCursor()             { return CMouse::Instance()->GetSequence(); }

    CPickerWorld*               m_pWorld = nullptr;
    CBrickLayoutEditorWindow*   m_pEditor = nullptr;
    CTestPolygonEditor*         m_pTool = nullptr;
    CSequence*                  m_SavedCursors[CJWindow::kStandardCursorCount] = {};
};
