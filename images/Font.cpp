/*
 * Class registration for fonts, which add no properties of their own.
 */
#include "images/Font.h"

#include <cstddef>

DEFINE_CLASS_INFO(CFont, CObject, 13.0f, false)
void CFont::AddProperties() {
}
