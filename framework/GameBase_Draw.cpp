// CGameBase: the end of every frame, with the frame-rate line.
#include "framework/GameBase.h"

#include <cstdio>
#include <cstring>

#include "drawing/ScreenFrame.h"
#include "foundation/PerformanceMonitor.h"
#include "foundation/Point.h"
#include "framework/FrameRate.h"
#include "images/Color.h"
#include "drawing/Font.h"

extern CFrameRate DrawFrameRateCounter;
extern CFrameRate PotentialFrameRateCounter;
extern CFrameRate ActualFrameRateCounter;
extern float UpdateFPS;
extern CPerformanceMonitor Flip_PMonInstance;
extern CPerformanceMonitor GameBaseDraw_PMonInstance;

namespace {

const float kMinRecomendedFPS = 40.0f;                  // below this the box turns red ...
const float kUnacceptableFPS  = 30.0f;                  // ... and fully red below this

CColor FrameRateBoxColour(float potential) {
    if (potential >= kMinRecomendedFPS)
        return CColor(0, 0, 1, 255);
    if (potential < kUnacceptableFPS)
        return CColor(255, 0, 0, 255);
    const float red = (kMinRecomendedFPS - potential) * 255.0f / (kMinRecomendedFPS - kUnacceptableFPS);
    return CColor(uint32_t(red), 0, 0, 255);
}

} // namespace

void CGameBase::Draw() {
    CMonitorScope monitor(GameBaseDraw_PMonInstance);
    SetStartDrawMark();
    ++m_DrawCount;
    if (m_pStatisticsFont) {
        if (m_ShowFrameRate)
            CScreenFrame::Instance()->FlushToHardware();
        // All three are read every frame, shown or not, so that turning the
        // line on shows rates at once.
        const float potential = PotentialFrameRateCounter.UpdateAndRead();
        const float draw = DrawFrameRateCounter.UpdateAndRead();
        const float actual = ActualFrameRateCounter.UpdateAndRead();
        if (m_ShowFrameRate)
            DrawFrameRateLine(UpdateFPS, draw, potential, actual);
    }
    m_NextStatLine = 0;
    if (GetApplicationIsInForeground()) {
        CMonitorScope flip(Flip_PMonInstance);
        CScreenFrame::Instance()->Flip();
    }
}

// The rates on one line in a box across the screen's middle; the box turns red
// as the potential rate drops towards what the game cannot hold.
void CGameBase::DrawFrameRateLine(float update, float draw, float potential, float actual) {
    if (actual == 0.0f)
        return;                                         // not 30 frames measured yet
    char text[128];
    snprintf(text, sizeof(text), "U:%3.1f D:%3.1f P:%3.1f A:%3.1f FPS", update, draw, potential, actual);
    CScreenFrame* screen = CScreenFrame::Instance();
    const int32_t height = int32_t(m_pStatisticsFont->GetHeight());
    const int32_t advance = int32_t(m_pStatisticsFont->GetWidth('X'));
    const int32_t top = height * int32_t(GetNextStatLineNumber()) + 10;
    const int32_t middle = int32_t(screen->GetWidth()) / 2;
    // Three character cells of margin on each side of the text.
    const int32_t halfWidth = (int32_t(std::strlen(text)) + 6) * advance / 2;
    const CRect box(middle - halfWidth, top, middle + halfWidth, top + height);
    screen->LockBits();
    screen->FillBox(&box, FrameRateBoxColour(potential));
    m_pStatisticsFont->Print(screen, middle, top, text, kJustifyCenter, 'X');
    screen->UnlockBits();
}
