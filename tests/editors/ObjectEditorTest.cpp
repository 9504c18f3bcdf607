// The object editor window: pages and rows, editing through a row, saving on
// closing, read-only files, the back history, rebuilding and quitting.

#include "tests/common/GoldenPicture.h"
#include "tests/windows/RealWindowPicture.h"
#include "tests/common/KilledSave.h"
#include "tests/editors/ObjectEditorFixture.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "editors/LevelEditor.h"
#include "editors/NumberPropertyEditors.h"
#include "framework/ParticleGeneratorInfo.h"
#include "windows/Edit.h"
#include "windows/Spin.h"
#include "objects/DynamicProperty.h"
#include "drawing/Font.h"
#include "drawing/ScreenFrame.h"
#include "foundation/File.h"
#include "framework/Clipboard.h"
#include "shell/Tutorial.h"
#include "sound/SoundList.h"
#include "tests/common/PngWriter.h"
#include "tests/common/XvfbWindow.h"
#include "windows/MessageBox.h"

DEFINE_CLASS_INFO(CEditorTestGadget, CObject, 1.0f, false)
void CEditorTestGadget::AddProperties() {
    AddProperty2(new CIntProperty("Speed", offsetof(CEditorTestGadget, m_Speed), sizeof(int), (int*)nullptr,
                                  CProperty::kEditable, 5, nullptr, 0, 1000), __FILE__, __LINE__);
    GetLastProperty()->SetDescription("How fast it goes");
    AddProperty2(new CIntProperty("Look/Colour", offsetof(CEditorTestGadget, m_Colour), sizeof(int), (int*)nullptr,
                                  CProperty::kEditable, 1, nullptr, 0, 1000), __FILE__, __LINE__);
    AddProperty2(new CIntProperty("Sound/Volume", offsetof(CEditorTestGadget, m_Volume), sizeof(int), (int*)nullptr,
                                  CProperty::kReadOnly, 7, nullptr, 0, 1000), __FILE__, __LINE__);
    AddProperty2(new CIntProperty("Sound/Hidden", offsetof(CEditorTestGadget, m_Hidden), sizeof(int), (int*)nullptr,
                                  CProperty::kNotEditable, 0, nullptr, 0, 1000), __FILE__, __LINE__);
    AddProperty2(new CIntProperty("look/Shade", offsetof(CEditorTestGadget, m_Shade), sizeof(int), (int*)nullptr,
                                  CProperty::kEditable, 2, nullptr, 0, 1000), __FILE__, __LINE__);
    for (int i = 0; i < kTallRows; ++i) {
        char name[32];
        snprintf(name, sizeof name, "Tall/Row %d", i + 1);
        AddProperty2(new CIntProperty(name, unsigned(offsetof(CEditorTestGadget, m_Rows) + i * sizeof(int)),
                                      sizeof(int), (int*)nullptr, CProperty::kEditable, i, nullptr, 0, 1000),
                     __FILE__, __LINE__);
    }
}

// A class whose property names run long, as the round's power-up settings do.
class CEditorTestLongNames : public CObject {
    DECLARE_CLASS_INFO(CEditorTestLongNames)
public:
                CEditorTestLongNames()          { InitProperties(); }
                ~CEditorTestLongNames() override { FreeProperties(); }
    int         m_Count = 0;
    int         m_Chance = 0;
    int         m_Short = 0;
};

DEFINE_CLASS_INFO(CEditorTestLongNames, CObject, 1.0f, false)
void CEditorTestLongNames::AddProperties() {
    AddProperty2(new CIntProperty("Maximum Simultaneous PlugIns Count", offsetof(CEditorTestLongNames, m_Count),
                                  sizeof(int), (int*)nullptr, CProperty::kEditable, 0, nullptr, 0, 1000),
                 __FILE__, __LINE__);
    AddProperty2(new CIntProperty("Additional Chance Of Getting Conditional Extra Life",
                                  offsetof(CEditorTestLongNames, m_Chance), sizeof(int), (int*)nullptr,
                                  CProperty::kEditable, 0, nullptr, 0, 1000), __FILE__, __LINE__);
    AddProperty2(new CIntProperty("Short", offsetof(CEditorTestLongNames, m_Short), sizeof(int), (int*)nullptr,
                                  CProperty::kEditable, 0, nullptr, 0, 1000), __FILE__, __LINE__);
}

DEFINE_CLASS_INFO(CEditorTestFramedGadget, CEditorTestGadget, 1.0f, false)
void CEditorTestFramedGadget::AddProperties() {}

DEFINE_CLASS_INFO(CEditorTestHolder, CObject, 1.0f, false)
void CEditorTestHolder::AddProperties() {
    AddProperty2(new CPObjectProperty("Held", offsetof(CEditorTestHolder, m_pHeld), sizeof(CObject*), nullptr,
                                      CEditorTestGadget::SGetClassInfo(), CProperty::kEditable,
                                      CEditorTestGadget::SGetClassInfo(), nullptr), __FILE__, __LINE__);
}

namespace {

CIntProperty* DynamicProperty(const char* name, CDynamicPropertyOptions option) {
    CIntProperty* p = new CIntProperty(name, 0, sizeof(int), nullptr, CProperty::kEditable, 3, nullptr, 0, 9);
    p->RegisterForUseOn(CEditorTestGadget::SGetClassInfo(), option);
    return p;
}
CIntProperty* const s_Bonus = DynamicProperty("Editor Test Bonus", 0);
CIntProperty* const s_Locked = DynamicProperty("Editor Test Locked", 1);
CIntProperty* const s_Unoffered = DynamicProperty("Editor Test Unoffered", 2);

// The edited objects outlive every window the fixture closes.
class ObjectEditor : public ObjectEditorFixture {
protected:
    CEditorTestGadget       gadget;
    CEditorTestGadget       first;
    CEditorTestGadget       second;
    CEditorTestHolder       holder;
    CTutorialDisplayOptions options;
    CEditorTestFramedGadget framed;
};

TEST_F(ObjectEditor, RowsGoOnPagesByCategoryWithLabelsAndTallPagesScroll) {
    Keep(0, &gadget, "Gadget.Object.txt");
    CObjectEditor* editor = Open(&gadget, &gadget);
    ASSERT_EQ(Open(), editor);
    EXPECT_STREQ(editor->GetTitleASCII(), "Gadget.Object : CEditorTestGadget");

    // One page per category in order of first use; "Look" and "look" share one.
    const char* const pages[] = {"General", "Look", "Sound", "Tall"};
    CJTabControl* tabs = editor->GetTabControl();
    ASSERT_EQ(tabs->GetPageCount(), 4u);
    ASSERT_EQ(editor->GetNumCatagories(), 4u);
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_STREQ(tabs->GetPage(i)->GetTitleASCII(), pages[i]);
        EXPECT_EQ(editor->GetCatagoryAt(i)->m_pWindow, tabs->GetPage(i));
    }
    // Every shown property has a row; the hidden one none.
    EXPECT_EQ(editor->GetNumPropertyEditors(), 4u + CEditorTestGadget::kTallRows);
    EXPECT_EQ(CObjectEditor::FindEditor(&gadget, "Hidden", 0), nullptr);
    ASSERT_NE(Row(&gadget, "Speed"), nullptr);
    EXPECT_EQ(CObjectEditor::FindEditor(&gadget, "Speed", 1), nullptr);
    EXPECT_EQ(CObjectEditor::FindEditor(&gadget, "No Such Property", 0), nullptr);

    const struct {
        const char* property;
        const char* label;
        uint32_t    page;
        bool        enabled;
    } rows[] = {
        {"Speed", "Speed:", 0, true},  {"Colour", "Colour:", 1, true}, {"Shade", "Shade:", 1, true},
        {"Volume", "Volume:", 2, false}, {"Row 40", "Row 40:", 3, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.property);
        CTestNumberRow* row = Row(&gadget, r.property);
        ASSERT_NE(row, nullptr);
        ASSERT_NE(row->GetLabel(), nullptr);
        EXPECT_STREQ(row->GetLabel()->GetTitleASCII(), r.label);
        EXPECT_EQ(row->GetLabel()->GetParent(), tabs->GetPage(r.page));
        EXPECT_EQ(row->GetLabel()->IsEnabled(), r.enabled);
        EXPECT_EQ(row->Plus()->IsEnabled(), r.enabled);
        // The controls stand right of the label, on its line.
        EXPECT_GE(row->Plus()->GetPos().left, row->GetLabel()->GetPos().right);
    }
    // A category's labels are as wide as its widest, left edges aligned.
    EXPECT_EQ(Row(&gadget, "Colour")->GetLabel()->GetWidth(), Row(&gadget, "Shade")->GetLabel()->GetWidth());
    EXPECT_EQ(Row(&gadget, "Colour")->GetLabel()->GetPos().left, Row(&gadget, "Shade")->GetLabel()->GetPos().left);
    EXPECT_STREQ(Row(&gadget, "Speed")->GetLabel()->GetToolTip().GetCharPtr(), "How fast it goes");

    // Only the tall page scrolls; no page is taller than the screen less 40.
    for (uint32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        CJWindow* page = tabs->GetPage(i);
        EXPECT_LE(page->GetHeight(), 560);
        EXPECT_EQ(page->GetVerticalScrollBar() != nullptr, i == 3);
    }
    EXPECT_GT(tabs->GetPage(3)->GetVirtualHeight(), 560);
    EXPECT_LE(editor->GetHeight(), 560);

    // "Insert Property   " offers the dynamic properties not yet on the object.
    CJMenuItem* edit = static_cast<CJMenuItem*>(editor->GetMenuBar()->FindChildNamed("Edit"));
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(edit->GetSubMenu(), nullptr);
    CJWindow* browse = edit->GetSubMenu()->FindChildNamed("Browse Asset Dependencies");
    ASSERT_NE(browse, nullptr);
    EXPECT_FALSE(browse->IsEnabled());
    CJMenuItem* insert = static_cast<CJMenuItem*>(edit->GetSubMenu()->FindChildNamed("Insert Property   "));
    ASSERT_NE(insert, nullptr);
    ASSERT_NE(insert->GetSubMenu(), nullptr);
    ASSERT_NE(insert->GetSubMenu()->FindChildNamed("Editor Test Bonus"), nullptr);
    EXPECT_TRUE(insert->GetSubMenu()->FindChildNamed("Editor Test Bonus")->IsEnabled());
    ASSERT_NE(insert->GetSubMenu()->FindChildNamed("Editor Test Locked"), nullptr);
    EXPECT_FALSE(insert->GetSubMenu()->FindChildNamed("Editor Test Locked")->IsEnabled());
    EXPECT_EQ(insert->GetSubMenu()->FindChildNamed("Editor Test Unoffered"), nullptr);

    // No history to go back to: no back button.
    EXPECT_EQ(editor->GetBackButton(), nullptr);
    EXPECT_EQ(CObjectEditor::History.GetCount(), 1u);
}

// The title names the file without its extension, however long the extension
// is, and the class.
TEST_F(ObjectEditor, TheTitleNamesTheFileWithoutItsExtensionWhateverItsLength) {
    const struct {
        const char* file;
        const char* title;
    } cases[] = {
        {"MyRounds.BrixelonDR", "MyRounds : CEditorTestGadget"},
        {"First Light.Brixelon", "First Light : CEditorTestGadget"},
        {"Gadget.Object.txt", "Gadget.Object : CEditorTestGadget"},
        {"Plain", "Plain : CEditorTestGadget"},
    };
    for (const auto& c : cases) {
        Keep(0, &gadget, c.file);
        CObjectEditor* editor = Open(&gadget, &gadget);
        EXPECT_STREQ(editor->GetTitleASCII(), c.title) << c.file;
        Screen()->CloseAllChildren();
        Tick();
    }
}

// However long a property's name, its label shows the whole name: the labels
// of a page all take the widest one's width, and each text fits inside it.
TEST_F(ObjectEditor, ALongPropertyNameShowsWholeInItsLabel) {
    CEditorTestLongNames longNames;
    Keep(0, &longNames, "Long Names.Object.txt");
    Open(&longNames, &longNames);
    for (const char* name : {"Maximum Simultaneous PlugIns Count", "Additional Chance Of Getting Conditional Extra Life",
                             "Short"}) {
        CPropertyEditor* row = CObjectEditor::FindEditor(&longNames, name, 0);
        ASSERT_NE(row, nullptr) << name;
        CJWindow* label = row->GetLabel();
        ASSERT_NE(label, nullptr) << name;
        CFont* font = label->GetFont();
        ASSERT_NE(font, nullptr);
        EXPECT_GE(label->GetWidth(), int(font->GetWidth(label->GetTitleJ())) + 2 * label->GetSpaceAroundText())
            << label->GetTitleASCII();
    }
    Screen()->CloseAllChildren();
    Tick();
}

TEST_F(ObjectEditor, AddingADynamicPropertyRebuildsWithItsRowAndDropsItFromTheMenu) {
    Keep(0, &gadget, "Gadget.Object.txt");
    CObjectEditor* editor = Open(&gadget, &gadget);
    {
        CJWindow::CDeferredFreeScope scope;
        const int index = gadget.GetDynamicPropertyRegistry()->FindProperty(s_Bonus);
        ASSERT_GE(index, 0);
        editor->AddDynamicProperty(unsigned(index));
    }
    EXPECT_TRUE(gadget.HasA(s_Bonus));
    CObjectEditor* rebuilt = Open();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_NE(CObjectEditor::FindEditor(gadget.FindDynamicProperty(s_Bonus), s_Bonus, 0), nullptr);
    CJMenuItem* edit = static_cast<CJMenuItem*>(rebuilt->GetMenuBar()->FindChildNamed("Edit"));
    CJMenuItem* insert = static_cast<CJMenuItem*>(edit->GetSubMenu()->FindChildNamed("Insert Property   "));
    EXPECT_EQ(insert->GetSubMenu()->FindChildNamed("Editor Test Bonus"), nullptr);
    EXPECT_EQ(CObjectEditor::History.GetCount(), 1u);
    (void)s_Locked;
    (void)s_Unoffered;
}

// The shipped "Tutorial Display Options" edited by a click, saved by Escape
// and read back the same.
TEST_F(ObjectEditor, AClickedRowChangesTheValueAndEscapeRewritesTheFileOnce) {
    const std::string shipped = std::string(BRIX_SOURCE_DIR) + "/data/Resources/Tutorial Display Options.Object.txt";
    ASSERT_NE(UseBrixelonTheme(), nullptr);             // the options name a skin theme and sounds
    SoundList.BuildFileList("Sounds", "Sounds", ".wav", ".ogg");
    ASSERT_TRUE(options.ReadAscii(shipped.c_str(), 0));
    const std::string path = Keep(0, &options, "Tutorial Display Options.Object.txt");
    const std::string before = Contents(path);
    AgeFile(path);
    const int savesBefore = CTestFiles::Get().m_SaveAttempts;

    CObjectEditor* editor = Open(&options, &options);
    EXPECT_STREQ(editor->GetTitleASCII(), "Tutorial Display Options.Object : CTutorialDisplayOptions");
    CTestNumberRow* width = Row(&options, "Maximum Text Width");
    ASSERT_NE(width, nullptr);
    ClickOn(width->Plus());
    EXPECT_EQ(options.GetMaximumTextWidth(), 481u);
    EXPECT_EQ(Contents(path), before);                  // nothing written while editing

    Type(SDLK_ESCAPE, 27);
    Tick();
    EXPECT_EQ(Open(), nullptr);
    EXPECT_EQ(CTestFiles::Get().m_SaveAttempts, savesBefore + 1);
    const std::string after = Contents(path);
    EXPECT_NE(after.find("Maximum Text Width=481\r\n"), std::string::npos);
    EXPECT_NE(ModificationTime(path), 1000000000);
    CTutorialDisplayOptions reloaded;
    ASSERT_TRUE(reloaded.ReadAscii(path.c_str(), 0));
    EXPECT_TRUE(reloaded.IsSame(&options));
}

TEST_F(ObjectEditor, AnUnchangedOpenAndCloseLeavesTheFilesBytesAndTime) {
    const std::string path = Keep(0, &gadget, "Gadget.Object.txt");
    const std::string before = Contents(path);
    AgeFile(path);
    Open(&gadget, &gadget);
    Type(SDLK_ESCAPE, 27);
    Tick();
    EXPECT_EQ(Open(), nullptr);
    EXPECT_EQ(Contents(path), before);
    EXPECT_EQ(ModificationTime(path), 1000000000);
    EXPECT_EQ(Screen()->FindChildNamed("Save Failed"), nullptr);
}

// The shipped particle generator "Sparks" with its number rows as the game
// makes them: a digit typed into each row and taken away again leaves the
// file's bytes and time alone when the editor closes.
TEST_F(ObjectEditor, AChangeTakenBackBeforeClosingLeavesTheShippedFileAlone) {
    SetPropertyEditorMaker(kPropertyEditorNumber, m_SavedMaker);
    const std::string shipped = std::string(BRIX_SOURCE_DIR) + "/data/Resources/Particles/Sparks.PGen";
    CParticleGeneratorInfo sparks;
    ASSERT_TRUE(sparks.ReadAscii(shipped.c_str(), 0));
    const std::string path = Keep(0, &sparks, "Sparks.PGen");
    const std::string before = Contents(shipped);
    if (FILE* file = fopen(path.c_str(), "wb")) {
        fwrite(before.data(), 1, before.size(), file);
        fclose(file);
    }
    ASSERT_EQ(Contents(path), before);
    AgeFile(path);

    Open(&sparks, &sparks);
    for (const char* name : {"Particles", "Velocity", "Cone Angle"}) {
        SCOPED_TRACE(name);
        CPropertyEditor* row = CObjectEditor::FindEditor(&sparks, name, 0);
        ASSERT_NE(row, nullptr);
        CJSpin* spin = strcmp(name, "Particles") == 0 ? static_cast<CUintSpinPropertyEditor*>(row)->GetSpin()
                                                      : static_cast<CFloatSpinPropertyEditor*>(row)->GetSpin();
        CJEdit* edit = spin->GetEdit();
        ClickOn(edit);
        Type(SDLK_END, 0);
        Tick();
        // The last digit taken away and typed again (a digit added could pass
        // the row's greatest value, "360" degrees, and be refused).
        const std::string shown = edit->GetTitleASCII();
        ASSERT_FALSE(shown.empty());
        const char last = shown.back();
        ASSERT_TRUE(last >= '0' && last <= '9') << shown;
        Type(SDLK_BACKSPACE, 8);
        Tick();
        EXPECT_EQ(std::string(edit->GetTitleASCII()), shown.substr(0, shown.size() - 1));
        Type(SDLKey(SDLK_0 + (last - '0')), uint16_t(last));
        Tick();
        EXPECT_EQ(std::string(edit->GetTitleASCII()), shown);
        // A step down and back up by the arrows; a shown value rounded
        // ("360.00003" degrees) comes back as the round one.
        ClickOn(spin->GetDownButton());
        EXPECT_NE(std::string(edit->GetTitleASCII()), shown);
        ClickOn(spin->GetUpButton());
        EXPECT_NEAR(edit->GetFloatValue(), atof(shown.c_str()), 0.001);
    }
    Type(SDLK_ESCAPE, 27);
    Tick();
    EXPECT_EQ(Open(), nullptr);
    EXPECT_EQ(Contents(path), before);
    EXPECT_EQ(ModificationTime(path), 1000000000) << "not written";
}

// A read-only file: every row disabled; Shift while opening enables them
// except the read-only property's; a save that fails says so and the file
// keeps its old text.
TEST_F(ObjectEditor, AReadOnlyFileDisablesEveryRowUnlessShiftIsHeldAndAFailedSaveSaysSo) {
    const std::string path = Keep(0, &gadget, "Gadget.Object.txt");
    const std::string before = Contents(path);
    CTestFiles::Get().m_ReadOnly = true;
    const struct {
        SDLMod  held;
        bool    enabled;
    } cases[] = {{KMOD_NONE, false}, {KMOD_LSHIFT, true}, {KMOD_RSHIFT, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        Hold(c.held);
        CObjectEditor* editor = Open(&gadget, &gadget);
        Hold(KMOD_NONE);
        EXPECT_EQ(editor->GetWritable(), c.enabled);
        for (uint32_t i = 0; i < editor->GetNumPropertyEditors(); ++i) {
            CTestNumberRow* row = static_cast<CTestNumberRow*>(editor->GetPropertyEditor(i));
            const bool readOnly = row->GetProperty()->GetEditable() == CProperty::kReadOnly;
            EXPECT_EQ(row->GetLabel()->IsEnabled(), c.enabled && !readOnly);
            EXPECT_EQ(row->Plus()->IsEnabled(), c.enabled && !readOnly);
        }
        editor->Close();
        Tick();
        // Only a window that let the user edit complains.
        CJWindow* box = Screen()->FindChildNamed("Save Failed");
        EXPECT_EQ(box != nullptr, c.enabled);
        if (box) {
            const CJStatic* text = static_cast<CJMessageBox*>(box)->GetTextWindow();
            ASSERT_NE(text, nullptr);
            std::string shown;                          // a long text is wrapped at line breaks
            for (const char* c = text->GetTitleASCII(); *c; ++c)
                if (*c != '\n' && *c != '\r')
                    shown += *c;
            EXPECT_NE(shown.find(path), std::string::npos) << shown;
            box->Destroy();
        }
    }
    // Edited with Shift, refused on closing: the old text stays.
    Hold(KMOD_LSHIFT);
    Open(&gadget, &gadget);
    Hold(KMOD_NONE);
    ClickOn(Row(&gadget, "Speed")->Plus());
    EXPECT_EQ(gadget.m_Speed, 6);
    Open()->Close();
    Tick();
    EXPECT_NE(Screen()->FindChildNamed("Save Failed"), nullptr);
    EXPECT_EQ(Contents(path), before);
}

TEST_F(ObjectEditor, BackReturnsToTheObjectBeforeOnItsPageAndScrollByButtonOrIndexThree) {
    Keep(0, &first, "First.Object.txt");
    Keep(1, &second, "Second.Object.txt");
    for (bool byButton : {false, true}) {
        SCOPED_TRACE(byButton);
        CObjectEditor* editor = Open(&first, &first);
        editor->GetTabControl()->ActivatePage(3);
        editor->GetTabControl()->GetPage(3)->SetYScrollOffset(120);
        const int scroll = editor->GetTabControl()->GetPage(3)->GetScrollY();
        EXPECT_GT(scroll, 0);
        {
            CJWindow::CDeferredFreeScope scope;
            ObjectEditorSaysToSelectObect(&second, &second);
        }
        Tick();
        ASSERT_NE(Open(), nullptr);
        EXPECT_EQ(Open()->GetObject(), &second);
        EXPECT_EQ(CObjectEditor::History.GetCount(), 2u);
        EXPECT_EQ(Open()->GetTabControl()->GetCurrentPage(), 0u);
        ASSERT_NE(Open()->GetBackButton(), nullptr);
        CJString back;
        back << static_cast<unsigned short>(0x25C4) << " Back";
        EXPECT_STREQ(Open()->GetBackButton()->GetTitleJ().GetCharPtr(), back.GetCharPtr());

        if (byButton)
            ClickOn(Open()->GetBackButton());
        else
            PressBackButton(Open());
        ASSERT_NE(Open(), nullptr);
        EXPECT_EQ(Open()->GetObject(), &first);
        EXPECT_EQ(CObjectEditor::History.GetCount(), 1u);
        EXPECT_EQ(Open()->GetBackButton(), nullptr);
        EXPECT_EQ(Open()->GetTabControl()->GetCurrentPage(), 3u);
        EXPECT_EQ(Open()->GetTabControl()->GetPage(3)->GetScrollY(), scroll);
        // A single entry: Back does nothing.
        CObjectEditor* still = Open();
        PressBackButton(still);
        EXPECT_EQ(Open(), still);
        still->Close();
        Tick();
    }
}

TEST_F(ObjectEditor, RebuildingComesBackOnTheSamePageAndScrollWithoutFinishingTheEdit) {
    Keep(0, &gadget, "Gadget.Object.txt");
    CObjectEditor* editor = Open(&gadget, &gadget);
    editor->GetTabControl()->ActivatePage(3);
    editor->GetTabControl()->GetPage(3)->SetYScrollOffset(80);
    const int scroll = editor->GetTabControl()->GetPage(3)->GetScrollY();
    const int saves = CTestFiles::Get().m_SaveAttempts;
    {
        CJWindow::CDeferredFreeScope scope;
        editor->RebuildDialog();
    }
    EXPECT_FALSE(CObjectEditor::sm_RebuildingObjectEditorOnly);
    ASSERT_NE(Open(), nullptr);
    EXPECT_NE(Open(), editor);
    EXPECT_EQ(CTestFiles::Get().m_SaveAttempts, saves + 1);     // the closing window still saved
    EXPECT_EQ(CObjectEditor::History.GetCount(), 1u);
    EXPECT_EQ(Open()->GetTabControl()->GetCurrentPage(), 3u);
    EXPECT_EQ(Open()->GetTabControl()->GetPage(3)->GetScrollY(), scroll);
}

// Deleting an object that any entry names, also one freed with its owner,
// empties the history, and Back afterwards reaches nothing freed.
TEST_F(ObjectEditor, AnObjectFreedWithItsOwnerEmptiesTheHistoryAndBackStaysPut) {
    holder.ResetToDefault();
    Keep(0, &holder, "Holder.Object.txt");
    ASSERT_NE(holder.m_pHeld, nullptr);
    CObject* held = holder.m_pHeld;
    Open(&holder, &holder);
    {
        CJWindow::CDeferredFreeScope scope;
        ObjectEditorSaysToSelectObect(held, &holder);
    }
    {
        CJWindow::CDeferredFreeScope scope;
        ObjectEditorSaysToSelectObect(&holder, &holder);
    }
    Tick();
    EXPECT_EQ(CObjectEditor::History.GetCount(), 3u);
    const CProperty* property = CEditorTestHolder::SGetClassInfo()->FindProperty("Held");
    ASSERT_NE(property, nullptr);
    property->ResetToDefault(InstanceDataOf(&holder));  // the old gadget freed, a new one made
    EXPECT_EQ(CObjectEditor::History.GetCount(), 0u);
    CObjectEditor* still = Open();
    PressBackButton(still);
    EXPECT_EQ(Open(), still);
    EXPECT_EQ(Open()->GetObject(), &holder);
}

TEST_F(ObjectEditor, ClipboardRequestsReachTheRowWithTheFocusAndQueriesTouchNothing) {
    Keep(0, &gadget, "Gadget.Object.txt");
    CObjectEditor* editor = Open(&gadget, &gadget);
    CTestNumberRow* shade = Row(&gadget, "Shade");
    editor->SetCurPropertyEditor(shade);
    EXPECT_EQ(editor->GetTabControl()->GetCurrentPage(), 1u);
    EXPECT_EQ(editor->GetCurPropertyEditor(), shade);
    CClipboard::Instance()->SetText(CJString("untouched"));
    EXPECT_TRUE(editor->Copy(CJWindow::kClipboardQuery));
    CJString text;
    ASSERT_TRUE(CClipboard::Instance()->GetText(&text));
    EXPECT_STREQ(text.GetCharPtr(), "untouched");
    EXPECT_TRUE(editor->Copy(CJWindow::kClipboardPerform));
    ASSERT_TRUE(CClipboard::Instance()->GetText(&text));
    EXPECT_STREQ(text.GetCharPtr(), "2");
    CClipboard::Instance()->SetText(CJString("44"));
    EXPECT_TRUE(editor->Paste(CJWindow::kClipboardPerform));
    EXPECT_EQ(gadget.m_Shade, 44);
    EXPECT_EQ(gadget.m_Colour, 1);

    // A left press on another row's line picks that row.
    CTestNumberRow* colour = Row(&gadget, "Colour");
    const CRect& label = colour->GetLabel()->GetVisibleScreenRect();
    Click(kMouseButtonLeft, label.left + 2, (label.top + label.bottom) / 2);
    EXPECT_EQ(editor->GetCurPropertyEditor(), colour);
}

// Quitting with the editor open saves the edited object before the process ends.
TEST_F(ObjectEditor, QuittingWithTheEditorOpenSavesTheNewText) {
    const std::string path = Keep(0, &gadget, "Gadget.Object.txt");
    const int code = ExitCodeOfQuittingChild([&] {
        Open(&gadget, &gadget);
        gadget.m_Speed = 99;
    });
    EXPECT_EQ(code, 0) << "the quit ends the process by itself";
    EXPECT_NE(Contents(path).find("Speed=99\r\n"), std::string::npos);
}

} // namespace

namespace {

// The editor under the shipped theme: the tall page with its scroll bar and
// the current row darkened, the back button, and the page with the
// read-only row greyed.
class ObjectEditorPicture : public ObjectEditor {
protected:
    CObjectEditor* OpenThemedOnSecond() {
        CSkinTheme* theme = UseBrixelonTheme();
        EXPECT_NE(theme, nullptr);
        Screen()->SetSkinTheme(theme);
        Keep(0, &first, "First.Object.txt");
        Keep(1, &gadget, "Gadget.Object.txt");
        Open(&first, &first);
        {
            CJWindow::CDeferredFreeScope scope;
            ObjectEditorSaysToSelectObect(&gadget, &gadget);
        }
        CObjectEditor* editor = Open();
        editor->SetPosAndSize(20, 20, 420, 360);
        Screen()->ActivateChild(editor);
        editor->GetTabControl()->ActivatePage(3);
        editor->SetCurPropertyEditor(Row(&gadget, "Row 3"));
        editor->GetTabControl()->GetPage(3)->SetYScrollOffset(16);
        Tick();
        return editor;
    }
};

TEST_F(ObjectEditorPicture, PagesLabelsBackButtonScrollBarAndTheReadOnlyRow) {
    CObjectEditor* editor = OpenThemedOnSecond();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->GetBackButton(), nullptr);
    ASSERT_NE(editor->GetTabControl()->GetPage(3)->GetVerticalScrollBar(), nullptr);
    // The heading, centred in the theme's larger heading font, ends left of the title bar's buttons.
    const int heading = int(editor->GetTitleFont()->GetWidth(editor->GetTitleJ()));
    EXPECT_GT(editor->GetWidth(), 420);
    EXPECT_LT(editor->GetWidth() / 2 + heading / 2, editor->GetTransparentToggleButton()->GetPos().left);
    const int width = editor->GetWidth();
    Draw();
    EXPECT_EQ(CompareWithGolden(Cut(20, 20, width, 360), "tests/editors/golden/object_editor_tall_page.png"), "");
    editor->GetTabControl()->ActivatePage(2);
    Tick();
    EXPECT_FALSE(Row(&gadget, "Volume")->GetLabel()->IsEnabled());
    EXPECT_FALSE(Row(&gadget, "Volume")->Plus()->IsEnabled());
    // "Edit" shows beside the back button.
    EXPECT_GE(editor->GetMenuBar()->GetPos().left, editor->GetBackButton()->GetPos().right);
    Draw();
    EXPECT_EQ(CompareWithGolden(Cut(20, 20, width, 360), "tests/editors/golden/object_editor_read_only_row.png"),
              "");
}

} // namespace

namespace {

// The editor in a real window under Xvfb, left by the side Back button as X
// reports it (button 8).
class ObjectEditorUnderXvfb : public ObjectEditorPicture {};

TEST_F(ObjectEditorUnderXvfb, TheEditorShowsInARealWindowAndGoesBackByButtonEight) {
    BRIX_RUN_UNDER_XVFB("ObjectEditorUnderXvfb.*");
    CFrame::SetDefaultGraphicBitDepth(16);
    CScreenFrame* screen = CScreenFrame::Instance();
    ASSERT_TRUE(OpenRealScreen());
    SDL_EnableUNICODE(1);
    Screen()->SetDestFrame(screen);
    CObjectEditor* editor = OpenThemedOnSecond();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetObject(), &gadget);

    CRect whole(0, 0, int(screen->GetWidth()), int(screen->GetHeight()));
    screen->FillBox(&whole, CColor(24, 28, 36, 255));
    Screen()->Draw();
    screen->Flip();
    CFrame window;
    ASSERT_TRUE(GrabScreenWindow(&window));
    EXPECT_NE(WriteTestPicture(&window, "xvfb-object-editor"), "");
    // The window shows what the tree draws off the screen.
    CFrame drawn;
    DrawOffTheScreen(Screen(), CColor(24, 28, 36, 255), &drawn);
    EXPECT_EQ(CompareFrames(&drawn, &window, kRealWindowTolerance), "");
    // The editor shows: its area holds more than a background.
    std::set<uint32_t> colours;
    for (int y = 40; y < 360; ++y)
        for (int x = 30; x < 420; ++x) {
            CColor c;
            window.PPoint(x, y, &c);
            colours.insert(c.GetRed() << 16 | c.GetGreen() << 8 | c.GetBlue());
        }
    EXPECT_GT(colours.size(), 8u);

    PressBackButton(editor);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Open()->GetObject(), &first);
    EXPECT_EQ(Open()->GetBackButton(), nullptr);
    Screen()->SetDestFrame(Frame());
}

} // namespace

namespace {

// Killed at any moment while the editor saves, the file holds the old text or
// the new one, never a cut one.
TEST_F(ObjectEditor, AKilledSaveLeavesTheOldTextOrTheNewNeverACutOne) {
    const std::string path = Keep(0, &gadget, "Gadget.Object.txt");
    gadget.m_Speed = 222;
    for (int i = 0; i < CEditorTestGadget::kTallRows; ++i)
        gadget.m_Rows[i] = 222000 + i;
    ASSERT_TRUE(gadget.WriteAscii(path.c_str(), 0));
    const std::string second = Contents(path);
    gadget.m_Speed = 111;
    for (int i = 0; i < CEditorTestGadget::kTallRows; ++i)
        gadget.m_Rows[i] = 111000 + i;
    ASSERT_TRUE(gadget.WriteAscii(path.c_str(), 0));
    const std::string first = Contents(path);
    ASSERT_NE(first, second);

    uint32_t seed = 12345;
    int inside = 0;
    KillFellInsideTheSave(path);                        // none left from before
    for (int run = 0; run < 50; ++run) {
        SCOPED_TRACE(run);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves the two texts in turn until killed; tells the parent once
            // the first save is done, so every kill falls among the saves.
            close(ready[0]);
            for (uint32_t turn = 1;; ++turn) {         // the new text first
                const int base = turn % 2 ? 222 : 111;
                gadget.m_Speed = base;
                for (int i = 0; i < CEditorTestGadget::kTallRows; ++i)
                    gadget.m_Rows[i] = base * 1000 + i;
                CObjectEditor* editor = new CObjectEditor(Screen(), &gadget, &gadget, false);
                Screen()->AddChildAsFirst(editor);
                editor->Close();
                if (turn == 1) {
                    const char byte = 1;
                    if (write(ready[1], &byte, 1) != 1)
                        _exit(1);
                }
            }
        }
        close(ready[1]);
        char byte = 0;
        EXPECT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        seed = seed * 1103515245u + 12345u;
        // Every other kill is aimed at a save, the rest fall anywhere in the loop.
        if (run % 2) {
            EXPECT_TRUE(WaitUntilASaveBegins(path)) << "no save began";
        }
        usleep(run % 2 ? (seed >> 8) % 200 : (seed >> 8) % 40000);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        inside += KillFellInsideTheSave(path);
        const std::string now = Contents(path);
        EXPECT_TRUE(now == first || now == second) << now.size() << " bytes";
    }
    EXPECT_GT(inside, 0) << "no kill fell inside a save";
}

} // namespace

namespace {

// A class's own pane joins its category's page below the last label and hears
// the window's notices before the rows; every row and pane hears when the
// current row changes; SVSSRefresh follows the file's writability.
TEST_F(ObjectEditor, CustomPanesAttachAndHearNoticesFirstAndRowStatesFollowTheFile) {
    Keep(0, &framed, "Framed.Object.txt");
    CObjectEditor* editor = Open(&framed, &framed);
    CTestCustomPane* pane = framed.m_pPane;
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->m_pPane, editor->GetTabControl()->GetPage(1));
    EXPECT_EQ(pane->m_pLastLabel, Row(&framed, "Shade")->GetLabel());
    EXPECT_EQ(pane->m_pObject, &framed);
    EXPECT_EQ(pane->m_pFileObject, &framed);

    editor->GetTabControl()->ActivatePage(1);
    Tick();
    ClickOn(pane->m_pButton);
    EXPECT_EQ(pane->m_Presses, 1);

    // The current row changes: every row and the pane are told once.
    const int rowChanges = Row(&framed, "Speed")->m_RowChanges;
    const int paneChanges = pane->m_RowChanges;
    editor->SetCurPropertyEditor(Row(&framed, "Colour"));
    Tick();
    Tick();
    EXPECT_EQ(editor->GetCurPropertyEditor(), Row(&framed, "Colour"));
    EXPECT_EQ(Row(&framed, "Speed")->m_RowChanges, rowChanges + 1);
    EXPECT_EQ(Row(&framed, "Row 7")->m_RowChanges, rowChanges + 1);
    EXPECT_EQ(pane->m_RowChanges, paneChanges + 1);

    CTestFiles::Get().m_ReadOnly = true;
    CObjectEditor::SVSSRefresh();
    EXPECT_FALSE(editor->GetWritable());
    EXPECT_FALSE(Row(&framed, "Speed")->Plus()->IsEnabled());
    EXPECT_FALSE(Row(&framed, "Speed")->GetLabel()->IsEnabled());
    CTestFiles::Get().m_ReadOnly = false;
    CObjectEditor::SVSSRefresh();
    EXPECT_TRUE(Row(&framed, "Speed")->Plus()->IsEnabled());
    EXPECT_FALSE(Row(&framed, "Volume")->Plus()->IsEnabled());   // read-only property stays so
}

} // namespace
