#include "framework/Sequence.h"

#include "images/Frame.h"

CSequenceList DefaultSequenceList;

CSequence::CSequence() : m_FramesPerSecond(30.0f) {}

CSequence::~CSequence() {
    m_Frames.DestroyAll();
}

CFrame* CSequence::GetpFrame(uint32_t index) const {
    return index < m_Frames.GetCount() ? m_Frames[index] : nullptr;
}

void CSequence::AddFrame(CFrame* frame) {
    m_Frames.Add(frame);
}

CSequenceList::~CSequenceList() {
    DeleteAll();
}

CSequence* CSequenceList::GetObject(uint32_t index) const {
    if (!m_Sequences.GetCount())
        return nullptr;
    return m_Sequences[index < m_Sequences.GetCount() ? index : 0];
}

uint32_t CSequenceList::Add(CSequence* sequence) {
    return m_Sequences.Add(sequence);
}

void CSequenceList::DeleteAll() {
    m_Sequences.DestroyAll();
}
