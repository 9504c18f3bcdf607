#pragma once
// The game started on its shipped data as the program starts it: the program
// folder (the test binary's, whose "Data" links data/) is the working folder
// when the game base is made; the base mounts "Data", moves to the preferences
// folder under the private home, opens the screen and the sound device and
// builds the frame, overlay, font and sound lists; then every object-file list
// of the game is built, in the order the game's data loading builds them. The
// players' statistics, the round set and the control bindings are the game's.

#include <unistd.h>

#include <filesystem>
#include <string>

#include "backgrounds/BackgroundDefinitionList.h"
#include "bricks/BrickInfoList.h"
#include "bricks/BrickStyleSheetArray.h"
#include "bricks/RoundList.h"
#include "drawing/FontList.h"
#include "drawing/FrameOverlayOptionsList.h"
#include "foundation/File.h"
#include "foundation/Platform.h"
#include "framework/ControlConfiguration.h"
#include "framework/EventPump.h"
#include "framework/ParticleGeneratorInfoList.h"
#include "framework/Sequence.h"
#include "images/FrameList.h"
#include "objects/GeneralObjectArray.h"
#include "playfield/Playfield.h"
#include "playfield/PowerUpTypeArray.h"
#include "shell/Brixelon.h"
#include "shell/RoundSetList.h"
#include "shell/TutorialArray.h"
#include "sound/SoundList.h"
#include "windows/SkinThemeList.h"

namespace Integration {

// The folder the program runs from: the test binary's own.
inline std::string ProgramFolder() {
    return std::filesystem::canonical("/proc/self/exe").parent_path().string();
}

// The image caches start empty: a cold start.
inline void EmptyTheCaches() {
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(BRIX_TEST_HOME "/Cache", ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

// Made first of a game's members: the program folder is the working folder
// while the game base mounts the data path, as at the program's start.
struct CProgramFolderIsCurrent {
    CProgramFolderIsCurrent() {
        std::error_code ignored;
        std::filesystem::create_directories(BRIX_TEST_HOME "/Cache", ignored);
        m_Previous = std::filesystem::current_path();
        std::filesystem::current_path(ProgramFolder());
    }
    std::filesystem::path m_Previous;
};

// The game object: the game's own frame (game buffer, background composite,
// dirty rectangles to the screen, the demo recorder told each frame's start and
// end) with the players' controls and the game's default bindings (Shoot on the
// space bar and the left button).
class CShippedGame : private CProgramFolderIsCurrent, public CBrixelon {
public:
    static constexpr float kStep = 1.0f / 60.0f;
    enum : unsigned int { kShoot = 0, kTimeout = 1, kPlayers = 3 };

    CShippedGame() {
        for (unsigned int player = 0; player < kPlayers; ++player) {
            CControlConfiguration* controls = new CControlConfiguration(true, player, ~0u, 2);
            controls->DefineAction(kShoot, "General", "Shoot", kActionRepeat, 250, 0, false);
            controls->DefineAction(kTimeout, "General", "Timeout", kActionOnce, 0, 250, false);
            controls->SetActionConfig(kShoot, player == 0 ? unsigned(kKeySpace) : 0u, 0, 0,
                                       player == 0 ? unsigned(kMouseLeft) : 0u);
            controls->SetActionConfig(kTimeout, player == 0 ? unsigned(kKeyEscape) : 0u, 0, 0, 0);
            // The defaults as they are: bindings other test programs saved in the
            // shared test home are not this player's.
            controls->SaveCurrentConfigurationAsDefault();
            m_pControls[player] = controls;
        }
        LoadGameData(nullptr);
    }
    ~CShippedGame() override {
        FreeGameData();
        for (CControlConfiguration* controls : m_pControls)
            delete controls;
        std::filesystem::current_path(m_Previous);
    }

    CControlConfiguration* GetPlayerControls(unsigned int player) override {
        return player < kPlayers ? m_pControls[player] : nullptr;
    }
    // The controls first, as the game reads them (no virtual cursor: the mouse
    // points where the ship goes), then the engine's part; the playfield is
    // stepped by its owner.
    void        Update(float seconds) override {
        for (CControlConfiguration* controls : m_pControls) {
            controls->UpdateAutoReconnectJoystick();
            controls->Update(false, false);
        }
        CBrixelon::Update(seconds);
    }

    // In play a typed character goes to the playfield (space or return cuts the laying short).
    bool        CharTyped(unsigned int key) override {
        return CPlayfield::Instance() && CPlayfield::Instance()->CharTyped(key);
    }

    CRoundSetList&      RoundSets()                         { return m_RoundSets; }
    CSkinThemeList&     SkinThemes()                        { return m_SkinThemes; }

    // The base's sounds, then the game's object lists by list name and folder,
    // in the order of the game's data loading.
    void        LoadGameData(CSlideShow* splash) override {
        CGameBase::LoadGameData(splash);
        CPowerUpTypeArray::Instance().BuildObjectList("PowerUp", "Resources/Power Ups", 0);
        CPowerUpTypeArray::Instance().AddLegacyNames();
        CBrickStyleSheetArray::Instance().BuildObjectList("BrickStyleSheet", "Resources/Brick Style Sheets", 0);
        DefaultSequenceList.BuildObjectList("Sequences", "Resources", 0);
        BrickInfoList.BuildObjectList("Brick Info", "Resources", 0);
        CBackgroundDefinitionList::Instance().BuildObjectList("Background Definition", "Resources", 0);
        CRoundList::Instance().BuildObjectList("Rounds", "Resources", 0);
        m_SkinThemes.BuildObjectList("Skin Themes", "Resources", 0);
        m_RoundSets.BuildObjectList("Round Sets", "Resources", 0);
        ParticleGeneratorInfoList.BuildObjectList("Particle Generators", "Resources/Particles", 0);
        CGeneralObjectArray::Instance().BuildObjectList("General Objects", "Resources", 0);
        CTutorialArray::Instance().BuildObjectList("Tutorial", "Resources", 0);
    }
private:
    // Every item let go, in the reverse order.
    void FreeGameData() {
        CTutorialArray::Instance().UnloadAllItems();
        CGeneralObjectArray::Instance().UnloadAllItems();     // the brick layers hold sequences
        m_RoundSets.UnloadAllItems();
        m_SkinThemes.UnloadAllItems();
        CRoundList::Instance().UnloadAllItems();
        CBackgroundDefinitionList::Instance().UnloadAllItems();
        BrickInfoList.UnloadAllItems();
        CBrickStyleSheetArray::Instance().UnloadAllItems();
        CPowerUpTypeArray::Instance().UnloadAllItems();
        ParticleGeneratorInfoList.UnloadAllItems();
        DefaultSequenceList.DeleteAll();
        FrameOverlayOptionsList.UnloadAllItems();
        FontList.UnloadAllItems();
        DefaultFrameList.UnloadAllItems();
    }

    CControlConfiguration*  m_pControls[kPlayers];
    CRoundSetList           m_RoundSets;
    CSkinThemeList          m_SkinThemes;
};

} // namespace Integration
