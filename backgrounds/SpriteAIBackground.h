#pragma once
// The base of every ambient creature a background theme spawns (fish,
// plankton, debris, flocks, seaweed, smoke). It adds nothing to a sprite AI:
// it is the class a theme's sprite generators accept as their template, and
// each spawned creature gets its own clone of that template.

#include "framework/SpriteAI.h"

class CSpriteAIBackground : public CSpriteAI {
    DECLARE_CLASS_INFO(CSpriteAIBackground)
public:
                        CSpriteAIBackground() : CSpriteAI(1, 1)    { InitProperties(); }
                        ~CSpriteAIBackground() override            { FreeProperties(); }
};
