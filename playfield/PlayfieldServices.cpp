#include "playfield/PlayfieldServices.h"

#include "foundation/InstalledServices.h"

namespace {
CPlayfieldBrickServices s_QuietBrickServices;
CPlayfieldGameServices  s_QuietGameServices;
}

CPlayfieldBrickServices* CPlayfieldBrickServices::s_pInstalled = &s_QuietBrickServices;
CPlayfieldGameServices*  CPlayfieldGameServices::s_pInstalled = &s_QuietGameServices;

CPlayfieldBrickServices* CPlayfieldBrickServices::Install(CPlayfieldBrickServices* services) {
    return InstallServices(s_pInstalled, services, &s_QuietBrickServices);
}

CPlayfieldGameServices* CPlayfieldGameServices::Install(CPlayfieldGameServices* services) {
    return InstallServices(s_pInstalled, services, &s_QuietGameServices);
}

CPlayfieldGameServices::CPlayfieldGameServices() : m_Stats(), m_SecondsPlayed(0.0f) {}

void CPlayfieldGameServices::BeginNewGame() {
    for (int64_t& stat : m_Stats)
        stat = 0;
    m_SecondsPlayed = 0.0f;
}

void CPlayfieldGameServices::GetCareerFigures(CCareerFigures* figures) {
    *figures = CCareerFigures{0, 0, 0, 0.0f, 0, 0.0f};
}
