// Every test program from the sound layer up ends its sound as the game does
// before it ends: the sounds stop and the streams' refill threads are joined
// once the last test has run. A stream a test left playing would otherwise
// still be refilling while the process exits, and the audio library's exit
// handler, tearing down its locks under that thread, aborts the program after
// every test has passed.

#include <gtest/gtest.h>

#include "sound/SoundDevice.h"
#include "sound/StreamSound.h"

namespace {

class CSoundEndOfRun : public ::testing::Environment {
public:
    void TearDown() override {
        if (CSoundDevice* device = CSoundDevice::Instance())
            device->StopAllSounds();
        CStreamSound::StopAll();
    }
};

::testing::Environment* const s_SoundEndOfRun = ::testing::AddGlobalTestEnvironment(new CSoundEndOfRun);

}  // namespace
