/*
 * Each monitor adds itself to the shared list when constructed, and while profiling is enabled its
 * Enter and Exit track nesting through s_pPerformanceMonitorCurrentlyIn. Entering a monitor pauses
 * the own time of the one it interrupts, and leaving it resumes that one at the same clock
 * reading. Once per turn, EndEverything calls ResetAll, which moves each monitor's frame counts
 * into a 90-frame ring of history and applies any focus or enable change requested since the last
 * turn. Sort ranks monitors by a cost built from those history sums. The stopwatches and the
 * global counter are separate from the monitors and report through debug output or a log file.
 */
#include "foundation/PerformanceMonitor.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "foundation/JString.h"
#include "foundation/Platform.h"

int32_t CPerformanceMonitor::s_SomethingIsEnabled = 0;
// Starts at 1, so counting is on until some monitor takes focus; ResetAll then sets it to 0 and
// only entered focus monitors raise it.
int32_t CPerformanceMonitor::s_CountingCurentlyEnabled = 1;
int32_t CPerformanceMonitor::s_ChangeEnableAfterNextReset = 0;
int32_t CPerformanceMonitor::s_NewEnableAfterNextReset = 0;
CPerformanceMonitor* CPerformanceMonitor::s_pPerformanceMonitorCurrentlyIn = nullptr;

// Constructed during static initialisation; Instance() builds the list on first use, so
// registration does not depend on which static is initialised first.
CPerformanceMonitor Everything_PMonInstance("Everything");
CPerformanceMonitor Nothing_PMonInstance("Nothing");

namespace {

// A function-local static, so SetCounterFunc and the clock reads see one initialised pointer
// whichever runs first.
PerformanceCounterFunc& CounterFunc() {
    static PerformanceCounterFunc s_Func = GetPerformanceCounter;
    return s_Func;
}

// Spans are measured on the low 32 bits, so one span is right up to 2^32 counts.
uint32_t Span(int64_t from, int64_t to) {
    // Unsigned wraparound keeps a span right across a rollover of the low bits: from low bits
    // 0xFFFFFFF0 to 0x00000010 gives 0x20, which is 32 counts.
    return uint32_t(to) - uint32_t(from);
}

int32_t g_GlobalCounter = 0;

} // namespace

CPerformanceMonitor::CPerformanceMonitor(const char* name, CRecursionFlags flags, float scale)
    : m_pName(name), m_RecursionFlags(flags),
      m_EnterTime(0), m_TotalTime(0), m_ResumeTime(0), m_OwnTime(0), m_Calls(0), m_Depth(0),
      m_pParent(nullptr), m_HistoryLength(0), m_HistoryPosition(0),
      m_OwnTimeHistory(), m_OwnTimeSum(0), m_TotalTimeHistory(), m_TotalTimeSum(0), m_CallHistory(), m_CallSum(0),
      m_DisplayScale(scale == 0.0f ? 1000.0f : scale), m_FocusRequest(0), m_Focus(0) {
    CPerformanceMonitorList::Instance()->Add(this);
    Reset();
}

PerformanceCounterFunc CPerformanceMonitor::SetCounterFunc(PerformanceCounterFunc func) {
    const PerformanceCounterFunc previous = CounterFunc();
    CounterFunc() = func ? func : GetPerformanceCounter;
    return previous;
}

// Only the outermost entry (depth 0) reads the clock, counts a call and takes over as current;
// nested or recursive entries only raise m_Depth, so recursion is timed once.
void CPerformanceMonitor::EnterEnabled() {
    if (m_Focus)
        ++s_CountingCurentlyEnabled;
    // While counting is 0, not even the depth is raised, and ExitEnabled skips its decrement in
    // the same state, which keeps the two paired.
    if (s_CountingCurentlyEnabled == 0)
        return;
    if (m_Depth == 0) {
        const int64_t now = CounterFunc()();
        m_EnterTime = m_ResumeTime = now;
        ++m_Calls;
        CPerformanceMonitor* current = s_pPerformanceMonitorCurrentlyIn;
        if (current) {
            current->m_OwnTime += Span(current->m_ResumeTime, now);
            current->m_ResumeTime = 0;
        }
        m_pParent = current;
        s_pPerformanceMonitorCurrentlyIn = this;
    }
    ++m_Depth;
}

// The focus count drops only after the timing, so a focus monitor's own exit is still measured.
void CPerformanceMonitor::ExitEnabled() {
    if (s_CountingCurentlyEnabled != 0) {
        --m_Depth;
        if (m_Depth == 0) {
            const int64_t now = CounterFunc()();
            m_TotalTime += Span(m_EnterTime, now);
            // The parent resumes at the same reading, so no counts fall between the child's own
            // time and the parent's.
            m_OwnTime += Span(m_ResumeTime, now);
            m_EnterTime = m_ResumeTime = 0;
            s_pPerformanceMonitorCurrentlyIn = m_pParent;
            if (m_pParent)
                m_pParent->m_ResumeTime = now;
        }
    }
    if (m_Focus)
        --s_CountingCurentlyEnabled;
}

// m_HistoryPosition is the slot to write; once 90 frames are held, that slot holds the oldest
// frame, and its values leave the sums before it is overwritten.
void CPerformanceMonitor::Reset() {
    const uint32_t at = m_HistoryPosition;
    if (m_HistoryLength == kHistoryFrames) {
        m_OwnTimeSum -= m_OwnTimeHistory[at];
        m_TotalTimeSum -= m_TotalTimeHistory[at];
        m_CallSum -= m_CallHistory[at];
    } else {
        ++m_HistoryLength;
    }
    m_OwnTimeHistory[at] = m_OwnTime;
    m_TotalTimeHistory[at] = m_TotalTime;
    m_CallHistory[at] = m_Calls;
    m_OwnTimeSum += m_OwnTime;
    m_TotalTimeSum += m_TotalTime;
    m_CallSum += m_Calls;
    m_HistoryPosition = at + 1 == kHistoryFrames ? 0 : at + 1;

    m_EnterTime = 0;
    m_TotalTime = 0;
    m_ResumeTime = 0;
    m_OwnTime = 0;
    m_Calls = 0;
    m_Depth = 0;
}

// History arrays keep stale values, but with m_HistoryLength at 0 no later Reset subtracts them;
// each slot is overwritten before it counts again.
void CPerformanceMonitor::Clear() {
    Reset();
    m_OwnTimeSum = m_TotalTimeSum = m_CallSum = 0;
    m_HistoryLength = 0;
    m_HistoryPosition = 0;
}

// Counting is forced on so Everything is timed even in focus mode, where counting is 0 between
// focus monitors; the saved value is then restored.
void CPerformanceMonitor::BeginEverything() {
    const int32_t counting = s_CountingCurentlyEnabled;
    s_CountingCurentlyEnabled = 1;
    Everything_PMonInstance.Enter();
    s_CountingCurentlyEnabled = counting;
}

void CPerformanceMonitor::EndEverything() {
    const int32_t counting = s_CountingCurentlyEnabled;
    s_CountingCurentlyEnabled = 1;
    Everything_PMonInstance.Exit();
    s_CountingCurentlyEnabled = counting;
    ResetAll();
}

// Focus requests take effect only while profiling is on; any change of focus or of the enable
// state clears every history, so averages never mix two modes.
void CPerformanceMonitor::ResetAll() {
    CPerformanceMonitorList* list = CPerformanceMonitorList::Instance();
    bool changed = false;
    bool anyFocus = false;
    if (s_SomethingIsEnabled) {
        for (uint32_t i = 0; i < list->GetNumItems(); ++i) {
            CPerformanceMonitor* monitor = list->GetMonitor(i);
            monitor->Reset();
            if (monitor->m_Focus != monitor->m_FocusRequest) {
                monitor->m_Focus = monitor->m_FocusRequest;
                changed = true;
            }
            if (monitor->m_Focus)
                anyFocus = true;
        }
    }
    s_CountingCurentlyEnabled = anyFocus ? 0 : 1;

    if (s_ChangeEnableAfterNextReset) {
        s_ChangeEnableAfterNextReset = 0;
        changed = true;
        s_SomethingIsEnabled = s_NewEnableAfterNextReset;
        if (!s_SomethingIsEnabled) {
            ClearAll();
            return;
        }
        // One empty pass, so the first measured frame does not carry the first touch of the code.
        Everything_PMonInstance.Enter();
        Nothing_PMonInstance.Enter();
        Nothing_PMonInstance.Exit();
        Everything_PMonInstance.Exit();
        // Everything's warm-up frame is also wiped, by the ClearAll below, because changed is true
        // here.
        Nothing_PMonInstance.Clear();
    }
    if (changed)
        ClearAll();
}

void CPerformanceMonitor::ClearAll() {
    CPerformanceMonitorList* list = CPerformanceMonitorList::Instance();
    for (uint32_t i = 0; i < list->GetNumItems(); ++i)
        list->GetMonitor(i)->Clear();
}

void CPerformanceMonitor::PMonGetFrequency(long long* out) {
    *out = GetPerformanceFrequency();
}

// ---------------------------------------------------------------------------
// CPerformanceMonitorList

CPerformanceMonitorList* CPerformanceMonitorList::Instance() {
    static CPerformanceMonitorList s_List;
    return &s_List;
}

const char* CPerformanceMonitorList::GetString(uint32_t i) const {
    return i < m_Monitors.GetCount() ? m_Monitors[i]->GetName() : nullptr;
}

CJString CPerformanceMonitorList::GetJString(uint32_t i) const {
    return CJString(GetString(i));
}

void CPerformanceMonitorList::Sort() {
    m_Monitors.QSort(ComparePerformanceMonitorItems);
}

namespace {

// Own time weighs four times total time, both relative to Everything's total, and calls per frame
// are divided by the display scale. Example: own 100, total 200, Everything 1000, 900 calls over
// 90 frames at scale 1000 gives 0.6 + 0.01 = 0.61.
float MonitorCost(const CPerformanceMonitor* monitor) {
    const float everything = float(Everything_PMonInstance.GetTotalTimeSum());
    const float cost = (4.0f * float(monitor->GetOwnTimeSum()) + float(monitor->GetTotalTimeSum())) / everything +
                       (float(monitor->GetCallSum()) / float(monitor->GetHistoryLength())) / monitor->GetDisplayScale();
    // An empty history measures nothing: such monitors sort as the cheapest.
    return std::isnan(cost) ? 0.0f : cost;
}

} // namespace

// Returns -1 for the costlier monitor, so qsort places the highest cost first.
int ComparePerformanceMonitorItems(const void* a, const void* b) {
    const float costA = MonitorCost(*static_cast<CPerformanceMonitor* const*>(a));
    const float costB = MonitorCost(*static_cast<CPerformanceMonitor* const*>(b));
    if (costA > costB)
        return -1;
    if (costA < costB)
        return 1;
    return 0;
}

// ---------------------------------------------------------------------------
// Stopwatches and the global counter

void CCalcualteExecutionTime::Start() {
    m_StartTime = GetPerformanceCounter();
    FResetGlobalCounter();
}

void CCalcualteExecutionTime::Stop() {
    ShowResults(GetPerformanceCounter() - m_StartTime);
    FShowGlobalCounter();
}

void CPrintExecutionTime::ShowResults(long long elapsed) {
    char text[64];
    ConvertCounterToString(elapsed, text);
    HalOutputDebugString(m_pName);
    HalOutputDebugString(" took ");
    HalOutputDebugString(text);
    HalOutputDebugString(" to execute\n");
}

// The file is reopened in append mode on each report; if it cannot be opened, the result is
// dropped without notice.
void CLogExecutionTime::ShowResults(long long elapsed) {
    FILE* file = std::fopen(m_pFileName, "a");
    if (!file)
        return;
    char text[64];
    ConvertCounterToString(elapsed, text);
    std::fprintf(file, "%s\n", text);
    std::fclose(file);
}

void ConvertCounterToString(long long count, char* out) {
    long long frequency = 0;
    CPerformanceMonitor::PMonGetFrequency(&frequency);
    const long long whole = count / frequency;
    const long long rest = count - whole * frequency;
    const double value = double(whole) + double(rest) / double(frequency);
    std::snprintf(out, 64, "%g seconds", value);
}

void FResetGlobalCounter() { g_GlobalCounter = 0; }
void FIncrimentGlobalCounter() { ++g_GlobalCounter; }
int32_t FGetGlobalCounter() { return g_GlobalCounter; }

void FShowGlobalCounter() {
    if (g_GlobalCounter == 0)
        return;
    char number[16];
    std::snprintf(number, sizeof number, "%d", g_GlobalCounter);
    HalOutputDebugString("Global counter = ");
    HalOutputDebugString(number);
    HalOutputDebugString("\n");
}
