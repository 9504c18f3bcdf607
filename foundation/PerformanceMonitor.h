#pragma once
// Performance monitors: a built-in frame profiler. Code worth watching is
// bracketed by Enter and Exit of a named static monitor, which sums per frame
// its total time, its own time (less the monitors entered inside it) and its
// calls, and keeps the last 90 frames with running sums. Profiling is off
// unless switched on; then Enter and Exit cost one load and one branch.

#include <cstdint>

#include "foundation/List.h"
#include "foundation/VirtualArray.h"

enum CRecursionFlags : int32_t {
    kPMonNotRecursive = 0,
    kPMonRecursive    = 1,                                  // kept with the monitor; recursion counts once either way
};

typedef int64_t (*PerformanceCounterFunc)();

class CPerformanceMonitor {
public:
    static constexpr uint32_t kHistoryFrames = 90;

                        CPerformanceMonitor(const char* name, CRecursionFlags flags = kPMonNotRecursive, float scale = 0.0f);
                        CPerformanceMonitor(const CPerformanceMonitor&) = delete;
    CPerformanceMonitor& operator=(const CPerformanceMonitor&) = delete;

    void                Enter()                 { if (s_SomethingIsEnabled) EnterEnabled(); }
    void                Exit()                  { if (s_SomethingIsEnabled) ExitEnabled(); }
    void                Reset();                // this frame into the history
    void                Clear();                // Reset, then an empty history

    static void         BeginEverything();      // each main-loop turn starts here
    static void         EndEverything();        // ... and ends here, rolling every monitor
    static void         ResetAll();             // the end-of-turn step
    static void         ClearAll();
    static void         PMonGetFrequency(long long* out);
    // The clock read by Enter and Exit (the performance counter unless replaced); answers the previous one.
    static PerformanceCounterFunc SetCounterFunc(PerformanceCounterFunc func);

    const char*         GetName() const             { return m_pName; }
    CRecursionFlags     GetRecursionFlags() const   { return m_RecursionFlags; }
    float               GetDisplayScale() const     { return m_DisplayScale; }
    uint32_t            GetTotalTime() const        { return m_TotalTime; }     // this frame so far
    uint32_t            GetOwnTime() const          { return m_OwnTime; }
    uint32_t            GetCalls() const            { return m_Calls; }
    uint32_t            GetDepth() const            { return m_Depth; }
    uint32_t            GetHistoryLength() const    { return m_HistoryLength; }
    int64_t             GetOwnTimeSum() const       { return m_OwnTimeSum; }
    int64_t             GetTotalTimeSum() const     { return m_TotalTimeSum; }
    int64_t             GetCallSum() const          { return m_CallSum; }
    bool                HasFocus() const            { return m_Focus != 0; }
    void                SetFocusRequest(bool focus) { m_FocusRequest = focus ? 1 : 0; }  // taken at the next end of a turn

    static int32_t      s_SomethingIsEnabled;           // profiling on
    static int32_t      s_CountingCurentlyEnabled;      // focus monitors entered, or 1 when none has focus
    static int32_t      s_ChangeEnableAfterNextReset;   // set after s_NewEnableAfterNextReset to switch
    static int32_t      s_NewEnableAfterNextReset;
    static CPerformanceMonitor* s_pPerformanceMonitorCurrentlyIn;

private:
    void                EnterEnabled();
    void                ExitEnabled();

    const char*         m_pName;                        // not copied
    CRecursionFlags     m_RecursionFlags;
    int64_t             m_EnterTime;
    uint32_t            m_TotalTime;
    int64_t             m_ResumeTime;                   // 0 while a monitor entered inside runs
    uint32_t            m_OwnTime;
    uint32_t            m_Calls;
    uint32_t            m_Depth;
    CPerformanceMonitor* m_pParent;
    uint32_t            m_HistoryLength;
    uint32_t            m_HistoryPosition;
    int64_t             m_OwnTimeHistory[kHistoryFrames];
    int64_t             m_OwnTimeSum;
    int64_t             m_TotalTimeHistory[kHistoryFrames];
    int64_t             m_TotalTimeSum;
    int64_t             m_CallHistory[kHistoryFrames];
    int64_t             m_CallSum;
    float               m_DisplayScale;
    int32_t             m_FocusRequest;
    int32_t             m_Focus;
};

// Enters a monitor for one scope, whichever way the scope is left.
class CMonitorScope {
public:
    explicit            CMonitorScope(CPerformanceMonitor& monitor) : m_Monitor(monitor) { m_Monitor.Enter(); }
                        ~CMonitorScope()        { m_Monitor.Exit(); }
                        CMonitorScope(const CMonitorScope&) = delete;
    CMonitorScope&      operator=(const CMonitorScope&) = delete;

private:
    CPerformanceMonitor& m_Monitor;
};

extern CPerformanceMonitor Everything_PMonInstance;
extern CPerformanceMonitor Nothing_PMonInstance;

// Every monitor ever made, in construction order. Does not own them.
class CPerformanceMonitorList : public CSimpleVirtualArray {
public:
    static CPerformanceMonitorList* Instance();

    const char*         GetString(uint32_t i) const override;  // the monitor's name; null past the end
    CJString            GetJString(uint32_t i) const override;
    uint32_t            GetNumItems() const override        { return m_Monitors.GetCount(); }

    using CSimpleVirtualArray::Add;
    void                Add(CPerformanceMonitor* monitor)   { m_Monitors.Add(monitor); }
    void                Sort();                             // costliest first
    CPerformanceMonitor* GetMonitor(uint32_t i) const       { return m_Monitors[i]; }

private:
    CList<CPerformanceMonitor*> m_Monitors;
};

// qsort order of monitor pointers by cost, costliest first.
int         ComparePerformanceMonitorItems(const void* a, const void* b);

// Stopwatches that time one scope and report when stopped or destroyed.
class CCalcualteExecutionTime {
public:
                        CCalcualteExecutionTime()       { Start(); }
    virtual             ~CCalcualteExecutionTime() {}
    virtual void        ShowResults(long long elapsed) = 0;

    void                Start();                        // also clears the global counter
    void                Stop();                         // ShowResults, then the global counter

private:
    long long           m_StartTime;
};

// Prints "<name> took <n> seconds to execute" as debug output.
class CPrintExecutionTime : public CCalcualteExecutionTime {
public:
    explicit            CPrintExecutionTime(const char* name) : m_pName(name) {}
                        ~CPrintExecutionTime() override { Stop(); }
    void                ShowResults(long long elapsed) override;

private:
    const char*         m_pName;                        // not copied
};

// Appends the elapsed time as a line to a log file.
class CLogExecutionTime : public CCalcualteExecutionTime {
public:
    explicit            CLogExecutionTime(const char* fileName) : m_pFileName(fileName) {}
                        ~CLogExecutionTime() override { Stop(); }
    void                ShowResults(long long elapsed) override;

private:
    const char*         m_pFileName;                    // not copied
};

void        ConvertCounterToString(long long count, char* out);     // "%g seconds"; out holds 64 bytes
void        FResetGlobalCounter();
void        FIncrimentGlobalCounter();
void        FShowGlobalCounter();                   // debug output unless the counter is 0
int32_t     FGetGlobalCounter();
