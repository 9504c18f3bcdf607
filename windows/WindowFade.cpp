#include "windows/WindowFade.h"

#include "foundation/Point.h"

namespace {

// The parent's opacity moved by rate x elapsed and kept within 0 .. 1; the
// unclamped value, which tells a fade down it has arrived. Without a parent
// nothing changes and the fade counts as arrived nowhere (1).
float StepParentOpacity(CJWindow* parent, float rate, float elapsed) {
    if (!parent)
        return 1.0f;
    float change = rate * elapsed;
    if (change != change)                               // a zero duration in a zero step: no change
        change = 0.0f;
    const float opacity = parent->GetOpacity() + change;
    parent->SetOpacity(PinValue(opacity, 0.0f, 1.0f));
    return opacity;
}

} // namespace

// ---- CFadeUpOpacity ---------------------------------------------------------------------------------

CFadeUpOpacity::CFadeUpOpacity(float duration)
    : CJWindow(nullptr), m_Rate(1.0f / duration), m_TimeLeft(duration) {}

CFadeUpOpacity::~CFadeUpOpacity() {}

void CFadeUpOpacity::Update(float elapsed) {
    StepParentOpacity(GetParent(), m_Rate, elapsed);
    m_TimeLeft -= elapsed;
    if (m_TimeLeft <= 0.0f)
        MarkForClose();
    CJWindow::Update(elapsed);                          // closes the fade when marked
}

// ---- CFadeDownOpacity -------------------------------------------------------------------------------

CFadeDownOpacity::CFadeDownOpacity(float duration)
    : CJWindow(nullptr), m_Rate(-1.0f / duration), m_TimeLeft(duration) {}

CFadeDownOpacity::~CFadeDownOpacity() {}

void CFadeDownOpacity::Update(float elapsed) {
    if (StepParentOpacity(GetParent(), m_Rate, elapsed) <= 0.0f)
        MarkForClose();
    m_TimeLeft -= elapsed;
    if (m_TimeLeft <= 0.0f)
        MarkForClose();
    CJWindow::Update(elapsed);
}

// ---- CFadeDownOpacityThenClose ----------------------------------------------------------------------

CFadeDownOpacityThenClose::CFadeDownOpacityThenClose(float duration)
    : CJWindow(nullptr), m_Rate(-1.0f / duration), m_TimeLeft(duration) {}

CFadeDownOpacityThenClose::~CFadeDownOpacityThenClose() {}

void CFadeDownOpacityThenClose::Update(float elapsed) {
    // The parent closes after its children's updates, taking this fade along.
    CJWindow* const parent = GetParent();
    if (StepParentOpacity(parent, m_Rate, elapsed) <= 0.0f && parent)
        parent->MarkForClose();
    m_TimeLeft -= elapsed;
    if (m_TimeLeft <= 0.0f) {
        MarkForClose();
        if (parent)
            parent->MarkForClose();
    }
    CJWindow::Update(elapsed);
}
