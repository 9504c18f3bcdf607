#include "windows/SkinTheme.h"

#include <cstddef>

DEFINE_CLASS_INFO(CSkinTheme, CObject, 1.0f, true)
void CSkinTheme::AddProperties() {
}

DEFINE_CLASS_INFO(CJWindowClassicTheme, CSkinTheme, 1.0f, false)
void CJWindowClassicTheme::AddProperties() {
}
