/*
 * Keeps a process-wide list of owned commands, each with an interval, the time to its next run and
 * its runs left. Update takes the step off every item, runs each as often as the step covers, then
 * deletes the used-up items. ExecuteAllNow runs every remaining run and empties the list.
 */
#include "framework/CommandQueue.h"

#include "framework/Command.h"

CCommandQueue* CCommandQueue::Instance() {
    static CCommandQueue s_Queue;
    return &s_Queue;
}

CCommandQueue::~CCommandQueue() {
    for (uint32_t i = 0; i < m_Items.GetCount(); ++i) {
        delete m_Items[i]->m_pCommand;
        delete m_Items[i];
    }
}

void CCommandQueue::Add(CCommand* command, float seconds, unsigned int count) {
    m_Items.Add(new CItem{command, seconds, seconds, int32_t(count)});
}

void CCommandQueue::Update(float seconds) {
    // Against the live count: an item added by a command runs in this pass too.
    for (uint32_t i = 0; i < m_Items.GetCount(); ++i) {
        CItem* item = m_Items[i];
        item->m_TimeLeft -= seconds;
        // With interval 0.5, 0.1 left and a 1.2 step, time left becomes -1.1, so the item runs
        // three times and ends at 0.4.
        while (item->m_TimeLeft <= 0.0f && item->m_RunsLeft > 0) {
            --item->m_RunsLeft;
            item->m_TimeLeft += item->m_Interval;
            item->m_pCommand->Execute();
        }
    }
    // Walks backwards so a removal never skips the next item. An item added with a count of 0 is
    // deleted here without running.
    for (uint32_t i = m_Items.GetCount(); i-- > 0;) {
        if (m_Items[i]->m_RunsLeft <= 0) {
            delete m_Items[i]->m_pCommand;
            delete m_Items[i];
            m_Items.RemoveByIndex(i);
        }
    }
}

void CCommandQueue::ExecuteAllNow() {
    for (uint32_t i = 0; i < m_Items.GetCount(); ++i)
        while (m_Items[i]->m_RunsLeft > 0) {
            --m_Items[i]->m_RunsLeft;
            m_Items[i]->m_pCommand->Execute();
        }
    for (uint32_t i = 0; i < m_Items.GetCount(); ++i) {
        delete m_Items[i]->m_pCommand;
        delete m_Items[i];
    }
    m_Items.RemoveAll();
}
