#pragma once

#include "objects/Object.h"

class CFrameInterface;
class CTextSubstitutionList;

// The texts and pictures laid over an image, such as the captions of a slide.
class CFrameOverlayOptions : public CObject {
    DECLARE_CLASS_INFO(CFrameOverlayOptions)
public:
                        CFrameOverlayOptions()              { InitProperties(); }
                        ~CFrameOverlayOptions() override    { FreeProperties(); }

    static const char*  GetSourceDataFileMask()             { return "FOO"; }

    // Draws the set's overlays in order onto target, their texts with the
    // substitutions applied (may be null). The set holds no overlay kinds yet.
    void                ApplyToFrame(CFrameInterface* target, CTextSubstitutionList* substitutions) const;
};
