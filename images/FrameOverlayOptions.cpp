/*
 * Defines the global list of frame-overlay options and the class info of CFrameOverlayOptions.
 */
#include "images/FrameOverlayOptions.h"

#include <cstddef>

#include "images/FrameOverlayOptionsList.h"

CFrameOverlayOptionsList FrameOverlayOptionsList;

DEFINE_CLASS_INFO(CFrameOverlayOptions, CObject, 1.0f, false)
void CFrameOverlayOptions::AddProperties() {
}

void CFrameOverlayOptions::ApplyToFrame(CFrameInterface*, CTextSubstitutionList*) const {
}
