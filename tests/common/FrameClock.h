#pragma once
// A clock that moves with the frames played, a sixtieth of a second each: the
// animations and timings that read the clock then look the same on every run.
// While one lives it is the system's tick source; it starts at 100000 ms.

#include <cstdint>

#include "foundation/Platform.h"

class CFrameClock {
public:
    CFrameClock() : m_pPrevious(SetTickSource(&Read)) { Now() = 100000; s_pRunning = this; }
    ~CFrameClock() { SetTickSource(m_pPrevious); s_pRunning = nullptr; }
    CFrameClock(const CFrameClock&) = delete;
    CFrameClock& operator=(const CFrameClock&) = delete;

    // One frame on (nothing without a running clock).
    static void Advance() {
        if (s_pRunning) {
            ++s_pRunning->m_Frames;
            s_pRunning->Set();
        }
    }
    // Some milliseconds on, between frames (timings finer than a frame).
    static void AdvanceMilliseconds(uint32_t ms) {
        if (s_pRunning) {
            s_pRunning->m_ExtraMilliseconds += ms;
            s_pRunning->Set();
        }
    }
    static uint32_t Ticks() { return Now(); }
    // The performance counter on the same clock, in microseconds (the game
    // base's loop reads it): a frame is a microsecond over a sixtieth of a
    // second, so that every frame is due exactly one update.
    static int64_t  Counter() {
        return s_pRunning ? int64_t(s_pRunning->m_Frames) * 16667 + int64_t(s_pRunning->m_ExtraMilliseconds) * 1000 : 0;
    }

private:
    static uint32_t& Now()  { static uint32_t now = 0; return now; }
    static uint32_t Read()  { return Now(); }
    void            Set()   { Now() = 100000 + uint32_t(m_Frames * 1000 / 60) + m_ExtraMilliseconds; }

    TickSource                  m_pPrevious;
    uint64_t                    m_Frames = 0;
    uint32_t                    m_ExtraMilliseconds = 0;
    static inline CFrameClock*  s_pRunning = nullptr;
};
