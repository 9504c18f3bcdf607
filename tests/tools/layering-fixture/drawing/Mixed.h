#pragma once
// Two includes from below, then one from above in the system-header form.
#include "foundation/Base.h"
#include "images/Frame.h"
#  include <editors/Ignored.h>
