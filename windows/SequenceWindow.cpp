/*
 * Implements the decorative animation window: the constructors resolve a sequence and hand it to
 * SetUp, which stores it, disables the window, takes the sequence's frame rate and sizes the
 * window to its bounding rectangle. Update moves the fractional position on by rate times elapsed
 * seconds through Advance, which wraps it by frame count. Draw rounds that position with
 * NearestFrame and blits the matching frame at the origin. The tool tip is a stored string that
 * replaces the base window's tool tip whenever it is not empty.
 */
#include "windows/SequenceWindow.h"

#include <cmath>
#include <cstdio>

#include "drawing/BlitTypes.h"
#include "drawing/ProxyFrame.h"
#include "framework/Sequence.h"
#include "images/Frame.h"

CSequenceWindow::CSequenceWindow(const CJWindow* parent, CSequence* sequence, const char* title)
    : CJWindow(parent, title) {
    SetUp(sequence);
}

// Only a non-null name sets a title and looks up a sequence; otherwise SetUp gets null and the
// window draws nothing.
CSequenceWindow::CSequenceWindow(const CJWindow* parent, const char* name, CSequenceList* list)
    : CJWindow(parent) {
    CSequence* sequence = nullptr;
    if (name) {
        char title[300];
        // snprintf truncates an over-long name to fit the 300-byte buffer rather than overrunning
        // it.
        snprintf(title, sizeof(title), "!DEBUG! %s", name);
        SetTitleASCII(title);
        CSequenceList* from = list ? list : &DefaultSequenceList;
        sequence = from->GetObject(name);
    }
    SetUp(sequence);
}

CSequenceWindow::~CSequenceWindow() {}

void CSequenceWindow::SetUp(CSequence* sequence) {
    m_pSequence = sequence;
    SetEnabled(false);
    m_Position = 0.0f;
    // The rate is read once here, so Update does not follow later changes to the sequence's rate.
    m_FramesPerSecond = sequence ? sequence->GetFPS() : 0.0f;
    if (sequence) {
        CRect bounds;
        sequence->GetBoundingRect(&bounds);
        // The size is taken from the origin to the rectangle's right and bottom edges, matching
        // Draw's blit at 0, 0.
        SetSize(bounds.right, bounds.bottom);
    }
}

unsigned int CSequenceWindow::NearestFrame(float position) {
    const float rounded = std::round(position);        // half away from zero
    // Negative positions round to 0 or below and map to frame 0; for example -0.3 rounds to -0 and
    // gives 0.
    return rounded <= 0.0f ? 0u : unsigned(rounded);
}

float CSequenceWindow::Advance(float position, float frames, unsigned int frameCount) {
    if (frameCount == 0)
        return 0.0f;                                    // nothing to wrap round
    position += frames;
    // Wrapping tests the rounded value, so the position is kept below frameCount - 0.5; with 10
    // frames, 9.4 plus 0.3 gives 9.7, which rounds to 10 and becomes -0.3, shown as frame 0.
    while (std::round(position) >= float(frameCount))
        position -= float(frameCount);
    return position;
}

void CSequenceWindow::Update(float seconds) {
    if (m_pSequence)
        m_Position = Advance(m_Position, m_FramesPerSecond * seconds, m_pSequence->GetTotalFrames());
}

void CSequenceWindow::Draw(COffsetClippedProxyFrame* frame) {
    if (!m_pSequence)
        return;
    const unsigned int index = NearestFrame(m_Position);
    // Guards against a position set through SetPosition past the last frame, or a sequence that
    // has lost frames.
    if (index >= m_pSequence->GetTotalFrames())
        return;
    const CBlitType* blitType = m_pSequence->GetBlitType();
    if (CFrame* image = m_pSequence->GetpFrame(index))
        static_cast<CFrameInterface*>(frame)->Blit(image, 0, 0, blitType ? blitType : &BlitTrans);
}

void CSequenceWindow::SetToolTip(const char* text) {
    m_ToolTip = CJString(text ? text : "");
}

void CSequenceWindow::SetToolTip(const CJString* text) {
    m_ToolTip = text ? *text : CJString();
}

bool CSequenceWindow::UpdateToolTip(const CPoint* position) {
    // With no text of its own the window keeps whatever tool tip the base window gives.
    if (m_ToolTip.IsEmpty())
        return CJWindow::UpdateToolTip(position);
    SetScreenToolTip(kToolTipFloating, m_ToolTip, -1, -1);
    // Returning true reports the tool tip as handled.
    return true;
}
