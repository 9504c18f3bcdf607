// What the image browser's context menu starts over a real asset list in a
// data folder of the test's own: "Create new ..." opens the new-file dialog on
// the folder shown, and saving makes the object file and shows it selected in
// its folder; "Brows Asset Dependencies" opens the dependency browser on the
// selected item in front of the grid's frame window's parent.

#include "editors/ImageBrowser.h"

#include <gtest/gtest.h>

#include "editors/AssetDependencyBrowser.h"
#include "editors/NewFileDialog.h"
#include "objects/ClassInfo.h"
#include "objects/ImageBrowserItemBridge.h"
#include "objects/IntProperty.h"
#include "objects/NewFileOptions.h"
#include "objects/ObjectArrayTemplate.h"
#include "tests/editors/EditorDataFolder.h"
#include "windows/Button.h"
#include "windows/Edit.h"
#include "windows/Menu.h"

// Both statics answer Widget, the ending of the files written in SetUp and of the file the dialog
// saves.
class CBrowsedTestWidget : public CObject {
    DECLARE_CLASS_INFO(CBrowsedTestWidget)
public:
                CBrowsedTestWidget()            { InitProperties(); }
                ~CBrowsedTestWidget() override  { FreeProperties(); }
    static const char* GetSourceDataFileMask()  { return "Widget"; }
    static const char* GetSaveExtension()       { return "Widget"; }
    int         m_Size;
};
DEFINE_CLASS_INFO(CBrowsedTestWidget, CObject, 1.0f, false)
void CBrowsedTestWidget::AddProperties() {
    AddProperty2(new CIntProperty("Size", offsetof(CBrowsedTestWidget, m_Size), sizeof(int), (int*)nullptr,
                                  CProperty::kEditable, 5, nullptr, 0, 0), __FILE__, __LINE__);
}

namespace {

typedef CObjectArrayTemplate<CBrowsedTestWidget> CWidgetList;

// The grid's frame window stand-in: counts what it hears.
class CGridFrame : public CJWindow {
public:
    explicit CGridFrame(const CJWindow* parent) : CJWindow(parent, "Grid Frame") {}
    // Every message is taken as handled; only activations are counted.
    bool ParentNotify(CJWindow*, CNotifyMessage message) override {
        activated += message == kNotifyActivated;
        return true;
    }
    int activated = 0;
};

class ImageBrowserEditing : public EditorDataFolderFixture {
protected:
    void SetUp() override {
        EditorDataFolderFixture::SetUp();
        // The data folder comes from the base fixture, so nothing can be written if its SetUp
        // failed.
        if (HasFatalFailure())
            return;
        // One widget is in the Art subfolder and one at the top, so a shown folder has a way up
        // and a single item before Fresh is added.
        WriteFile("Browsed/Art/Old.Widget", "CBrowsedTestWidget\r\n{\r\n\tSize=3\r\n}\r\n");
        WriteFile("Browsed/Top.Widget", "CBrowsedTestWidget\r\n{\r\n}\r\n");
        m_Widgets.BuildObjectList("Test Widgets", "Browsed", 0);
        m_pFrame = new CGridFrame(Screen());
        CRect at(20, 20, 520, 420);
        m_pFrame->SetPos(&at);
        Screen()->AddChild(m_pFrame);
        m_pGrid = new CImageBrowser(m_pFrame);
        m_pGrid->SetSize(460, 360);
        m_pFrame->AddChild(m_pGrid, kWinPosTopLeft, nullptr, 0, 0, kPlacePixels | kPlaceNoGrow);
        // The data source is set only after the grid has been sized and added to the frame.
        m_pGrid->SetDataSource(&m_Widgets);
    }
    void TearDown() override {
        // Windows are closed before the list is emptied, because the grid reads m_Widgets.
        if (Screen())
            Screen()->CloseAllChildren();
        m_Widgets.RemoveAll();
        EditorDataFolderFixture::TearDown();
    }
    // The grid showing the folder that holds the named item.
    void ShowFolderOf(const char* item) {
        CVirtualTree* tree = m_Widgets.GetVirtualTree();
        ASSERT_NE(tree, nullptr);
        const int index = m_Widgets.Find(item);
        ASSERT_GE(index, 0) << item;
        // Item nodes of the tree are the item's list index cast to a pointer, and the item's
        // parent node is its folder.
        void* folder = tree->GetParentNode(reinterpret_cast<void*>(uintptr_t(index)));
        // The grid is emptied first, then folders are added before items. For Art, that shows the
        // way up and Old.
        m_pGrid->RemoveAll();
        m_pGrid->AddAllFoldersInTreeNode(tree, folder);
        m_pGrid->AddAllItemsInTreeNode(NoImageBrowserBridgeFactory, tree, folder, false);
    }
    void ClickOn(const CJWindow* window) {
        const CRect& r = window->GetScreenRect();
        Click(kMouseButtonLeft, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    // A right click on the grid's empty lower part; the menu it opens, or null.
    CJPullDownMenu* RightClickEmpty() {
        const CRect& at = m_pGrid->GetScreenRect();
        Click(kMouseButtonRight, at.left + 200, at.bottom - 30);
        CJWindow* front = Screen()->GetFirstChild();
        // The frame was the only child of the screen, so any other front window is taken to be the
        // menu the click opened.
        return front && front != m_pFrame ? static_cast<CJPullDownMenu*>(front) : nullptr;
    }

    CWidgetList     m_Widgets;
    CGridFrame*     m_pFrame = nullptr;
    CImageBrowser*  m_pGrid = nullptr;
};

TEST_F(ImageBrowserEditing, CreateNewOpensTheDialogOnTheShownFolderAndTheSavedItemShowsSelected) {
    ASSERT_TRUE(m_pGrid->CanOpenNewDialog());
    ShowFolderOf("Art/Old");
    EXPECT_STREQ(m_pGrid->GetCurrentFolder().GetCharPtr(), "Art");
    CJPullDownMenu* menu = RightClickEmpty();
    ASSERT_NE(menu, nullptr);
    CJWindow* create = menu->FindChildNamed("Create new BrowsedTestWidget");
    ASSERT_NE(create, nullptr) << "the kind is the class name without its C";
    ClickOn(create);

    CJWindow* front = Screen()->GetFirstChild();
    ASSERT_NE(front, nullptr);
    ASSERT_NE(front, m_pFrame) << "the dialog opens in front";
    EXPECT_TRUE(front->GetModalFlag());
    CNewFileDialog* dialog = static_cast<CNewFileDialog*>(front);
    EXPECT_STREQ(dialog->GetTitleASCII(), "Create new BrowsedTestWidget");
    EXPECT_STREQ(dialog->GetLocationEdit()->GetTitleASCII(), "Art") << "the folder the grid shows";
    dialog->GetNameEdit()->SetTitleASCII("Fresh");
    ClickOn(dialog->GetSaveButton());

    EXPECT_TRUE(OnDisk("Browsed/Art/Fresh.Widget"));
    const int made = m_Widgets.Find("Art/Fresh");
    ASSERT_GE(made, 0);
    // The new item's list index is the grid's selection, so Fresh shows selected.
    EXPECT_EQ(m_pGrid->GetCurSel(), uintptr_t(made)) << "the new item shows selected";
    EXPECT_STREQ(m_pGrid->GetSelectionName().GetCharPtr(), "Fresh");
    EXPECT_EQ(m_pGrid->GetNumItems(), 3u) << "the way up, Old and Fresh";
    EXPECT_STREQ(m_pGrid->GetCurrentFolder().GetCharPtr(), "Art");
}

TEST_F(ImageBrowserEditing, BrowsAssetDependenciesOpensOnTheSelectedItem) {
    ShowFolderOf("Top");
    const int top = m_Widgets.Find("Top");
    m_pGrid->SetCurSel(uintptr_t(top));
    ASSERT_EQ(m_pGrid->GetCurSel(), uintptr_t(top));
    // Item rectangles are in the grid's content coordinates. The grid's screen corner is added and
    // the scroll offset subtracted to reach the cell on screen.
    const CRect& cell = m_pGrid->GetItem(uint32_t(m_pGrid->GetListPositionIndexFromNode(uintptr_t(top))))->m_Rect;
    const CRect& at = m_pGrid->GetScreenRect();
    Click(kMouseButtonRight, at.left + cell.left + 10, at.top + cell.top + 5 - m_pGrid->GetScrollY());
    CJWindow* menu = Screen()->GetFirstChild();
    ASSERT_NE(menu, m_pFrame);
    CJWindow* browse = menu->FindChildNamed("Brows Asset Dependencies");
    ASSERT_NE(browse, nullptr);
    ASSERT_TRUE(browse->IsEnabled());
    ClickOn(browse);

    CJWindow* front = Screen()->GetFirstChild();
    ASSERT_NE(front, nullptr);
    ASSERT_STREQ(front->GetTitleASCII(), "Asset Dependency Browser") << "in front of the frame window's parent";
    CAssetDependencyBrowserWindow* window = static_cast<CAssetDependencyBrowserWindow*>(front);
    EXPECT_EQ(window->GetCurrentList(), &m_Widgets);

    // Nothing selected: nothing opens.
    front->Destroy();
    // kArrayAbsent clears the selection. With nothing selected, the call must add no window, so
    // the screen's child count stays the same.
    m_pGrid->SelectItemByListPosition(kArrayAbsent);
    const uint32_t before = Screen()->GetNumChildren();
    m_pGrid->DoBrowsAssetDependencies();
    EXPECT_EQ(Screen()->GetNumChildren(), before);
}

} // namespace
