#include "framework/FrameRate.h"

#include <cstring>

#include "foundation/Platform.h"

void CFrameRate::Reset() {
    std::memset(m_Durations, 0, sizeof(m_Durations));
    m_Sum = 0;
    m_Mark = 0;
    m_Next = 0;
    m_Count = 0;
    m_Frequency = uint32_t(GetPerformanceFrequency());
    m_Rate = 0.0f;
}

void CFrameRate::MarkBegin() {
    m_Mark = uint64_t(GetPerformanceCounter());
}

float CFrameRate::UpdateAndRead() {
    const uint64_t now = uint64_t(GetPerformanceCounter());
    m_Rate = 0.0f;
    if (m_Mark != 0) {
        if (m_Count < kFrames)
            ++m_Count;
        // The low 32 bits are enough for a frame and survive their own wrap; a
        // stall counts as one second so that it cannot swamp the average.
        uint64_t duration = uint32_t(uint32_t(now) - uint32_t(m_Mark));
        if (duration > m_Frequency)
            duration = m_Frequency;
        m_Sum = m_Sum - m_Durations[m_Next] + duration;
        m_Durations[m_Next] = duration;
        m_Next = (m_Next + 1) % kFrames;
        if (m_Sum != 0 && m_Count == kFrames)
            m_Rate = float(double(uint64_t(kFrames) * m_Frequency) / double(m_Sum));
    }
    m_Mark = now;
    return m_Rate;
}

float CFrameRate::GetLastFrameTime() const {
    const uint64_t newest = m_Durations[(m_Next + kFrames - 1) % kFrames];
    return newest ? float(m_Frequency) / float(newest) : 0.0f;
}
