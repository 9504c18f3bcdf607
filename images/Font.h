#pragma once

#include <cstdint>

#include "objects/Object.h"

class CFrameInterface;

enum CJustification : uint32_t {
    kJustifyLeft    = 0,
    kJustifyCentre  = 1,                                    // centred on x
    kJustifyRight   = 2
};

// A font: a TrueType face at a size and colour, printing text onto images.
class CFont : public CObject {
    DECLARE_CLASS_INFO(CFont)
public:
                        CFont()                             { InitProperties(); }
                        ~CFont() override                   { FreeProperties(); }

    static const char*  GetSourceDataFileMask()             { return "FONT.TXT"; }

    // Metrics and printing, answered by the faces; a font without one has no
    // size and prints nothing.
    virtual uint32_t    GetHeight() const                   { return 0; }   // line height in pixels
    virtual uint32_t    GetWidth(unsigned int) const        { return 0; }   // advance of one character
    // With a fixed-advance character, every character advances by that one's width.
    virtual void        Print(CFrameInterface*, int, int, const char*, CJustification, unsigned int) const {}
};
