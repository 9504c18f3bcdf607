/*
 * Builds and runs the new-file dialog: three labelled edits (location, name and a fixed extension)
 * with Save and Cancel, filled from a shared options object and written back into it. Save, by
 * button or Return, trims the edits into the options and then refuses, in order, an empty name, a
 * location or name that would leave the root folder, an over-long path and an existing file. Only
 * after all those checks does it either run the options' save command and close, or ask to create
 * the missing folder; that question's command creates every level and re-enters DoSave. The object
 * variant adds a class combo when two or more classes qualify and writes the chosen class into its
 * options. Hooks installed at start-up let the options layer create these dialogs and run or
 * delete their commands.
 */
#include "editors/NewFileDialog.h"

#include <cstring>

#include "drawing/Font.h"
#include "foundation/File.h"
#include "foundation/Platform.h"
#include "framework/Command.h"
#include "foundation/LocalizedText.h"
#include "foundation/PathUtils.h"
#include "objects/ClassInfo.h"
#include "objects/NewFileOptions.h"
#include "windows/Button.h"
#include "windows/ComboBox.h"
#include "windows/Edit.h"
#include "windows/MessageBox.h"
#include "windows/Static.h"
#include "windows/WindowCommands.h"

namespace {

CTranslatedJString ErrorCaption("Error", "the caption of the new-file dialog's message boxes");
CTranslatedJString NoNameMessage("You must specify a file name.");
CTranslatedJString FileExistsMessage("Can not create file.  File with same name already exists.");
// DoSave completes this question with the typed location in double quotes.
CTranslatedJString NoFolderMessage("Folder does not exist.  Would you like to create a new folder named");
CTranslatedJString FolderFailedMessage("Could not create folder");
CTranslatedJString OutsideMessage("Can not create file.  The location must name folders inside the list's folder, "
                                  "without \"..\", a leading \"/\" or an empty folder name.");
CTranslatedJString TooLongMessage("Can not create file.  The path is too long.");
CTranslatedJString CancelLabel("Cancel");
CTranslatedJString CreateFolderLabel("Create Folder");
CTranslatedJString SaveLabel("Save");
CTranslatedJString LocationLabel("Location:");
CTranslatedJString NameLabel("Name:");
CTranslatedJString ExtensionLabel("Extension:");
CTranslatedJString ClassLabel("Class:");

// Compared only after the frame window has declined the key.
enum : unsigned int { kReturnKey = 13, kEscapeKey = 27 };

// What the dialog's path may take beyond the data folder's prefix: the save
// writes a temporary ".name.saving" beside the file, so room is kept for it.
const uint32_t kTemporaryNameRoom = 16;

// Any byte below 32 (tab, newline and other control codes) or any byte in refused counts; bytes
// are read unsigned so UTF-8 bytes of 128 and over pass. A null pointer reads as no characters, so
// empty text passes.
bool HasRefusedCharacter(const CJString& text, const char* refused) {
    for (const char* c = text.GetCharPtr(); c && *c; ++c)
        if (static_cast<unsigned char>(*c) < 32 || strchr(refused, *c))
            return true;
    return false;
}

// Exactly "." or ".." only; "..a" or "a.." are ordinary names.
bool IsDotName(const char* start, size_t length) {
    return (length == 1 && start[0] == '.') || (length == 2 && start[0] == '.' && start[1] == '.');
}

} // namespace

// ---- Checking and joining ------------------------------------------------------------------------

// Names are checked as the disk will see them, in UTF-8: a character past
// ASCII is bytes of 128 and over, never a separator or a dot.
bool CNewFileDialog::IsLocationInsideRoot(const CJString& typed) {
    const CJString location = typed.ToUtf8();
    if (HasRefusedCharacter(location, RefusedLocationCharacters()))
        return false;
    const char* text = location.GetCharPtr();
    size_t length = text ? strlen(text) : 0;
    if (length == 0)
        return true;                                    // the list's folder itself
    if (text[length - 1] == '/')
        --length;                                       // "Art/" is "Art"
    size_t start = 0;
    // Walks the parts between "/" separators. For "Art/Props/" the length drops to 9, the parts
    // are "Art" (0 to 3) and "Props" (4 to 9), and end reaches 9, giving true. Only one trailing
    // "/" is dropped, so "Art//" leaves an empty last part and fails.
    for (;;) {
        size_t end = start;
        while (end < length && text[end] != '/')
            ++end;
        const size_t part = end - start;
        if (part == 0 || IsDotName(text + start, part))
            return false;                               // "/x", "a//b", "..", "./x"
        if (end >= length)
            return true;
        start = end + 1;
    }
}

bool CNewFileDialog::IsPlainFileName(const CJString& typed) {
    const CJString name = typed.ToUtf8();
    if (name.IsEmpty() || HasRefusedCharacter(name, RefusedNameCharacters()))
        return false;
    return !IsDotName(name.GetCharPtr(), name.GetLen());
}

bool CNewFileDialog::JoinNewFilePath(const CJString& root, const CJString& location, const CJString& name,
                                     const CJString& extension, CJString* out) {
    out->Empty();
    // The extension is checked only for separators and control bytes; its edit is disabled and
    // holds the list's fixed extension.
    if (!IsLocationInsideRoot(location) || !IsPlainFileName(name) || HasRefusedCharacter(extension, "/\\"))
        return false;
    CJString path;
    // The relative part is joined first and then put under root, so root's own text is never
    // checked.
    path.MakePathName(location.ToUtf8().GetCharPtr(), name.ToUtf8().GetCharPtr(), extension.ToUtf8().GetCharPtr());
    out->MakePathName(root.ToUtf8().GetCharPtr(), path.GetCharPtr());
    return true;
}

// ---- Construction -------------------------------------------------------------------------------

CNewFileDialog::CNewFileDialog(const CJWindow* parent, CNewFileOptions& options)
    : CJFrameWindow(parent, options.m_Title), m_pOptions(&options), m_pLocationLabel(nullptr),
      m_pLocationEdit(nullptr), m_pNameLabel(nullptr), m_pNameEdit(nullptr), m_pExtensionLabel(nullptr),
      m_pExtensionEdit(nullptr), m_pSaveButton(nullptr), m_pCancelButton(nullptr), m_pLastLabel(nullptr) {
    AddCloseButton();

    m_pLocationLabel = AddLabel(LocationLabel.GetCharPtr());
    m_pLocationEdit = new CJEdit(this, CJString("123456789012345678901234567890"));
    m_pLocationEdit->SetTitle(options.m_Location);
    // The same set is checked again on save, which also covers text that arrived through the
    // options rather than typing.
    m_pLocationEdit->SetNotAllowedCharacters(RefusedLocationCharacters());
    AddChild(m_pLocationEdit, kWinPosRightOf, m_pLocationLabel);

    m_pNameLabel = AddLabel(NameLabel.GetCharPtr());
    m_pNameEdit = new CJEdit(this, CJString("123456789012345678901234567890"));
    m_pNameEdit->SetTitle(options.m_Name);
    m_pNameEdit->SetNotAllowedCharacters(RefusedNameCharacters());
    AddChild(m_pNameEdit, kWinPosRightOf, m_pNameLabel);

    m_pExtensionLabel = AddLabel(ExtensionLabel.GetCharPtr());
    m_pExtensionEdit = new CJEdit(this, CJString("1234567890"));
    m_pExtensionEdit->SetTitle(options.m_Extension);
    // Shown but not editable; GetControlValues still copies it back into the options.
    m_pExtensionEdit->SetEnabled(false);
    AddChild(m_pExtensionEdit, kWinPosRightOf, m_pExtensionLabel);
    // Runs once all three rows exist and before the buttons are placed beside the name edit, so
    // the buttons take the lined-up positions.
    LineUpLabels();

    m_pSaveButton = new CJButton(this, SaveLabel, nullptr);
    AddChild(m_pSaveButton, kWinPosRightOf, m_pNameEdit);
    m_pCancelButton = new CJButton(this, CancelLabel, nullptr);
    AddChild(m_pCancelButton, kWinPosBelow, m_pSaveButton);
    // Save and Cancel take the width of the wider of the two.
    m_pSaveButton->StretchAllToWidestWidth(m_pCancelButton, kJustifyLeft);

    // Stretches the location edit to the right margin; if the edit already starts past it, its
    // width is kept.
    const int right = GetClientWidth() - GetMargin();
    if (right > m_pLocationEdit->GetPos().left)
        m_pLocationEdit->SetWidth(right - m_pLocationEdit->GetPos().left);
    ActivateChild(m_pNameEdit);
}

// The first label goes top-left and each later one below the previous; m_pLastLabel keeps that
// chain, so the object dialog's class label lands below Extension.
CJStatic* CNewFileDialog::AddLabel(const char* text) {
    CJStatic* label = new CJStatic(this, text);
    if (m_pLastLabel)
        AddChild(label, kWinPosBelow, m_pLastLabel);
    else
        AddChild(label, kWinPosTopLeft);
    m_pLastLabel = label;
    return label;
}

// The labels take the widest one's width and the height of the edit beside
// them, so the edits stand in one column and the rows do not overlap.
void CNewFileDialog::LineUpLabels() {
    CJStatic* labels[] = {m_pLocationLabel, m_pNameLabel, m_pExtensionLabel};
    CJEdit* edits[] = {m_pLocationEdit, m_pNameEdit, m_pExtensionEdit};
    int widest = 0;
    for (CJStatic* label : labels)
        widest = widest > label->GetWidth() ? widest : label->GetWidth();
    // Rows start at the first label's top and advance by each edit's height plus the spacing.
    int top = labels[0]->GetPos().top;
    for (int i = 0; i < 3; ++i) {
        labels[i]->SetPosAndSize(labels[i]->GetPos().left, top, widest, edits[i]->GetHeight());
        edits[i]->SetXYPos(labels[i]->GetPos().right + GetSpacing(), top);
        top += edits[i]->GetHeight() + GetSpacing();
    }
    // The frame grows to take in the last edit.
    GrowToFit(m_pExtensionEdit, kNoCoordinate);
}

// ---- Notices and keys -----------------------------------------------------------------------------

bool CNewFileDialog::ParentNotify(CJWindow* child, CNotifyMessage message) {
    if (message == kNotifyActivated && child == m_pCancelButton) {
        Close();
        return true;
    }
    if (message == kNotifyActivated && child == m_pSaveButton) {
        DoSave();
        return true;
    }
    return CJFrameWindow::ParentNotify(child, message);
}

bool CNewFileDialog::KeyDown(unsigned int key) {
    // The frame window gets the key first; Return and Escape act only when it declines.
    if (CJFrameWindow::KeyDown(key))
        return true;
    if (key == kReturnKey) {
        DoSave();
        return true;
    }
    if (key == kEscapeKey) {
        Close();
        return true;
    }
    return false;
}

// ---- Saving --------------------------------------------------------------------------------------

void CNewFileDialog::GetControlValues() {
    // Location and name are trimmed; the extension is copied as it stands.
    CJString location(m_pLocationEdit->GetTitleJ());
    location.StripWhiteSpace();
    CJString name(m_pNameEdit->GetTitleJ());
    name.StripWhiteSpace();
    m_pOptions->m_Location = location;
    m_pOptions->m_Name = name;
    m_pOptions->m_Extension = m_pExtensionEdit->GetTitleJ();
}

void CNewFileDialog::ShowError(const CJString& text) {
    OpenModalWindow(new CJMessageBox(this, &ErrorCaption, &text, nullptr, nullptr, nullptr, false), kWinPosCentered);
}

// Every check comes before anything is made: a location that would leave the
// list's folder is refused here, so neither the folder question nor the
// command ever sees it.
bool CNewFileDialog::DoSave() {
    GetControlValues();
    CNewFileOptions& options = *m_pOptions;
    // m_Path holds location/name plus extension without the root, and is set even when a check
    // below refuses the save.
    options.m_Path.MakePathName(options.m_Location.ToUtf8().GetCharPtr(), options.m_Name.ToUtf8().GetCharPtr(),
                                options.m_Extension.ToUtf8().GetCharPtr());
    if (options.m_Name.IsEmpty()) {
        ShowError(NoNameMessage);
        return false;
    }
    CJString file;
    if (!JoinNewFilePath(options.m_RootFolder, options.m_Location, options.m_Name, options.m_Extension, &file)) {
        ShowError(OutsideMessage);
        return false;
    }
    // With a 40-byte joined path and a 30-byte data folder, 40 + 30 + 16 = 86 must stay below
    // kMaxPathLength.
    if (file.GetLen() + strlen(pDataDir) + kTemporaryNameRoom >= kMaxPathLength) {
        ShowError(TooLongMessage);
        return false;
    }
    if (CFile::Exists(file.GetCharPtr())) {
        ShowError(FileExistsMessage);
        return false;
    }
    CJString folder;
    // The folder the file goes into, which decides between running the command and asking to
    // create the folder.
    folder.MakePathName(options.m_RootFolder.ToUtf8().GetCharPtr(), options.m_Location.ToUtf8().GetCharPtr());
    if (CFile::FolderExists(folder.GetCharPtr())) {
        options.RunSaveCommand();
        Close();                                        // nothing of the dialog is touched after
        return true;
    }
    CJString question(NoFolderMessage);
    question += " \"";
    question += options.m_Location;
    question += "\"";
    // Offers Cancel plus a Create Folder button bound to DoCreateFolder; DoSave returns false
    // because nothing has been made yet.
    CJMessageBox* box = new CJMessageBox(this, &ErrorCaption, &question, nullptr, &CancelLabel, nullptr, false);
    box->AddButton(&CreateFolderLabel, new CJWindowFunctionCommand(this, &CNewFileDialog::DoCreateFolder));
    OpenModalWindow(box, kWinPosCentered);
    return false;
}

void CNewFileDialog::DoCreateFolder() {
    // Re-reads the edits and re-checks the location before anything is created on disk.
    GetControlValues();
    if (!IsLocationInsideRoot(m_pOptions->m_Location)) {
        ShowError(OutsideMessage);
        return;
    }
    CJString folder;
    folder.MakePathName(m_pOptions->m_RootFolder.GetCharPtr(), m_pOptions->m_Location.GetCharPtr());
    // On success, DoSave runs the whole check chain again; it now finds the folder, runs the
    // command and closes.
    if (CFile::CreateFolderRecursive(folder.GetCharPtr()))
        DoSave();
    else
        ShowError(FolderFailedMessage);
}

// ---- The class choice ----------------------------------------------------------------------------

CNewFileDialogCObject::CNewFileDialogCObject(const CJWindow* parent, CNewFileOptionsCObject& options)
    : CNewFileDialog(parent, options), m_pClassLabel(nullptr), m_pClassCombo(nullptr), m_pObjectOptions(&options) {
    // Keeps the non-null, non-abstract classes derived from the options' base class, each shown
    // under its GetNameNoC text.
    CClassInfoList& classes = GetClassInfoList();
    for (uint32_t i = 0; i < classes.GetNumItems(); ++i) {
        CClassInfo* info = classes.GetClassInfo3(i);
        if (info && info->IsA(options.m_pBaseClass) && !info->IsAbstract())
            m_Classes.Add(info->GetNameNoC(), info);
    }
    // The first choice becomes the class even when no combo is shown; with no choices, m_pClass
    // keeps whatever the options held.
    if (m_Classes.GetNumItems() >= 1)
        options.m_pClass = m_Classes.GetData(0);
    // With a single choice there is nothing to pick, so no label or combo is made.
    if (m_Classes.GetNumItems() < 2)
        return;
    m_pClassLabel = AddLabel(ClassLabel.GetCharPtr());
    // The class label takes the extension label's lined-up width, because LineUpLabels ran before
    // this label existed.
    m_pClassLabel->SetWidth(m_pExtensionLabel->GetWidth());
    m_pClassCombo = new CJComboBox(this, &m_Classes, unsigned(m_pNameEdit->GetWidth()), nullptr);
    AddChild(m_pClassCombo, kWinPosRightOf, m_pClassLabel);
    // Selects the first entry without a notice, matching the class already set above.
    m_pClassCombo->SetCurSel(0, kDoNotNotifyParent);
}

CNewFileDialogCObject::~CNewFileDialogCObject() {
    delete m_pClassCombo;                               // before the choices it shows
}

bool CNewFileDialogCObject::ParentNotify(CJWindow* child, CNotifyMessage message) {
    // Testing m_pClassCombo keeps a null child from matching when no combo exists. An out-of-range
    // selection leaves the class unchanged but still consumes the notice.
    if (child == m_pClassCombo && m_pClassCombo && message == kNotifyValueChanged) {
        const int chosen = m_pClassCombo->GetCurSel();
        if (chosen >= 0 && uint32_t(chosen) < m_Classes.GetNumItems())
            m_pObjectOptions->m_pClass = m_Classes.GetData(uint32_t(chosen));
        return true;
    }
    return CNewFileDialog::ParentNotify(child, message);
}

// ---- Installed below ------------------------------------------------------------------------------

namespace {

// The options below the window layer make their dialogs and keep their
// commands through these.
class CEditorsNewFileDialogHooks : public CNewFileDialogHooks {
public:
    CJWindow* MakeDialog(CNewFileOptions& options, CJWindow* parent) override {
        return new CNewFileDialog(parent, options);
    }
    CJWindow* MakeObjectDialog(CNewFileOptionsCObject& options, CJWindow* parent) override {
        return new CNewFileDialogCObject(parent, options);
    }
    // Commands are executed at once and deleted on request, with nothing queued.
    void RunCommand(CCommand* command) override     { command->Execute(); }
    void DeleteCommand(CCommand* command) override  { delete command; }
};

// One instance for the program's lifetime; Install receives its address.
CEditorsNewFileDialogHooks s_NewFileDialogHooks;

} // namespace

void InstallNewFileDialogHooks() { CNewFileDialogHooks::Install(&s_NewFileDialogHooks); }

// Runs the install at start-up; calling InstallNewFileDialogHooks again registers the same
// instance again.
CKickStart InstallNewFileDialogHooksAtStartUp(InstallNewFileDialogHooks);
