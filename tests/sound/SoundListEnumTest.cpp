/*
 * Checks that a sound list fed by the file enumerator through its callback template keeps one row
 * for names that differ only in case, keeps the disk spelling, and marks itself changed.
 */
#include "sound/SoundList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/FileEnum.h"
#include "tests/foundation/FileEnumFixture.h"

TEST_F(FileEnumTest, SoundListTakesEnumeratedNamesThroughItsCallbacks) {
    WriteBytes("Sounds/hit.wav", "1");
    MountRoot({{"Sounds/HIT.wav", "1"}, {"Sounds/miss.wav", "1"}});
    CSoundList sounds;
    CEnumerateFilesCallbackTemplate<CSoundList> receiver(&sounds);
    CFileEnumInputs inputs;
    inputs.SetFileLookInAndExtension("Sounds/", "wav");
    EXPECT_FALSE(sounds.GetChanged());
    // The disk file hit.wav and the mounted HIT.wav make one row, so three matches count as two.
    EXPECT_EQ(CFile::EnumerateFiles(&receiver, &inputs, 0), 2u);
    EXPECT_EQ(Names(sounds), (std::vector<std::string>{"Sounds/hit.wav", "Sounds/miss.wav"}));
    EXPECT_TRUE(sounds.GetChanged());
}
