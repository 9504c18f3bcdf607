// The debug picture of a mass-particle system: an aid for tuning ropes, not
// drawn by the game. Each stick is a line coloured by how far it is from its
// rest length: white within a tenth of a pixel, reddening as it stretches and
// turning blue as it is compressed.

#include <cmath>

#include "backgrounds/MassParticle.h"
#include "images/Color.h"
#include "images/FrameInterface.h"

namespace {

const float kSlack = 0.1f;                              // stretch shown as at rest
const float kFadePerPixel = 127.5f;                     // two pixels of stretch take a channel from 255 to 0

// 255 less the faded amount, rounded half away from zero.
uint32_t FadedChannel(float stretchBeyondSlack) {
    const float fade = fminf(255.0f, fabsf(stretchBeyondSlack) * kFadePerPixel);
    return uint32_t(lroundf(255.0f - fade));
}

}  // namespace

void CMassParticleStickConstraint::DrawDebug(CFrameInterface* frame, CMassParticleSystem* system) const {
    const CFPoint& a = system->GetParticle(m_A).m_Position;
    const CFPoint& b = system->GetParticle(m_B).m_Position;
    const float stretch = GetLength(system) - m_RestLength;
    CColor colour(255, 255, 255, 255);
    if (stretch > kSlack) {
        const uint32_t c = FadedChannel(stretch - kSlack);
        colour = CColor(255, c, c, 255);
    } else if (stretch < -kSlack) {
        // The fade is measured from +0.1 on this side too, so a compressed stick
        // starts a little blue rather than white.
        const uint32_t c = FadedChannel(stretch - kSlack);
        colour = CColor(c, c, 255, 255);
    }
    frame->LineFloat(a.x, a.y, b.x, b.y, colour, 1.0f);
}

void CAutoMassParticleSystem::DrawDebug(CFrameInterface* frame) {
    for (const CMassParticleConstraint* constraint : m_Constraints)
        constraint->DrawDebug(frame, this);
    for (const CMassParticleMover* mover : m_Movers)
        mover->DrawDebug(frame, this);
}
