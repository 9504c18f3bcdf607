#pragma once
// The lowest folder: includes nothing of the system.

#include <cstdint>
