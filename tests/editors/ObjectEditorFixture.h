#pragma once
// What the object editor's tests share: a class with three categories beside
// "General", a read-only row, a hidden row, a page taller than the screen and
// two dynamic properties; a number row (a value and a "+" button) made through
// the editor-maker registry; object files in the test home with their paths
// known to the save hooks; a switch that makes a file object read-only.

#include <gtest/gtest.h>
#include <dirent.h>
#include <sys/stat.h>
#include <utime.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "editors/ObjectEditor.h"
#include "editors/ObjectEditorHistory.h"
#include "editors/PropertyEditor.h"
#include "foundation/JString.h"
#include "objects/IntProperty.h"
#include "objects/Object.h"
#include "objects/ObjectProperty.h"
#include "objects/ObjectSaveHooks.h"
#include "objects/PropertyEditorMakers.h"
#include "tests/windows/ControlFixture.h"
#include "windows/Button.h"
#include "windows/Menu.h"
#include "windows/Static.h"
#include "windows/TabControl.h"

class CEditorTestGadget : public CObject {
    DECLARE_CLASS_INFO(CEditorTestGadget)
public:
    enum { kTallRows = 40 };
                CEditorTestGadget()             { InitProperties(); }
                ~CEditorTestGadget() override   { FreeProperties(); }
    int         m_Speed;
    int         m_Colour;
    int         m_Shade;
    int         m_Volume;
    int         m_Hidden;
    int         m_Rows[kTallRows];
};

// A gadget whose class adds a pane of its own on the page "Look".
class CTestCustomPane;
class CEditorTestFramedGadget : public CEditorTestGadget {
    DECLARE_CLASS_INFO(CEditorTestFramedGadget)
public:
                CEditorTestFramedGadget()       { InitProperties(); }
                ~CEditorTestFramedGadget() override { FreeProperties(); }
    void        NewCustomEditor(CObjectEditor* editor) override;
    CTestCustomPane* m_pPane = nullptr;                 // the last one made; owned by its editor
};

class CTestCustomPane : public CCustomEditor {
public:
    CTestCustomPane() : CCustomEditor("look") {}
    void Attatch(CJWindow* pane, CJWindow* lastLabel, CObject* object, CObject* fileObject) override {
        m_pPane = pane;
        m_pLastLabel = lastLabel;
        m_pObject = object;
        m_pFileObject = fileObject;
        m_pButton = new CJButton(pane, "Custom", nullptr);
        pane->AddChild(m_pButton, kWinPosBelow, lastLabel);
    }
    bool ParentNotify(CJWindow* window, CNotifyMessage message) override {
        if (message == kNotifyValueChanged && window == CObjectEditor::m_pGlobalObjectEditor)
            ++m_RowChanges;
        if (window != m_pButton || message != kNotifyActivated)
            return false;
        ++m_Presses;
        return true;
    }
    CJWindow*   m_pPane = nullptr;
    CJWindow*   m_pLastLabel = nullptr;
    CObject*    m_pObject = nullptr;
    CObject*    m_pFileObject = nullptr;
    CJButton*   m_pButton = nullptr;
    int         m_Presses = 0;
    int         m_RowChanges = 0;
};

inline void CEditorTestFramedGadget::NewCustomEditor(CObjectEditor* editor) {
    m_pPane = new CTestCustomPane;
    editor->AddCustomEditor(m_pPane);
}

// Owns a gadget, as a brick owns its parts: freeing it tells the editors.
class CEditorTestHolder : public CObject {
    DECLARE_CLASS_INFO(CEditorTestHolder)
public:
                CEditorTestHolder()             { InitProperties(); }
                ~CEditorTestHolder() override   { FreeProperties(); }
    CObject*    m_pHeld;
};

// A number: its value shown, and "+" that adds one to it.
class CTestNumberRow : public CPropertyEditor {
public:
    CTestNumberRow(const CProperty* property, const CProperty* parent, CObjectEditor* editor, CInstanceData* data)
        : CPropertyEditor(property, parent, editor, data) {}
    void AddControls(bool enabled) override {
        CJWindow* pane = GetWindow();
        m_pValue = new CJStatic(pane, CJString("00000"));
        pane->AddChild(m_pValue, kWinPosRightOfPrevious);
        m_pPlus = new CJButton(pane, "+", nullptr);
        pane->AddChild(m_pPlus, kWinPosRightOfPrevious);
        SetEnabled(enabled);
        Refresh();
    }
    bool ParentNotify(CJWindow* window, unsigned int code) override {
        if (code == kNotifyValueChanged && window == CObjectEditor::m_pGlobalObjectEditor)
            ++m_RowChanges;
        if (window != m_pPlus || code != kNotifyActivated)
            return false;
        CJString text;
        m_pProperty->GetValueAsAscii(m_pData, text);
        CJString next;
        next << (atoi(text.GetCharPtr()) + 1);
        SetPropertyFromAscii(next.GetCharPtr());
        Refresh();
        return true;
    }
    bool UseAsciiForClipboard() override { return true; }
    void SetEnabled(bool enabled) override {
        if (m_pValue)
            m_pValue->SetEnabled(enabled);
        if (m_pPlus)
            m_pPlus->SetEnabled(enabled);
    }
    void Refresh() override {
        CJString text;
        m_pProperty->GetValueAsAscii(m_pData, text);
        m_pValue->SetTitleWithoutResizing(text);
    }
    CJButton* Plus() const { return m_pPlus; }
    int       m_RowChanges = 0;                         // notices that the current row changed

private:
    CJStatic* m_pValue = nullptr;
    CJButton* m_pPlus = nullptr;
};

inline void MakeTestNumberRow(CObjectEditor* editor, CInstanceData* data, const CProperty* property,
                              const CProperty* parent, const char* label) {
    editor->AddPropertyEditor(new CTestNumberRow(property, parent, editor, data), label);
}

// Paths of the objects under test, and whether their files may be written.
struct CTestFiles {
    static const int kSlots = 4;
    const CObject*  m_pObjects[kSlots] = {};
    std::string     m_Paths[kSlots];
    bool            m_ReadOnly = false;
    int             m_SaveAttempts = 0;

    static CTestFiles& Get() {
        static CTestFiles s_Files;
        static bool s_Registered = [] {
            RegisterObjectPathNameFunc(&PathOf);
            RegisterObjectIsWritableFunc(&IsWritable);
            RegisterObjectSaveFunc(&Save);
            return true;
        }();
        (void)s_Registered;
        return s_Files;
    }
    int Find(const CObject* object) const {
        for (int i = 0; i < kSlots; ++i)
            if (object && m_pObjects[i] == object)
                return i;
        return -1;
    }
    static bool PathOf(const CObject* object, CJString* path) {
        const int i = Get().Find(object);
        if (i < 0)
            return false;
        *path = Get().m_Paths[i].c_str();
        return true;
    }
    static bool IsWritable(const CObject* object, bool& result) {
        if (Get().Find(object) < 0)
            return false;
        result = !Get().m_ReadOnly;
        return true;
    }
    // Counts the saves; a read-only file refuses, as the file system would.
    static bool Save(const CObject* object, bool& result) {
        if (Get().Find(object) < 0)
            return false;
        ++Get().m_SaveAttempts;
        if (!Get().m_ReadOnly)
            return false;                               // the text writer at the path does it
        result = false;
        return true;
    }
};

class ObjectEditorFixture : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_SavedMaker = SetPropertyEditorMaker(kPropertyEditorNumber, MakeTestNumberRow);
        CTestFiles& files = CTestFiles::Get();
        files = CTestFiles();
        // A folder of the test's own: ctest runs the tests side by side, each
        // in its own process, and they write files of the same names.
        std::string pattern = std::string(getenv("HOME")) + "/object-editor-tests-XXXXXX";
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        m_Folder = pattern;
        CObjectEditor::History.Reset();
    }
    void TearDown() override {
        Screen()->CloseAllChildren();
        SetPropertyEditorMaker(kPropertyEditorNumber, m_SavedMaker);
        CTestFiles::Get() = CTestFiles();
        CObjectEditor::History.Reset();
        RemoveFolder(m_Folder);
        ScreenFixture::TearDown();
    }
    static void RemoveFolder(const std::string& folder) {
        if (folder.empty())
            return;
        if (DIR* listing = opendir(folder.c_str())) {
            while (dirent* entry = readdir(listing))
                if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
                    remove((folder + "/" + entry->d_name).c_str());
            closedir(listing);
        }
        rmdir(folder.c_str());
    }

    // The object's file written in the test folder and its path made known.
    std::string Keep(int slot, CObject* object, const char* name) {
        CTestFiles& files = CTestFiles::Get();
        files.m_pObjects[slot] = object;
        files.m_Paths[slot] = m_Folder + "/" + name;
        remove(files.m_Paths[slot].c_str());
        EXPECT_TRUE(object->WriteAscii(files.m_Paths[slot].c_str(), 0));
        return files.m_Paths[slot];
    }
    static std::string Contents(const std::string& path) {
        std::string text;
        if (FILE* file = fopen(path.c_str(), "rb")) {
            char buffer[4096];
            size_t n;
            while ((n = fread(buffer, 1, sizeof buffer, file)) > 0)
                text.append(buffer, n);
            fclose(file);
        }
        return text;
    }
    // The file's time put well in the past, so a rewrite would show.
    static void AgeFile(const std::string& path) {
        struct utimbuf times = {1000000000, 1000000000};
        utime(path.c_str(), &times);
    }
    static time_t ModificationTime(const std::string& path) {
        struct stat info = {};
        stat(path.c_str(), &info);
        return info.st_mtime;
    }

    // A fresh selection's editor, in front on the screen.
    CObjectEditor* Open(CObject* object, CObject* fileObject) {
        CObjectEditor* editor = new CObjectEditor(Screen(), object, fileObject, false);
        Screen()->AddChildAsFirst(editor);
        Tick();
        return editor;
    }
    static CObjectEditor* Open() { return CObjectEditor::m_pGlobalObjectEditor; }

    static CTestNumberRow* Row(const CObject* object, const char* name) {
        return static_cast<CTestNumberRow*>(CObjectEditor::FindEditor(object, name, 0));
    }
    void ClickOn(CJWindow* window) {
        const CRect& at = window->GetVisibleScreenRect();
        Click(kMouseButtonLeft, (at.left + at.right) / 2, (at.top + at.bottom) / 2);
    }
    // The side Back button over a window, as X reports it.
    void PressBackButton(CJWindow* over) {
        const CRect& at = over->GetVisibleScreenRect();
        const uint16_t x = uint16_t((at.left + at.right) / 2), y = uint16_t((at.top + at.bottom) / 2);
        Wait(350);
        PushMotion(x, y);
        PushButton(SDL_MOUSEBUTTONDOWN, 8, x, y);
        Tick();
        PushButton(SDL_MOUSEBUTTONUP, 8, x, y);
        Tick();
    }

    CPropertyEditorMaker m_SavedMaker = nullptr;
    std::string m_Folder;
};
