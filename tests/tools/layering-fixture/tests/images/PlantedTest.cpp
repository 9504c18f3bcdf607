#include "images/Frame.h"
#include "framework/Sequence.h"
