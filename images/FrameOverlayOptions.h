#pragma once

#include "objects/Object.h"

// The texts and pictures laid over an image, such as the captions of a slide.
class CFrameOverlayOptions : public CObject {
    DECLARE_CLASS_INFO(CFrameOverlayOptions)
public:
                        CFrameOverlayOptions()              { InitProperties(); }
                        ~CFrameOverlayOptions() override    { FreeProperties(); }

    static const char*  GetSourceDataFileMask()             { return "FOO"; }
};
