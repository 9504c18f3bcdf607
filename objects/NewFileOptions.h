#pragma once
// The options of the new-file dialog: where and under which name a new asset
// file is made. A list that can make new files fills them in
// (AlocateAndSetNewFileOptions), a browser adds folder, title and the command
// that makes the item, the dialog checks the user's choice and runs the
// command, and the list makes the item from them (AddUsingNewFileOptions).
//
// The command and the dialog belong to layers above this one: the editors
// install CNewFileDialogHooks at start-up, through which the options run and
// delete their command and make their dialog. With nothing installed no
// dialog is made and no command can have been given.

#include "foundation/JString.h"

class CClassInfo;
class CCommand;
class CJWindow;
class CNewFileOptionsCObject;

class CNewFileOptions {
public:
                        CNewFileOptions() : m_pSaveCommand(nullptr) {}
    virtual             ~CNewFileOptions();                     // the save command with them
                        CNewFileOptions(const CNewFileOptions&) = delete;
    CNewFileOptions&    operator=(const CNewFileOptions&) = delete;

    // Makes the dialog for these options; the caller opens it. Null when the
    // editors installed no dialog maker.
    virtual CJWindow*   CreateNewFileDialog(CJWindow* parent);

    void                SetSaveCommand(CCommand* command);      // owned; the previous one deleted
    CCommand*           GetSaveCommand() const                  { return m_pSaveCommand; }
    void                RunSaveCommand();                       // nothing without one

    CJString            m_Title;            // the dialog's title
    CJString            m_RootFolder;       // the asset list's folder, relative to the data folder
    CJString            m_Location;         // the folder of the new file below the root folder
    CJString            m_Name;             // the new file's name without extension
    CJString            m_Extension;        // the save extension, with its dot
    CJString            m_Kind;             // shown after "Create new "; an object class's name without "C"
    CJString            m_Path;             // the file the user chose, relative to the root folder
    CCommand*           m_pSaveCommand;     // owned; run when the dialog accepts
};

// The options of an object-file list: also the class of the new object.
class CNewFileOptionsCObject : public CNewFileOptions {
public:
                        CNewFileOptionsCObject() : m_pBaseClass(nullptr), m_pClass(nullptr) {}

    CJWindow*           CreateNewFileDialog(CJWindow* parent) override;    // with the class choice

    CClassInfo*         m_pBaseClass;       // every new object is of this class or derived from it
    CClassInfo*         m_pClass;           // the class of the object to make
};

// What the editors install: the dialogs and the commands they run.
class CNewFileDialogHooks {
public:
    virtual             ~CNewFileDialogHooks() {}
    virtual CJWindow*   MakeDialog(CNewFileOptions& options, CJWindow* parent) = 0;
    virtual CJWindow*   MakeObjectDialog(CNewFileOptionsCObject& options, CJWindow* parent) = 0;
    virtual void        RunCommand(CCommand* command) = 0;
    virtual void        DeleteCommand(CCommand* command) = 0;

    static void         Install(CNewFileDialogHooks* hooks);    // null: none
    static CNewFileDialogHooks* Get()                           { return s_pHooks; }

private:
    static CNewFileDialogHooks* s_pHooks;
};
