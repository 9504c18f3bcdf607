#pragma once
// The list of frame-overlay options, "Frame Overlay Options" under "Resources".

#include "objects/ObjectArrayTemplate.h"
#include "images/FrameOverlayOptions.h"

class CFrameOverlayOptionsList : public CObjectArrayTemplate<CFrameOverlayOptions> {
public:
                        CFrameOverlayOptionsList() {}
                        CFrameOverlayOptionsList(const char* listName, const char* autoBuildPath)
                            : CObjectArrayTemplate<CFrameOverlayOptions>(listName, autoBuildPath) {}
};

extern CFrameOverlayOptionsList FrameOverlayOptionsList;    // "Frame Overlay Options" under "Resources"
