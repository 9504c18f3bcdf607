#include "bricks/BrickStyleSheet.h"

#include <cstddef>

DEFINE_CLASS_INFO(CBrickStyleSheet, CObject, 1.0f, true)
void CBrickStyleSheet::AddProperties() {
    AddProperty2(NewParticleTypesProperty("Particles/Break Particle Types",
                                          offsetof(CBrickStyleSheet, m_BreakParticleTypes), "m_BreakParticleTypes"),
                 __FILE__, __LINE__);
}

DEFINE_CLASS_INFO(CBrickStyleSheetCoin, CBrickStyleSheet, 0.0f, false)
void CBrickStyleSheetCoin::AddProperties() {
}
