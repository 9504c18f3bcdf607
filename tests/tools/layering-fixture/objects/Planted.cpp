#include "objects/Planted.h"

#include "drawing/Screen.h"
#include "foundation/Base.h"
#include "objects/Sibling.h"
#include "tools/NotASubsystem.h"
