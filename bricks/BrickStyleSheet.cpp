#include "bricks/BrickStyleSheet.h"

#include <cstddef>

DEFINE_CLASS_INFO(CBrickStyleSheet, CObject, 1.0f, true)
void CBrickStyleSheet::AddProperties() {
}

DEFINE_CLASS_INFO(CBrickStyleSheetCoin, CBrickStyleSheet, 0.0f, false)
void CBrickStyleSheetCoin::AddProperties() {
}
