#pragma once
// The abstract base of every ambient creature a background theme spawns
// (fish, plankton, debris, flocks, seaweed, smoke). It adds nothing to a
// sprite AI but the class that a theme's generator "Type" accepts.

#include "framework/SpriteAI.h"

class CSpriteAIBackground : public CSpriteAI {
    DECLARE_CLASS_INFO(CSpriteAIBackground)
public:
                        CSpriteAIBackground(unsigned int a, unsigned int b) : CSpriteAI(a, b) { InitProperties(); }
                        ~CSpriteAIBackground() override     { FreeProperties(); }
};
