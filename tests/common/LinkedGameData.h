#pragma once
// The game's own data folder linked into a temporary data folder, with the
// sequences loaded: the resources are read in place, while what loading writes
// (the sequence caches) lands in the temporary folder. A playfield that starts
// a game builds the player's ship from these sequences and sounds, and the
// round's theme hands its songs of "Music" to the music mixer.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "foundation/File.h"
#include "foundation/PathUtils.h"
#include "framework/Sequence.h"
#include "sound/SoundList.h"
#include "tests/common/MusicPlayList.h"

class CLinkedGameData {
public:
    CLinkedGameData() {
        char pattern[] = "/tmp/brix-data-XXXXXX";
        EXPECT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
        const std::filesystem::path data = DataFolder();
        for (const char* folder : {"Resources", "Fonts", "Sounds", "Music"})
            std::filesystem::create_directory_symlink(data / folder, m_Root / folder);
        strcpy(m_SavedDataDir, pDataDir);
        strcpy(pDataDir, m_Root.c_str());
        ForgetFolderListings();
        DefaultSequenceList.BuildObjectList("Sequences", "Resources", 0);
        SoundList.BuildFileList("Sounds", "Sounds", ".wav", ".ogg");
        ListTheMusicFolder();
    }
    ~CLinkedGameData() {
        SoundList.FreeList();
        DefaultSequenceList.DeleteAll();
        strcpy(pDataDir, m_SavedDataDir);
        ForgetFolderListings();
        ListTheMusicFolder();
        std::error_code ignored;
        std::filesystem::remove_all(m_Root, ignored);      // the links go, not what they point at
    }

private:
    static std::string DataFolder() {
        if (const char* data = getenv("BRIX_DATA_DIR"))
            return data;
        return std::string(BRIX_SOURCE_DIR) + "/data";
    }

    std::filesystem::path   m_Root;
    char                    m_SavedDataDir[256];
};
