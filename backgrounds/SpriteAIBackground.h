#pragma once
// The base of the AIs of ambient sprites: creatures and effects that live in
// the background lists and take no part in play.

#include "framework/SpriteAI.h"

class CSpriteAIBackground : public CSpriteAI {
    DECLARE_CLASS_INFO(CSpriteAIBackground)
public:
                            CSpriteAIBackground() : CSpriteAI(1, 1) { InitProperties(); }
                            ~CSpriteAIBackground() override         { FreeProperties(); }
};
