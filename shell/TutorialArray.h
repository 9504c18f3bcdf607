#pragma once
// The list of tutorial pages, "Tutorial" under "Resources". A tutorial's number
// is its index; index 0 means no tutorial.

#include "objects/ObjectArrayTemplate.h"
#include "shell/Tutorial.h"

class CTutorialArray : public CObjectArrayTemplate<CTutorial> {
public:
                        CTutorialArray() {}
                        CTutorialArray(const char* listName, const char* autoBuildPath)
                            : CObjectArrayTemplate<CTutorial>(listName, autoBuildPath) {}

    static CTutorialArray& Instance();                  // registered with its auto-build path on first use
};
