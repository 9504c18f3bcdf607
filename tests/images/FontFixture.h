#pragma once
// Fonts read the game's own TrueType files: the data folder is the program's
// "Data" folder for the test, and glyphs end at 16 bits as in the game.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/File.h"
#include "foundation/PathUtils.h"
#include "images/Frame.h"
#include "images/FreeTypeFontFace.h"

class FontFixture : public testing::Test {
protected:
    static std::string DataFolder() {
        if (const char* data = getenv("BRIX_DATA_DIR"))
            return data;
        return std::string(BRIX_SOURCE_DIR) + "/data";
    }

    void SetUp() override {
        strcpy(m_SavedDataDir, pDataDir);
        const std::string data = DataFolder();
        ASSERT_LT(data.size(), sizeof(pDataDir));
        strcpy(pDataDir, data.c_str());
        ForgetFolderListings();
        m_SavedDepth = CFrame::GetReferenceToDefaultGraphicBitDepth();
        CFrame::SetDefaultGraphicBitDepth(16);
        CFreeTypeFontFace::BuildTrueTypeFontList();
    }

    void TearDown() override {
        CFrame::SetDefaultGraphicBitDepth(m_SavedDepth);
        strcpy(pDataDir, m_SavedDataDir);
        ForgetFolderListings();
    }

    // The path FreeType itself opens for a file of the data folder.
    static std::string DataPath(const char* name) { return DataFolder() + "/" + name; }

    char        m_SavedDataDir[256];
    uint32_t    m_SavedDepth = 0;
};
