#pragma once
// The list of rounds, "Rounds" under "Resources".

#include "objects/ObjectArrayTemplate.h"
#include "bricks/BrickLayout.h"

class CRoundList : public CObjectArrayTemplate<CBrickLayout> {
public:
                        CRoundList() {}
                        CRoundList(const char* listName, const char* autoBuildPath)
                            : CObjectArrayTemplate<CBrickLayout>(listName, autoBuildPath) {}

    static CRoundList&  Instance();                     // the menu rounds; registered on first use
};
