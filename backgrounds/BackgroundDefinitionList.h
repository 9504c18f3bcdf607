#pragma once
// The list of background themes, "Background Definition" under "Resources".

#include "objects/ObjectArrayTemplate.h"
#include "backgrounds/BackgroundDefinition.h"

class CBackgroundDefinitionList : public CObjectArrayTemplate<CBackgroundDefinition> {
public:
                        CBackgroundDefinitionList() {}
                        CBackgroundDefinitionList(const char* listName, const char* autoBuildPath)
                            : CObjectArrayTemplate<CBackgroundDefinition>(listName, autoBuildPath) {}

    static CBackgroundDefinitionList& Instance();           // made on first use
};
