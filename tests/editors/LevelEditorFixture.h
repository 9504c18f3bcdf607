/*
 * A gtest fixture that opens the level editor over the picker world's round and answers the save
 * hooks' path and writability questions for that round alone. SetUp registers the hooks once,
 * installs brick services that record the tutorial pages shown, makes a temporary folder for the
 * round's file, and points saved window places at an ini file named after that folder; TearDown
 * closes the windows and undoes each of these. The helpers drive input with a Tick after each
 * event, and list the editor's selection and the round's bricks. Open must come before Selection,
 * since only Open sets m_pEditor.
 */
#pragma once
// A level editor over a round of its own (the picker world's round, round 0
// of one), whose file the test names and may declare read-only, with the
// game's tutorial pages recorded as they are shown.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bricks/BrickLayout.h"
#include "foundation/PathUtils.h"
#include "editors/LevelEditor.h"
#include "foundation/VirtualArray.h"
#include "framework/Clipboard.h"
#include "objects/ObjectSaveHooks.h"
#include "tests/editors/PickerWorld.h"
#include "tests/windows/ControlFixture.h"

namespace LevelEditorTests {

// The round's file, for the save hooks; and whether it may be written.
inline CObject*    s_pSavedRound = nullptr;
// Set in SetUp to the temporary folder plus "/Round.Brixelon"; SaveRound writes there.
inline std::string s_RoundPath;
inline bool        s_RoundWritable = true;

// Declines, leaving path as it was, for any object but the saved round, and for every object once
// TearDown has cleared s_pSavedRound.
inline bool RoundPath(const CObject* object, CJString* path) {
    if (!s_pSavedRound || object != s_pSavedRound)
        return false;
    *path = s_RoundPath.c_str();
    return true;
}
// Writes result only when it answers, so other objects keep whatever the caller put there.
inline bool RoundWritable(const CObject* object, bool& result) {
    if (!s_pSavedRound || object != s_pSavedRound)
        return false;
    result = s_RoundWritable;
    return true;
}

// The game's tutorial pages by name; shown pages are recorded.
class CTutorialNames : public CSimpleVirtualArray {
public:
    // Indices past 2 give nullptr; the count of 3 matches kNames.
    const char* GetString(uint32_t i) const override    { return i < 3 ? kNames[i] : nullptr; }
    CJString GetJString(uint32_t i) const override      { return CJString(GetString(i)); }
    uint32_t GetNumItems() const override               { return 3; }
    static constexpr const char* kNames[3] = {"None", "Editor", "Editor Cannot Modify"};
};

class CTutorialServices : public BrickFixtures::CRecordingBrickServices {
public:
    CVirtualArray* GetTutorialList() override { return &m_Names; }
    void DisplayTutorial(uint32_t index, bool force) override {
        // For example, index 2 shown with force gives "Editor Cannot Modify (forced)".
        m_Shown.push_back(std::string(m_Names.GetString(index)) + (force ? " (forced)" : ""));
    }
    CTutorialNames           m_Names;
    std::vector<std::string> m_Shown;
};

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class LevelEditorFixture : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The hooks are registered once for the whole run; between tests they decline, because
        // s_pSavedRound is null.
        static bool s_Registered = false;
        if (!s_Registered) {
            RegisterObjectPathNameFunc(&RoundPath);
            RegisterObjectIsWritableFunc(&RoundWritable);
            s_Registered = true;
        }
        m_Tutorials.m_pRoot = &Round();
        // Install hands back the services it replaces; TearDown installs them again.
        m_pPreviousBricks = CBrickGameServices::Install(&m_Tutorials);
        s_pSavedRound = &Round();
        s_RoundWritable = true;
        // mkdtemp replaces the Xs in place, so folder then holds the created path.
        char folder[] = "/tmp/level-editor-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_Folder = folder;
        s_RoundPath = m_Folder + "/Round.Brixelon";
        // Saved window places go to a file of the test's own: the palette's place stays out of other tests.
        m_IniName = "Level Editor Test " + std::string(folder + 5) + ".ini";
        // m_IniName skips the "/tmp/" prefix of the folder: "/tmp/level-editor-ab12CD" gives
        // "Level Editor Test level-editor-ab12CD.ini". INIFileName points into m_IniName's buffer,
        // so the old name is kept for TearDown to restore.
        m_pSavedIniName = CJWindow::INIFileName;
        CJWindow::INIFileName = m_IniName.c_str();
        // Empties the clipboard so that no object copied in one test can be pasted in the next.
        CClipboard::Instance()->Set("CObject", nullptr, 0);
    }
    void TearDown() override {
        // Windows close and Tick before the services and hooks are undone, so whatever the editor
        // does while closing still finds them.
        if (Screen())
            Screen()->CloseAllChildren();
        Tick();
        CBrickGameServices::Install(m_pPreviousBricks);
        s_pSavedRound = nullptr;
        // The file goes first: std::remove deletes a folder only when it is empty.
        std::remove(s_RoundPath.c_str());
        std::remove(m_Folder.c_str());
        CClipboard::Instance()->Set("CObject", nullptr, 0);
        if (m_pSavedIniName) {
            CJWindow::INIFileName = m_pSavedIniName;
            char prefs[kMaxPathLength];
            // Only this test's ini file is removed from the preferences folder.
            if (MakePrefPathName(prefs, sizeof(prefs)))
                std::filesystem::remove_all(std::string(prefs) + "/INI/" + m_IniName);
        }
        ScreenFixture::TearDown();
    }

    CBrickLayout& Round() { return m_World.m_Game.m_Round; }
    CBrickBase* Lay(const char* name, float x, float y = 200.0f) { return m_World.Lay(name, x, y); }
    static CPoint Middle(const CBrickBase* brick) { return CPickerWorld::Middle(brick); }
    static CFPoint At(const CBrickBase* brick) { return brick->GetBrickPosition(); }

    CBrickLayoutEditorWindow* Open() {
        CBrickLayoutEditorWindow::Activate();
        m_pEditor = CBrickLayoutEditorWindow::pBrickLayoutEditorWindow;
        Tick();
        return m_pEditor;
    }
    // The modifier is held for the whole drag, and the pointer passes through the midpoint: from
    // (10, 10) to (30, 50) it goes by (20, 30).
    void Drag(CMouseButtonNumber button, CPoint from, CPoint to, SDLMod mod = KMOD_NONE) {
        Hold(mod);
        Wait(350);
        Press(button, from.x, from.y);
        Tick();
        MoveTo((from.x + to.x) / 2, (from.y + to.y) / 2);
        Tick();
        MoveTo(to.x, to.y);
        Tick();
        Release(button, to.x, to.y);
        Tick();
        Hold(KMOD_NONE);
    }
    // Modifiers are let go afterwards, so a held key does not carry over to the next event.
    void Key(SDLKey sym, uint16_t unicode = 0, SDLMod mod = KMOD_NONE) {
        Type(sym, unicode, mod);
        Tick();
        Hold(KMOD_NONE);
    }
    void PointerAt(int x, int y) {
        MoveTo(x, y);
        Tick();
    }
    std::vector<CBrickBase*> Selection() const {
        std::vector<CBrickBase*> bricks;
        for (uint32_t i = 0; i < m_pEditor->GetNumSelectedBricks(); ++i)
            bricks.push_back(m_pEditor->GetSelectedBrick(i));
        return bricks;
    }
    std::vector<CBrickBase*> RoundBricks() {
        std::vector<CBrickBase*> bricks;
        for (uint32_t i = 0; i < Round().GetNumBricks(); ++i)
            bricks.push_back(Round().GetBrick(i));
        return bricks;
    }
    bool SaveRound() { return Round().WriteAscii(s_RoundPath.c_str(), 0); }

    CPickerWorld                m_World;
    CTutorialServices           m_Tutorials;
    CBrickGameServices*         m_pPreviousBricks = nullptr;
    CBrickLayoutEditorWindow*   m_pEditor = nullptr;
    std::string                 m_Folder;
    std::string                 m_IniName;
    const char*                 m_pSavedIniName = nullptr;
};

} // namespace LevelEditorTests
