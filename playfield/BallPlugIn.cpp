/*
 * Registers class info for the plug-in base, which adds no properties.
 */
#include "playfield/BallPlugIn.h"

DEFINE_CLASS_INFO(CBallPlugIn, CObject, 0.0f, true)
void CBallPlugIn::AddProperties() {
}
