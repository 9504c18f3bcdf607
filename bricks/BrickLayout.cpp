#include "bricks/BrickLayout.h"

#include <cstddef>

DEFINE_CLASS_INFO(CBrickLayout, CObject, 1.0f, false)
void CBrickLayout::AddProperties() {
}
