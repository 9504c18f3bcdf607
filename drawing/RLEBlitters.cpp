#include "drawing/RLEBlitters.h"

CRLETransSlot RLETransTable[5];
