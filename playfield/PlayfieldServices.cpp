#include "playfield/PlayfieldServices.h"

namespace {
CPlayfieldBrickServices s_QuietBrickServices;
CPlayfieldGameServices  s_QuietGameServices;
}

CPlayfieldBrickServices* CPlayfieldBrickServices::s_pInstalled = &s_QuietBrickServices;
CPlayfieldGameServices*  CPlayfieldGameServices::s_pInstalled = &s_QuietGameServices;

CPlayfieldBrickServices* CPlayfieldBrickServices::Install(CPlayfieldBrickServices* services) {
    CPlayfieldBrickServices* previous = s_pInstalled == &s_QuietBrickServices ? nullptr : s_pInstalled;
    s_pInstalled = services ? services : &s_QuietBrickServices;
    return previous;
}

CPlayfieldGameServices* CPlayfieldGameServices::Install(CPlayfieldGameServices* services) {
    CPlayfieldGameServices* previous = s_pInstalled == &s_QuietGameServices ? nullptr : s_pInstalled;
    s_pInstalled = services ? services : &s_QuietGameServices;
    return previous;
}
