/*
 * Class info of the abstract brick-hitter AI, which adds no properties.
 */
#include "playfield/HitterOfBricks.h"

DEFINE_CLASS_INFO(CHitterOfBricks, CSpriteAI, 1.0f, true)
void CHitterOfBricks::AddProperties() {}

CHitterOfBricks::~CHitterOfBricks() {
    FreeProperties();
}
