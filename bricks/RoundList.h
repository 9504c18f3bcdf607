#pragma once
// The list of rounds, "Rounds" under "Resources"; round files are "Brixelon".

#include "objects/ObjectArrayTemplate.h"
#include "bricks/BrickLayout.h"

class CRoundList : public CObjectArrayTemplate<CBrickLayout> {
public:
                        CRoundList() {}
                        CRoundList(const char* listName, const char* autoBuildPath)
                            : CObjectArrayTemplate<CBrickLayout>(listName, autoBuildPath) {}

    static CRoundList&  Instance();                         // made on first use
};
