#pragma once
// A frame-rate counter: the durations of the last 30 measured frames on the
// performance counter, kept as a ring with a running sum, so a reading costs
// the same however long the game runs. It reads 0 until 30 frames are in.

#include <cstdint>

class CFrameRate {
public:
    static constexpr uint32_t kFrames = 30;

                        CFrameRate()                        { Reset(); }

    void                Reset();                            // empty ring, no mark, the counter's frequency
    void                MarkBegin();                        // a frame starts now
    float               UpdateAndRead();                    // ends the frame begun at the mark, starts the next
    float               Read() const                        { return m_Rate; }  // the last reading
    float               GetLastFrameTime() const;           // the rate of the newest frame alone; 0 before one

private:
    uint64_t            m_Durations[kFrames];               // counter ticks, each at most one second
    uint64_t            m_Sum;
    uint64_t            m_Mark;                             // 0: none yet
    uint32_t            m_Next;                             // ring index written next
    uint32_t            m_Count;                            // valid durations, at most kFrames
    uint32_t            m_Frequency;                        // counter ticks per second
    float               m_Rate;                             // frames per second
};
