// The object editor over an array of 100 embedded elements of 5 number
// properties each (a count row, 500 element rows and an append row), on an
// 800 x 600 32-bit screen window with the game's default font.
// Editor/Build: the window built on the object, its rows laid out, alone.
// Editor/InsertSlot: a slot inserted before element 50 with the count row's
// button, as a designer does: the element count changes and the whole editor
// is rebuilt (the old window freed, a new one built, the focus put on the new
// element's row). The goal is at most 16 ms for the insert. Milliseconds.
//
// The data folder is BRIX_DATA_DIR, else the repository's data/ three folders
// above the program (build/<name>/bench/bench_editors_propertyeditors).
#include <benchmark/benchmark.h>

#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "drawing/FontList.h"
#include "bench/BenchDataFolder.h"
#include "editors/ArrayPropertyEditors.h"
#include "editors/ObjectEditor.h"
#include "foundation/File.h"
#include "foundation/PathUtils.h"
#include "images/Frame.h"
#include "images/FreeTypeFontFace.h"
#include "objects/ArrayProperty.h"
#include "objects/IntProperty.h"
#include "objects/Object.h"
#include "windows/Button.h"
#include "windows/ScreenWindow.h"

class CBenchCell : public CObject {
    DECLARE_CLASS_INFO(CBenchCell)
public:
                CBenchCell()                { InitProperties(); }
                ~CBenchCell() override      { FreeProperties(); }
    int         m_Values[5];
};

class CBenchGrid : public CObject {
    DECLARE_CLASS_INFO(CBenchGrid)
public:
                CBenchGrid()                { InitProperties(); }
                ~CBenchGrid() override      { FreeProperties(); }
    unsigned    m_Count = 0;
    CBenchCell* m_pCells = nullptr;
};

DEFINE_CLASS_INFO(CBenchCell, CObject, 1.0f, false)
void CBenchCell::AddProperties() {
    static const char* const kNames[5] = {"Width", "Height", "Depth", "Speed", "Score"};
    for (unsigned i = 0; i < 5; ++i)
        AddProperty2(new CIntProperty(kNames[i], unsigned(offsetof(CBenchCell, m_Values) + i * sizeof(int)),
                                      sizeof(int), nullptr, CProperty::kEditable, int(i), nullptr, 0, 1000),
                     __FILE__, __LINE__);
}

DEFINE_CLASS_INFO(CBenchGrid, CObject, 1.0f, false)
void CBenchGrid::AddProperties() {
    AddProperty2(new CObjectArrayProperty("Cells", offsetof(CBenchGrid, m_Count), sizeof(unsigned int), nullptr,
                                          offsetof(CBenchGrid, m_pCells), sizeof(CBenchCell*), nullptr,
                                          CBenchCell::SGetClassInfo(), CProperty::kEditable, nullptr),
                 __FILE__, __LINE__);
}

namespace {

typedef CTopArrayPropertyEditor<CObjectArrayProperty> CTop;

// The screen window, and the grid of 100 cells.
struct CScene {
    CScene() {
        strcpy(pDataDir, BenchDataFolder().c_str());
        ForgetFolderListings();
        CFrame::SetDefaultGraphicBitDepth(32);
        CFreeTypeFontFace::BuildTrueTypeFontList();
        FontList.BuildObjectList("Fonts", "Resources|Fonts", 0);
        frame.Initialize(800, 600, 32);
        screen = new CScreenWindow(&frame, FontList.GetObject("Fonts/Default"));
        cells = static_cast<const CObjectArrayProperty*>(grid.GetClassInfo()->FindProperty("Cells"));
        cells->SetCount(InstanceDataOf(&grid), 100);
    }
    CObjectEditor* Open() {
        CObjectEditor* editor = new CObjectEditor(screen, &grid, &grid, false);
        screen->AddChildAsFirst(editor);
        return editor;
    }
    static void Close() {
        CJWindow::CDeferredFreeScope scope;
        if (CObjectEditor* editor = CObjectEditor::m_pGlobalObjectEditor)
            editor->Destroy();
    }

    CFrame                      frame;
    CScreenWindow*              screen = nullptr;
    CBenchGrid                  grid;
    const CObjectArrayProperty* cells = nullptr;
};

CScene& Scene() {
    static CScene* s_Scene = new CScene;
    return *s_Scene;
}

void BM_EditorBuild(benchmark::State& state) {
    CScene& scene = Scene();
    for (auto _ : state) {
        CObjectEditor* editor = scene.Open();
        benchmark::DoNotOptimize(editor);
        state.PauseTiming();
        CScene::Close();
        state.ResumeTiming();
    }
    state.counters["rows"] = benchmark::Counter(double(CBenchCell::SGetClassInfo()->GetPropertyCount() * 100 + 2));
}
BENCHMARK(BM_EditorBuild)->Name("Editor/Build")->Unit(benchmark::kMillisecond);

void BM_EditorInsertSlot(benchmark::State& state) {
    CScene& scene = Scene();
    CInstanceData* data = InstanceDataOf(&scene.grid);
    const CProperty* width = CBenchCell::SGetClassInfo()->FindProperty("Width");
    for (auto _ : state) {
        state.PauseTiming();
        scene.cells->SetCount(data, 100);
        CObjectEditor* editor = scene.Open();
        editor->SetCurPropertyEditor(CObjectEditor::FindEditor(scene.cells->GetElement(data, 50), width, 0));
        editor->Update(1.0f / 60.0f);                   // the count row hears which element is current
        CTop* top = static_cast<CTop*>(CObjectEditor::FindEditor(data, scene.cells, 0));
        CJButton* insert = top->GetInsertButton();
        state.ResumeTiming();
        {
            CJWindow::CDeferredFreeScope scope;         // the old window freed at its end, as after an event
            top->ParentNotify(insert, kNotifyActivated);
        }
        state.PauseTiming();
        if (scene.cells->GetCount(data) != 101)
            state.SkipWithError("the slot was not inserted");
        CScene::Close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EditorInsertSlot)->Name("Editor/InsertSlot")->Unit(benchmark::kMillisecond);

} // namespace
