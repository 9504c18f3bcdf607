/*
 * Defines the global font list the header declares, made with its default constructor.
 */
#include "drawing/FontList.h"

CFontList FontList;
