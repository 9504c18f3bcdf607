// The new-file dialog over a real object list in a data folder of the test's
// own: refusals (no name, an existing file loose or in a mounted archive, a
// location leaving the list's folder, a path too long), the folder question
// and "Create Folder" making every missing level before saving in the same
// step, the edits' refused characters, the class choice, and the picture.

#include <algorithm>
#include <set>
#include <string>

#include "editors/NewFileDialog.h"
#include "framework/Command.h"
#include "objects/ClassInfo.h"
#include "objects/IntProperty.h"
#include "objects/NewFileOptions.h"
#include "objects/ObjectArrayTemplate.h"
#include "tests/editors/EditorDataFolder.h"
#include "windows/Button.h"
#include "windows/ComboBox.h"
#include "windows/Edit.h"
#include "windows/MessageBox.h"
#include "windows/Static.h"

// The item class of the test list: an object saved as ".Thing", with one editable int "Size" whose
// default is 7.
class CNewFileTestThing : public CObject {
    DECLARE_CLASS_INFO(CNewFileTestThing)
public:
                CNewFileTestThing()             { InitProperties(); }
                ~CNewFileTestThing() override   { FreeProperties(); }
    static const char* GetSourceDataFileMask()  { return "Thing"; }
    static const char* GetSaveExtension()       { return "Thing"; }
    int         m_Size;
};
DEFINE_CLASS_INFO(CNewFileTestThing, CObject, 1.0f, false)
void CNewFileTestThing::AddProperties() {
    AddProperty2(new CIntProperty("Size", offsetof(CNewFileTestThing, m_Size), sizeof(int), (int*)nullptr,
                                  CProperty::kEditable, 7, nullptr, 0, 0), __FILE__, __LINE__);
}

// Derives from the thing class, so the thing list's class choice has a second, non-abstract entry.
class CNewFileTestFancyThing : public CNewFileTestThing {
    DECLARE_CLASS_INFO(CNewFileTestFancyThing)
public:
                CNewFileTestFancyThing()            { InitProperties(); }
                ~CNewFileTestFancyThing() override  { FreeProperties(); }
};
DEFINE_CLASS_INFO(CNewFileTestFancyThing, CNewFileTestThing, 1.0f, false)
void CNewFileTestFancyThing::AddProperties() {}

// A class nothing derives from: no choice to offer.
class CNewFileTestLoneThing : public CObject {
    DECLARE_CLASS_INFO(CNewFileTestLoneThing)
public:
                CNewFileTestLoneThing()             { InitProperties(); }
                ~CNewFileTestLoneThing() override   { FreeProperties(); }
    static const char* GetSourceDataFileMask()      { return "Lone"; }
    static const char* GetSaveExtension()           { return "Lone"; }
};
DEFINE_CLASS_INFO(CNewFileTestLoneThing, CObject, 1.0f, false)
void CNewFileTestLoneThing::AddProperties() {}

namespace {

// Object lists of each class; the thing list belongs to the fixture, and the lone list is built
// inside one test only.
typedef CObjectArrayTemplate<CNewFileTestThing> CThingList;
typedef CObjectArrayTemplate<CNewFileTestLoneThing> CLoneList;

// What a browser attaches: the list makes the item from the options.
class CMakeItemCommand : public CCommand {
public:
    // Plays the browser's save command; it holds the list, the options and where to put the
    // answer.
    CMakeItemCommand(CVirtualArray* list, CNewFileOptions* options, int* made) : m_pList(list), m_pOptions(options),
                                                                                 m_pMade(made) {}
    // Asks the list to add the item the options describe and stores the returned index in
    // *m_pMade. A test can then see both whether the command ran and where the item went.
    void Execute() override { *m_pMade = m_pList->AddUsingNewFileOptions(m_pOptions); }

private:
    CVirtualArray*      m_pList;
    CNewFileOptions*    m_pOptions;
    int*                m_pMade;
};

// Turns text into a std::string for comparison. Null text becomes empty and each line break
// becomes a space, because message boxes break long text over lines.
std::string Flat(const CJString& text) {
    std::string flat = text.GetCharPtr() ? text.GetCharPtr() : "";
    std::replace(flat.begin(), flat.end(), '\n', ' ');
    return flat;
}

// Drops every space and line break, so a wrapped message compares equal wherever its breaks fall.
std::string Squeezed(std::string text) {
    text.erase(std::remove_if(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\n'; }), text.end());
    return text;
}

class NewFileDialogTest : public EditorDataFolderFixture {
protected:
    // Each test starts with two loose files, "Old" at the top and "Keep" under "Sub". The list
    // therefore holds two items, and a newly made item gets index 2.
    void SetUp() override {
        EditorDataFolderFixture::SetUp();
        if (HasFatalFailure())
            return;
        WriteFile("Made/Old.Thing", "CNewFileTestThing\r\n{\r\n\tSize=3\r\n}\r\n");
        WriteFile("Made/Sub/Keep.Thing", "CNewFileTestThing\r\n{\r\n}\r\n");
        m_Things.BuildObjectList("Test Things", "Made", 0);
        // The options come from the list itself; the fixture owns them and deletes them in
        // TearDown.
        m_pOptions = m_Things.AlocateAndSetNewFileOptions();
        ASSERT_NE(m_pOptions, nullptr);
    }
    void TearDown() override {
        if (Screen())
            Screen()->CloseAllChildren();               // the dialog borrows the options
        // Windows are closed before this delete, since an open dialog still points at these
        // options.
        delete m_pOptions;
        m_Things.RemoveAll();
        EditorDataFolderFixture::TearDown();
    }

    // The options' dialog opened as a browser opens it, with the command attached.
    CNewFileDialog* Open(const char* location, const char* name) {
        // Every call refills the options and attaches a new command, so one options object serves
        // several dialogs within one test.
        m_pOptions->m_Location = location;
        m_pOptions->m_Name = name;
        // The title becomes "Create new " plus the list's kind; for this list that yields "Create
        // new NewFileTestThing".
        m_pOptions->m_Title = "Create new ";
        m_pOptions->m_Title += m_pOptions->m_Kind;
        m_pOptions->SetSaveCommand(new CMakeItemCommand(&m_Things, m_pOptions, &m_Made));
        CJWindow* dialog = m_pOptions->CreateNewFileDialog(Screen());
        EXPECT_NE(dialog, nullptr);
        Screen()->OpenModalWindow(dialog, kWinPosCentered);
        Tick();
        // Kept so DialogIsOpen and Box can tell this dialog apart from a box in front of it.
        m_pDialogOpen = static_cast<CNewFileDialog*>(dialog);
        return m_pDialogOpen;
    }
    bool DialogIsOpen() const {
        // Walks the screen's children; the const_cast is needed because Screen() is called from a
        // const method.
        for (CJWindow* w = const_cast<NewFileDialogTest*>(this)->Screen()->GetFirstChild(); w; w = w->GetNextSibling())
            if (w == m_pDialogOpen)
                return true;
        return false;
    }
    // The message box in front of the screen, or null.
    CJMessageBox* Box() {
        CJWindow* front = Screen()->GetFirstChild();
        // A front window counts only when it is not the dialog and is titled "Error". The folder
        // question is found this way too, so it carries the same title.
        if (!front || front == m_pDialogOpen || front->GetTitleJ().Compare("Error") != 0)
            return nullptr;
        return static_cast<CJMessageBox*>(front);
    }
    std::string BoxText() {
        CJMessageBox* box = Box();
        // "<no box>" puts a missing box into the failure message instead of an empty string.
        return box ? Flat(box->GetTextWindow()->GetTitleJ()) : std::string("<no box>");
    }
    void CloseBox() {
        if (CJMessageBox* box = Box())
            box->Close();
        Tick();
    }
    void Press(CJWindow* button) {
        // Draws first, then sends a left click at the centre of the button's screen rectangle
        // through the event pump, as a user's click would arrive.
        Draw();
        const CRect& r = button->GetScreenRect();
        Click(kMouseButtonLeft, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    CThingList          m_Things;
    CNewFileOptions*    m_pOptions = nullptr;
    CNewFileDialog*     m_pDialogOpen = nullptr;
    int                 m_Made = -100;                  // the command's answer; -100: it never ran
};

// These texts are compared whole, so any change of wording in the dialog must be made here too.
const char kNoName[] = "You must specify a file name.";
const char kExists[] = "Can not create file.  File with same name already exists.";
const char kOutside[] = "Can not create file.  The location must name folders inside the list's folder, "
                        "without \"..\", a leading \"/\" or an empty folder name.";

TEST_F(NewFileDialogTest, RefusalsShowTheirBoxAndMakeNothing) {
    // The archive member exists for CFile but not on disk, as checked below, which shows the
    // "exists" refusal looks beyond loose files.
    MountArchive({{"Made/Zipped.Thing", "CNewFileTestThing\r\n{\r\n}\r\n"}});
    struct {
        const char* location;
        const char* name;
        const char* message;
    } cases[] = {
        {"", "   ", kNoName},                           // blanks only are no name
        {"Sub", "", kNoName},
        {"", "Old", kExists},                           // loose on disk
        {" Sub ", " Keep ", kExists},                   // trimmed before the check
        {"", "Zipped", kExists},                        // a member of the mounted archive
        {"..", "Escape", kOutside},
        {"../x", "Escape", kOutside},
        {"/x/y", "Escape", kOutside},
        {"a//b", "Escape", kOutside},
        {"./x", "Escape", kOutside},
        {"Sub/../..", "Escape", kOutside},
        {"a/", "Escape", nullptr},                      // one trailing "/" is the folder itself
    };
    ASSERT_TRUE(CFile::Exists("Made/Zipped.Thing"));
    ASSERT_FALSE(OnDisk("Made/Zipped.Thing"));
    // A snapshot of the data folder, compared after every case has run.
    const std::set<std::string> before = Everything();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("location \"") + c.location + "\", name \"" + c.name + "\"");
        CNewFileDialog* dialog = Open(c.location, c.name);
        EXPECT_FALSE(dialog->DoSave());
        Tick();
        if (c.message)
            EXPECT_EQ(BoxText(), c.message);
        else
            EXPECT_NE(BoxText().find("Folder does not exist."), std::string::npos);
        EXPECT_EQ(m_Made, -100);
        EXPECT_TRUE(DialogIsOpen());                    // the dialog stays after a refusal
        CloseBox();
        dialog->Close();
        Tick();
    }
    EXPECT_EQ(Everything(), before);
    // Refused locations could point above the data folder or at the file system root; no file or
    // folder may appear at any of those paths.
    const std::string outside = std::filesystem::path(m_Folder).parent_path().string();
    EXPECT_FALSE(std::filesystem::exists(outside + "/x"));
    EXPECT_FALSE(std::filesystem::exists(outside + "/Escape.Thing"));
    EXPECT_FALSE(std::filesystem::exists("/x"));
    // The list still holds just "Old" and "Keep".
    EXPECT_EQ(m_Things.GetNumItems(), 2u);
}

// "Sub" already exists, so one press of Save runs the command at once and closes the dialog.
TEST_F(NewFileDialogTest, SaveInAnExistingFolderRunsTheCommandAndCloses) {
    CNewFileDialog* dialog = Open("Sub", "Fresh");
    EXPECT_EQ(Flat(dialog->GetTitleJ()), "Create new NewFileTestThing");
    // The extension comes from the list's class; it is shown but cannot be edited.
    EXPECT_EQ(Flat(dialog->GetExtensionEdit()->GetTitleJ()), ".Thing");
    EXPECT_FALSE(dialog->GetExtensionEdit()->IsEnabled());
    Press(dialog->GetSaveButton());
    EXPECT_FALSE(DialogIsOpen());
    EXPECT_EQ(Box(), nullptr);
    ASSERT_EQ(m_Made, 2);
    // The item is named by location and name without the extension, while m_Path adds the
    // extension. Both are relative to the list's folder "Made".
    EXPECT_STREQ(m_Things.GetString(2), "Sub/Fresh");
    EXPECT_STREQ(m_pOptions->m_Path.GetCharPtr(), "Sub/Fresh.Thing");
    EXPECT_TRUE(OnDisk("Made/Sub/Fresh.Thing"));
    EXPECT_EQ(m_Things.GetObject(2u)->m_Size, 7);       // reset to its defaults
}

// Neither "Deep" nor "Deep/Er" exists. The first Save asks, and "Cancel" must leave everything as
// it was. The second Save's "Create Folder" then makes both levels and saves.
TEST_F(NewFileDialogTest, AMissingFolderIsOfferedAndMadeWithEveryLevelThenSaved) {
    CNewFileDialog* dialog = Open("Deep/Er", "Fresh");
    Press(dialog->GetSaveButton());
    EXPECT_EQ(BoxText(), "Folder does not exist.  Would you like to create a new folder named \"Deep/Er\"");
    ASSERT_NE(Box(), nullptr);
    EXPECT_STREQ(Box()->GetFirstButton()->GetTitleASCII(), "Cancel");

    Press(Box()->GetFirstButton());                     // "Cancel" only closes the question
    Tick();
    EXPECT_EQ(Box(), nullptr);
    EXPECT_TRUE(DialogIsOpen());
    EXPECT_FALSE(OnDisk("Made/Deep"));
    EXPECT_EQ(m_Made, -100);

    Press(dialog->GetSaveButton());
    ASSERT_NE(Box(), nullptr);
    CJWindow* create = Box()->FindChildNamed("Create Folder");
    ASSERT_NE(create, nullptr);
    Press(create);
    Tick();
    EXPECT_TRUE(OnDisk("Made/Deep/Er/Fresh.Thing"));    // made and saved in the same step
    EXPECT_EQ(m_Made, 2);
    EXPECT_FALSE(DialogIsOpen());
    EXPECT_EQ(Box(), nullptr);
}

TEST_F(NewFileDialogTest, LongLocationsAreBuiltWholeAndTooLongPathsRefused) {
    // Three levels of 100 characters: longer than any fixed folder buffer of old.
    const std::string level(100, 'L');
    // 3 × 100 + 2 slashes = 302 characters; every level must be made and the file saved under the
    // last one.
    const std::string location = level + "/" + level + "/" + level;
    CNewFileDialog* dialog = Open(location.c_str(), "Far");
    EXPECT_FALSE(dialog->DoSave());
    Tick();
    ASSERT_NE(Box(), nullptr);
    // The box wraps the long name; every character of it is there.
    EXPECT_EQ(Squeezed(BoxText()), Squeezed("Folder does not exist.  Would you like to create a new folder named \"" +
                                            location + "\""));
    CloseBox();
    // Called directly, doing what the "Create Folder" button does.
    dialog->DoCreateFolder();
    Tick();
    EXPECT_TRUE(OnDisk("Made/" + location + "/Far.Thing"));
    EXPECT_EQ(m_Made, 2);

    std::string huge;
    // 50 levels of 100 characters plus 49 slashes gives 5,049 characters.
    for (int i = 0; i < 50; ++i)
        huge += (i ? "/" : "") + level;                 // 5,000 characters and more
    // The first save ran the command, so the marker is set back to show whether the refused save
    // runs it.
    m_Made = -100;
    const std::set<std::string> before = Everything();
    dialog = Open(huge.c_str(), "Far");
    EXPECT_FALSE(dialog->DoSave());
    Tick();
    EXPECT_EQ(BoxText(), "Can not create file.  The path is too long.");
    EXPECT_EQ(Everything(), before);
    EXPECT_EQ(m_Made, -100);
}

// Keys are typed one at a time. The location keeps "/" for folders and drops the other separators
// and reserved characters; the name drops "/" as well.
TEST_F(NewFileDialogTest, TheEditsRefuseTheirCharacters) {
    CNewFileDialog* dialog = Open("", "");
    struct {
        CJEdit*     edit;
        const char* typed;
        const char* kept;
    } cases[] = {
        {dialog->GetLocationEdit(), "a/b\\c:d;e*f?g\"h>i<j|k", "a/bcdefghijk"},
        {dialog->GetNameEdit(), "a/b\\c:d;e*f?g\"h>i<j|k", "abcdefghijk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        dialog->ActivateChild(c.edit);
        // Emptied first, so only what survives the typing is checked.
        c.edit->SetTitle(CJString());
        for (const char* t = c.typed; *t; ++t) {
            Type(SDLKey(*t), uint16_t(*t));
            Tick();
        }
        EXPECT_STREQ(c.edit->GetTitleASCII(), c.kept);
    }
}

// The thing list offers its own class and the derived one, base first. Choosing in the combo with
// notification sets the options' class, and saving builds an object of that class.
TEST_F(NewFileDialogTest, ObjectListsOfferTheirNonAbstractClasses) {
    CNewFileDialog* dialog = Open("", "Choice");
    CNewFileDialogCObject* objectDialog = static_cast<CNewFileDialogCObject*>(dialog);
    CNewFileOptionsCObject* options = static_cast<CNewFileOptionsCObject*>(m_pOptions);
    ASSERT_NE(objectDialog->GetClassCombo(), nullptr);
    ASSERT_EQ(objectDialog->GetClassChoices().GetNumItems(), 2u);
    EXPECT_STREQ(objectDialog->GetClassChoices().GetString(0), "NewFileTestThing");
    EXPECT_STREQ(objectDialog->GetClassChoices().GetString(1), "NewFileTestFancyThing");
    EXPECT_EQ(options->m_pClass, CNewFileTestThing::SGetClassInfo());
    objectDialog->GetClassCombo()->SetCurSel(1, kNotifyParentOfChange);
    EXPECT_EQ(options->m_pClass, CNewFileTestFancyThing::SGetClassInfo());
    EXPECT_TRUE(dialog->DoSave());
    Tick();
    ASSERT_EQ(m_Made, 2);
    EXPECT_EQ(m_Things.GetObject(2u)->GetClassInfo(), CNewFileTestFancyThing::SGetClassInfo());

    CLoneList lones;
    lones.BuildObjectList("Test Lones", "Made", 0);
    CNewFileOptions* loneOptions = lones.AlocateAndSetNewFileOptions();
    ASSERT_NE(loneOptions, nullptr);
    // The class is cleared before the dialog is made, and making the dialog sets it back to the
    // lone class. With nothing to choose, neither the combo nor the "Class:" label is created.
    static_cast<CNewFileOptionsCObject*>(loneOptions)->m_pClass = nullptr;
    CJWindow* lone = loneOptions->CreateNewFileDialog(Screen());
    EXPECT_EQ(static_cast<CNewFileDialogCObject*>(lone)->GetClassCombo(), nullptr);
    EXPECT_EQ(lone->FindChildNamed("Class:"), nullptr);
    EXPECT_EQ(static_cast<CNewFileOptionsCObject*>(loneOptions)->m_pClass, CNewFileTestLoneThing::SGetClassInfo());
    // This dialog was never opened on the screen, so it is destroyed here and its options are
    // deleted by hand.
    lone->Destroy();
    delete loneOptions;
}

// Return in the name edit acts as Save; Escape closes the dialog without running the command or
// writing the file.
TEST_F(NewFileDialogTest, ReturnSavesAndEscapeCloses) {
    CNewFileDialog* dialog = Open("", "ByKey");
    dialog->ActivateChild(dialog->GetNameEdit());
    Type(SDLK_RETURN, 13);
    Tick(2);
    EXPECT_FALSE(DialogIsOpen());
    EXPECT_EQ(m_Made, 2);
    EXPECT_TRUE(OnDisk("Made/ByKey.Thing"));

    m_Made = -100;
    Open("", "Never");
    Type(SDLK_ESCAPE, 27);
    Tick(2);
    EXPECT_FALSE(DialogIsOpen());
    EXPECT_EQ(m_Made, -100);
    EXPECT_FALSE(OnDisk("Made/Never.Thing"));
}

TEST_F(NewFileDialogTest, PictureUnderTheShippedTheme) {
    CNewFileDialog* dialog = Open("Bricks/Stone", "Granite");
    // A fixed position keeps the cut comparable. An empty answer from CompareWithGolden means the
    // drawn dialog matches the stored picture.
    dialog->SetXYPos(200, 200);
    Tick();
    Draw();
    const CRect& at = dialog->GetScreenRect();
    EXPECT_EQ(CompareWithGolden(Cut(at.left, at.top, at.Width(), at.Height()),
                                "tests/editors/golden/new_file_dialog.png"), "");
}

// JoinNewFilePath joins root, location, name and extension only when the result stays inside the
// root. A refusal returns false and leaves the output empty.
TEST(NewFilePath, JoinedPathsStayInsideTheRoot) {
    struct {
        const char* location;
        const char* name;
        const char* joined;                             // null: refused
    } cases[] = {
        {"", "Ball", "Root/Ball.Thing"},
        {"Art", "Ball", "Root/Art/Ball.Thing"},
        {"Art/Red/", "Ball", "Root/Art/Red/Ball.Thing"},
        {"Art/..x", "Ball", "Root/Art/..x/Ball.Thing"}, // a name that only starts with dots
        {"..", "Ball", nullptr},
        {"Art/../..", "Ball", nullptr},
        {"/Art", "Ball", nullptr},
        {"/", "Ball", nullptr},
        {"Art//Red", "Ball", nullptr},
        {"Art/.", "Ball", nullptr},
        {"Art\\..", "Ball", nullptr},
        {"C:", "Ball", nullptr},
        {"Art", "..", nullptr},
        {"Art", "a/b", nullptr},
        {"Art", "a\\b", nullptr},
        {"Art", "", nullptr},
    };
    // One trailing slash on the location is dropped, and "..x" is kept because it is not ".."
    // itself. Backslashes, drive colons and empty or "." folders are refused, as are names that
    // are empty, "..", or hold a separator.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.location) + " | " + c.name);
        CJString joined;
        const bool made = CNewFileDialog::JoinNewFilePath(CJString("Root"), CJString(c.location), CJString(c.name),
                                                          CJString(".Thing"), &joined);
        EXPECT_EQ(made, c.joined != nullptr);
        EXPECT_STREQ(joined.GetCharPtr(), c.joined ? c.joined : "");
    }
}

// The disk names files in UTF-8: a name typed past Latin-1 is held as 16-bit
// text, and its path is made of its characters, not of its units' bytes.
TEST(NewFilePath, NamesPastAsciiAreJoinedInUtf8) {
    // Zero-terminated arrays of 16-bit characters, so CJString holds them as wide text.
    const unsigned short wideName[] = {0x141, 0xF3, 'd', 0x17A, ' ', 0x661F, 0};
    const unsigned short wideLocation[] = {'A', 'r', 't', '/', 0xD8, 0};
    const struct {
        const char* what;
        CJString    location;
        CJString    name;
        const char* joined;
    } cases[] = {
        {"Latin-1 in 8 bits", CJString("Art"), CJString("Zo\xEB"), "Root/Art/Zo\xC3\xAB.Thing"},
        {"a name past Latin-1", CJString("Art"), CJString(wideName), "Root/Art/\xC5\x81\xC3\xB3" "d\xC5\xBA \xE6\x98\x9F.Thing"},
        {"a wide location", CJString(wideLocation), CJString("Ball"), "Root/Art/\xC3\x98/Ball.Thing"},
    };
    // The joined path must be held as 8-bit text, and its bytes must equal the expected UTF-8
    // string exactly, whatever width the inputs had.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CJString joined;
        ASSERT_TRUE(CNewFileDialog::JoinNewFilePath(CJString("Root"), c.location, c.name, CJString(".Thing"), &joined));
        EXPECT_FALSE(joined.IsUnicode());
        EXPECT_STREQ(joined.GetCharPtr(), c.joined);
    }
}

} // namespace
