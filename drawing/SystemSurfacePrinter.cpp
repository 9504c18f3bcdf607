/*
 * Routes the loaders' progress text into one process-wide printer that accepts every text, draws
 * nothing and returns 0. The sink is installed during static initialisation by constructing a
 * CKickStart with InstallProgressPrintSink. Apart from that, the printer only keeps a size, an
 * enabled flag and an indent that moves in steps of 10.
 */
#include "drawing/SystemSurfacePrinter.h"

#include "foundation/Platform.h"

namespace {

// The loaders' progress texts come here.
void PrintToSurface(const char* text) { CSystemSurfacePrinter::Instance()->Print(text, true, 0); }

void InstallProgressPrintSink() { SetProgressPrintSink(PrintToSurface); }

CKickStart InstallProgressPrintSinkAtStartUp(InstallProgressPrintSink);

} // namespace

CSystemSurfacePrinter::CSystemSurfacePrinter()
    : m_Enabled(0), m_SurfaceWidth(0), m_SurfaceHeight(0), m_IndentStep(10), m_Indent(0) {}

CSystemSurfacePrinter* CSystemSurfacePrinter::Instance() {
    // Built on the first call, and C++11 guarantees a single initialisation even if several
    // threads make that first call at once.
    static CSystemSurfacePrinter s_Printer;
    return &s_Printer;
}

void CSystemSurfacePrinter::SetSurfaceWidthAndHeightAndEnable(uint32_t width, uint32_t height) {
    m_SurfaceWidth = width;
    m_SurfaceHeight = height;
    m_Enabled = 1;
}

void CSystemSurfacePrinter::Indent() {
    if (!m_Enabled)
        return;
    const uint32_t indent = m_Indent + m_IndentStep;
    // The indent is capped at the surface width: with width 25 it goes 0, 10, 20, 25. If Enable()
    // runs before any size is set, the width is 0 and the indent stays 0.
    m_Indent = indent < m_SurfaceWidth ? indent : m_SurfaceWidth;
}

void CSystemSurfacePrinter::Exdent() {
    if (!m_Enabled)
        return;
    // The comparison stops the unsigned value from wrapping: an indent of 5 with step 10 becomes
    // 0, not a huge number.
    m_Indent = m_Indent > m_IndentStep ? m_Indent - m_IndentStep : 0;
}

// Every argument is ignored, so callers that check the result always see 0.
int CSystemSurfacePrinter::Print(const char*, bool, int) { return 0; }
