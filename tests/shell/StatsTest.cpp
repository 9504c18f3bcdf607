// The statistics file: written compressed, saved over a read-only file, and
// on the quit path only when the statistics were loaded.

#include "shell/Stats.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "framework/EventPump.h"
#include "tests/common/PushedEvents.h"
#include "tests/foundation/TempFolder.h"

class StatsTest : public TempFolderTest {};

TEST_F(StatsTest, TheFileIsACompressedObjectFileSavedEvenOverAReadOnlyOne) {
    CStats stats;
    WriteBytes("Stats.dat", "old");
    ASSERT_EQ(chmod("Stats.dat", 0444), 0);
    ASSERT_TRUE(stats.Save());
    const std::string saved = ReadBytes("Stats.dat");
    EXPECT_EQ(saved[0], 1);                             // a compression record
    EXPECT_TRUE(stats.Load());
    WriteBytes("Stats.dat", "CStats\r\n{\r\n}\r\n");    // a hand-edited plain file reads too
    EXPECT_TRUE(stats.Load());
    unlink("Stats.dat");
    EXPECT_FALSE(stats.Load());                         // none: defaults
}

TEST_F(StatsTest, QuittingSavesOnlyStatisticsThatWereLoaded) {
    for (bool loaded : {false, true}) {
        EXPECT_EQ(ExitCodeOfQuittingChild([&] {
                      SDL_Init(SDL_INIT_VIDEO);
                      CStats::InstallSaveOnQuit();
                      if (loaded)
                          CStats::Instance();
                  }),
                  0);
        EXPECT_EQ(access("Stats.dat", F_OK) == 0, loaded);
    }
}
