/*
 * Registers the background creature base, which adds no properties.
 */
#include "backgrounds/SpriteAIBackground.h"

DEFINE_CLASS_INFO(CSpriteAIBackground, CSpriteAI, 1.0f, true)
void CSpriteAIBackground::AddProperties() {}
