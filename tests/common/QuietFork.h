#pragma once
// A fork of the test's own process whose child goes on running game code. A
// child has only the thread that forked: a lock any other thread held at that
// moment stays held in the child for ever. So every thread that takes locks
// is stopped first - the sound streams' refill threads, and the audio
// library's mixer (its device paused, which joins the mixer thread) - and the
// fork is refused while any other thread is left. The only one left is the
// audio context's event thread, which sleeps on its semaphore holding nothing
// unless events are asked for (the game asks for none). The parent's device
// plays again once the child is forked.

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "sound/StreamSound.h"

namespace QuietFork {

// The threads of this process besides the calling one.
inline int OtherThreads() {
    int count = -1;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(tasks))
            if (entry->d_name[0] != '.')
                ++count;
        closedir(tasks);
    }
    return count;
}

// The device of the current context: the one the game plays through.
inline ALCdevice* OpenDevice() {
    ALCcontext* context = alcGetCurrentContext();
    return context ? alcGetContextsDevice(context) : nullptr;
}

} // namespace QuietFork

// fork() with every other thread stopped; the child's pid, 0 in the child,
// -1 with *why set when the fork was refused or failed.
inline pid_t ForkQuietly(std::string* why = nullptr) {
    CStreamSound::StopAll();
    ALCdevice* device = QuietFork::OpenDevice();
    LPALCDEVICEPAUSESOFT pause = nullptr;
    LPALCDEVICERESUMESOFT resume = nullptr;
    if (device) {
        pause = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device, "alcDevicePauseSOFT"));
        resume = reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(device, "alcDeviceResumeSOFT"));
        if (!pause || !resume) {
            if (why)
                *why = "the audio library cannot pause its device";
            return -1;
        }
        pause(device);
    }
    const int allowed = device ? 1 : 0;     // the context's sleeping event thread
    const int others = QuietFork::OtherThreads();
    if (others != allowed) {
        if (device)
            resume(device);
        if (why)
            *why = std::to_string(others) + " other threads run besides the audio context's " +
                   std::to_string(allowed) + ": a child could meet their locks held";
        return -1;
    }
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child != 0 && device)
        resume(device);
    if (child < 0 && why)
        *why = "fork failed";
    return child;
}
