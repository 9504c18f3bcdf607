#include "sound/Sound.h"

#include "shell/Main.h"
