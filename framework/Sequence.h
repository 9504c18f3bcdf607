#pragma once
// An animation sequence: frames shown in order at a fixed rate, and the
// process-wide list of sequences that effects name by index. For now only what
// a masked overlay needs: the frames, their count and the rate.

#include <cstdint>

#include "foundation/Array.h"

class CFrame;

class CSequence {
public:
                            CSequence();
    virtual                 ~CSequence();               // deletes its frames

    uint32_t                GetTotalFrames() const      { return m_Frames.GetCount(); }
    virtual CFrame*         GetpFrame(uint32_t index) const;    // null past the last frame
    void                    AddFrame(CFrame* frame);    // owned from then on
    float                   GetFramesPerSecond() const  { return m_FramesPerSecond; }
    void                    SetFramesPerSecond(float rate) { m_FramesPerSecond = rate; }

private:
                            CSequence(const CSequence&) = delete;
    CSequence&              operator=(const CSequence&) = delete;

    CArrayPOD<CFrame*>      m_Frames;
    float                   m_FramesPerSecond;          // 30 until set
};

// The sequences effects refer to by index.
class CSequenceList {
public:
                            CSequenceList() {}
                            ~CSequenceList();           // deletes its sequences

    // Item index; past the end item 0, and null for an empty list.
    CSequence*              GetObject(uint32_t index) const;
    uint32_t                GetCount() const            { return m_Sequences.GetCount(); }
    uint32_t                Add(CSequence* sequence);   // owned from then on; its index
    void                    DeleteAll();

private:
                            CSequenceList(const CSequenceList&) = delete;
    CSequenceList&          operator=(const CSequenceList&) = delete;

    CArrayPOD<CSequence*>   m_Sequences;
};

extern CSequenceList        DefaultSequenceList;
