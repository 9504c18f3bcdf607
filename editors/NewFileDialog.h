#pragma once
// The new-file dialog: where (a folder below the asset list's folder) and
// under which name a new asset file is made, with the list's fixed extension
// and, for object lists with several classes to choose from, the class of the
// new object. "Save" checks the choice: a name is needed, an existing file
// (loose or in a mounted archive) is refused, a location must stay inside the
// list's folder, and a missing folder is offered to be made with every level
// it lacks; then the options' save command runs and the dialog closes.

#include <cstdint>

#include "foundation/JString.h"
#include "foundation/TypedDynamicList.h"
#include "windows/FrameWindow.h"

class CClassInfo;
class CJButton;
class CJComboBox;
class CJEdit;
class CJStatic;
class CNewFileOptions;
class CNewFileOptionsCObject;

class CNewFileDialog : public CJFrameWindow {
public:
                            CNewFileDialog(const CJWindow* parent, CNewFileOptions& options);

    bool                    ParentNotify(CJWindow* child, CNotifyMessage message) override;
    bool                    KeyDown(unsigned int key) override;

    virtual void            GetControlValues();     // the edits into the options, location and name trimmed
    virtual bool            DoSave();               // true: the command ran and the dialog closes
    virtual void            DoCreateFolder();       // the missing levels, then DoSave again

    // The characters neither edit takes; the name edit refuses "/" as well.
    static const char*      RefusedLocationCharacters()     { return "\\:;*?\"><|"; }
    static const char*      RefusedNameCharacters()         { return "\\:;*?\"><|/"; }
    // Whether a location names folders inside the list's folder: empty (the
    // folder itself) or names joined by "/" (one trailing "/" allowed), none
    // of them empty, "." or "..", with no refused character.
    static bool             IsLocationInsideRoot(const CJString& location);
    // Whether a name is one file name: no separator or refused character, not "." or "..".
    static bool             IsPlainFileName(const CJString& name);
    // root / location / name + extension joined by the path utilities; false,
    // and out empty, when the location or the name would not stay inside root.
    static bool             JoinNewFilePath(const CJString& root, const CJString& location, const CJString& name,
                                            const CJString& extension, CJString* out);

    CJEdit*                 GetLocationEdit() const         { return m_pLocationEdit; }
    CJEdit*                 GetNameEdit() const             { return m_pNameEdit; }
    CJEdit*                 GetExtensionEdit() const        { return m_pExtensionEdit; }
    CJButton*               GetSaveButton() const           { return m_pSaveButton; }
    CJButton*               GetCancelButton() const         { return m_pCancelButton; }

protected:
    // A message box with the caption "Error" and an "OK" button, modal and centred.
    void                    ShowError(const CJString& text);
    void                    LineUpLabels();         // every label as wide as the widest, the edits beside them
    CJStatic*               AddLabel(const char* text);     // below the last label (the first at the top)

    CNewFileOptions*        m_pOptions;             // not owned
    CJStatic*               m_pLocationLabel;
    CJEdit*                 m_pLocationEdit;
    CJStatic*               m_pNameLabel;
    CJEdit*                 m_pNameEdit;
    CJStatic*               m_pExtensionLabel;
    CJEdit*                 m_pExtensionEdit;
    CJButton*               m_pSaveButton;
    CJButton*               m_pCancelButton;
    CJStatic*               m_pLastLabel;           // the next label goes below it
};

// The dialog of an object list: also the class of the new object, chosen
// among the non-abstract classes derived from the list's base class.
class CNewFileDialogCObject : public CNewFileDialog {
public:
                            CNewFileDialogCObject(const CJWindow* parent, CNewFileOptionsCObject& options);
                            ~CNewFileDialogCObject() override;

    bool                    ParentNotify(CJWindow* child, CNotifyMessage message) override;

    CJComboBox*             GetClassCombo() const           { return m_pClassCombo; }   // null: no choice shown
    const CTypedDynamicList<CClassInfo*>& GetClassChoices() const   { return m_Classes; }

protected:
    CJStatic*               m_pClassLabel;          // null with fewer than two choices
    CJComboBox*             m_pClassCombo;
    CTypedDynamicList<CClassInfo*> m_Classes;
    CNewFileOptionsCObject* m_pObjectOptions;       // not owned
};
void                        InstallNewFileDialogHooks();   // done at start-up; tests may install again
