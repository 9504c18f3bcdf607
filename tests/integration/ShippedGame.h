#pragma once
// The game started on its shipped data as the program starts it: the program
// folder (the test binary's, whose "Data" links data/) is the working folder
// when the game base is made; the base mounts "Data", moves to the preferences
// folder under the private home, opens the screen and the sound device and
// builds the frame, overlay, font and sound lists; then the game object's own
// data loading builds every object-file list of the game. The players'
// statistics, the round set and the control bindings are the game's.

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "backgrounds/BackgroundDefinitionList.h"
#include "bricks/BrickInfoList.h"
#include "bricks/BrickServices.h"
#include "bricks/BrickStyleSheetArray.h"
#include "bricks/RoundList.h"
#include "drawing/FontList.h"
#include "drawing/FrameOverlayOptionsList.h"
#include "foundation/File.h"
#include "foundation/PathUtils.h"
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
#include "tests/common/MusicPlayList.h"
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

// The shipped rounds are the repository's files: a test game takes no
// thumbnail of them (which would rewrite them); the rest of the game's brick
// services stay as they are.
class CNoThumbnailBrickServices : public CBrickGameServices {
public:
    CNoThumbnailBrickServices() : m_pGame(CBrickGameServices::Install(this)) {}
    ~CNoThumbnailBrickServices() override { CBrickGameServices::Install(m_pGame); }

    void AddBrickDestroyed() override                   { m_pGame->AddBrickDestroyed(); }
    void DisplayTutorial(uint32_t index, bool force) override { m_pGame->DisplayTutorial(index, force); }
    CVirtualArray* GetTutorialList() override           { return m_pGame->GetTutorialList(); }
    uint32_t GetBackgroundDetailLevel() override        { return m_pGame->GetBackgroundDetailLevel(); }
    CObject* GetRootParentObject(const CBrickLayout* round) override { return m_pGame->GetRootParentObject(round); }

private:
    CBrickGameServices* m_pGame;
};

// The game object as the program makes it, without a splash, its data loaded
// by its own loading; its own playfield is let go, as each test steps a
// playfield of its own (installed as the playfield when it is made).
class CShippedGame : private CProgramFolderIsCurrent, private CNoThumbnailBrickServices, public CBrixelon {
public:
    static constexpr float kStep = 1.0f / 60.0f;
    enum : unsigned int { kShoot = 0, kTimeout = 1 };

    CShippedGame() {
        DeletePlayfield();
        LoadGameData(nullptr);
    }
    ~CShippedGame() override {
        std::filesystem::current_path(m_Previous);
    }
};

// The game object with its own playfield, made in a program folder and loaded
// as the program loads it (without the splash); the working folder is given
// back when it goes.
struct CFolderIsCurrent {
    explicit CFolderIsCurrent(const std::string& folder) {
        std::error_code ignored;
        std::filesystem::create_directories(BRIX_TEST_HOME "/Cache", ignored);
        m_Previous = std::filesystem::current_path();
        std::filesystem::current_path(folder);
    }
    ~CFolderIsCurrent() { std::filesystem::current_path(m_Previous); }
    std::filesystem::path m_Previous;
};

// In a program folder other than the test binary's, the game's lists are
// built from that folder's "Data" (the engine's own lists, made by the game
// base, stay the test binary's).
class CProgramGame : private CFolderIsCurrent, public CBrixelon {
public:
    explicit CProgramGame(const std::string& folder = ProgramFolder()) : CFolderIsCurrent(folder) {
        if (folder != ProgramFolder()) {
            const std::string data = folder + "/Data/";
            std::snprintf(pDataDir, sizeof(pDataDir), "%s", data.c_str());
            ForgetFolderListings();
            ListTheMusicFolder();                       // the themes name their songs of this "Music"
        }
        LoadGameData(nullptr);
    }
};

} // namespace Integration
