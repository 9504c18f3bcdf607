#pragma once
// The list of frame-overlay options, "Frame Overlay Options" under "Resources".

#include "drawing/FrameOverlayOptions.h"
#include "objects/ObjectArrayTemplate.h"

class CFrameOverlayOptionsList : public CObjectArrayTemplate<CFrameOverlayOptions> {
public:
                        CFrameOverlayOptionsList() {}
                        CFrameOverlayOptionsList(const char* listName, const char* autoBuildPath)
                            : CObjectArrayTemplate<CFrameOverlayOptions>(listName, autoBuildPath) {}

    CImageBrowserItemBridgeFactory GetImageBrowserBridgeFactory() override;   // the set over its picture
};

// The game's overlay sets.
extern CFrameOverlayOptionsList FrameOverlayOptionsList;
