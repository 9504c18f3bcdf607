#include "objects/ObjectStream.h"

#include "foundation/JString.h"

CJString LastPropertyFileOpened("Program.EXE");
