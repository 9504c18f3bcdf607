#include "images/FrameOverlayOptions.h"

#include <cstddef>

DEFINE_CLASS_INFO(CFrameOverlayOptions, CObject, 1.0f, false)
void CFrameOverlayOptions::AddProperties() {
}
