#pragma once
// The game's own data folder mounted for the bricks' tests, with the lists the
// bricks read built over it (frames, sequences, sounds on a fake sound device,
// particle generators, power-ups, brick styles, rounds, legacy bricks and the
// general objects with the brick layers), so
// a test plays the shipped styles and rounds. Everything is let go at the end.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "foundation/File.h"
#include "images/Frame.h"
#include "tests/common/BrickSampleLists.h"
#include "tests/sound/FakeSoundDevice.h"

class CBrickSampleData {
public:
    CBrickSampleData() : m_SavedDepth(CFrame::GetDefaultGraphicBitDepth()) {
        // The data folder is read where it lies (its image caches go into its
        // "Cache" folder, which the repository ignores); the working folder is a
        // scratch one, as the game's is the preferences folder.
        char scratch[] = "/tmp/brix-bricks-XXXXXX";
        EXPECT_NE(mkdtemp(scratch), nullptr);
        m_Scratch = scratch;
        m_PreviousFolder = std::filesystem::current_path();
        std::filesystem::current_path(m_Scratch);
        strcpy(m_PreviousDataDir, pDataDir);
        const std::string data = std::getenv("BRIX_DATA_DIR");
        EXPECT_LT(data.size(), sizeof(pDataDir));
        strcpy(pDataDir, data.c_str());
        CFrame::SetDefaultGraphicBitDepth(32);
        BuildBrickSampleLists();
    }
    ~CBrickSampleData() {
        FreeBrickSampleLists();
        CFrame::SetDefaultGraphicBitDepth(m_SavedDepth);
        strcpy(pDataDir, m_PreviousDataDir);
        std::filesystem::current_path(m_PreviousFolder);
        std::error_code ignored;
        std::filesystem::remove_all(m_Scratch, ignored);
    }

    uint32_t Style(const char* name) const {
        const int index = CBrickStyleSheetArray::Instance().Find(name);
        EXPECT_GT(index, 0) << name;
        return uint32_t(index);
    }
    // How many times the sound of the name has been started.
    int Starts(const char* name) {
        CFakeSound* sound = static_cast<CFakeSound*>(SoundList.GetSound(name));
        return sound ? sound->m_Starts : -1;
    }
    // The sound has played out, so the next play starts it again.
    void Finish(const char* name) {
        if (CFakeSound* sound = static_cast<CFakeSound*>(SoundList.GetSound(name)))
            sound->m_Playing = false;
    }

    CScopedFakeSoundDevice  m_Device;

private:
    uint32_t                m_SavedDepth;
    std::string             m_Scratch;
    std::filesystem::path   m_PreviousFolder;
    char                    m_PreviousDataDir[sizeof(pDataDir)];
};
