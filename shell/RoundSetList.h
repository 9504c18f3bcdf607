#pragma once
// The list of round sets, "Round Sets" under "Resources". The player's own sets
// are found as well in "./Rounds/" below the working folder, and any set file
// may be a compression record.

#include "objects/ObjectArrayTemplate.h"
#include "shell/RoundSet.h"

class CRoundSetList : public CObjectArrayTemplate<CRoundSet> {
public:
                        CRoundSetList() {}
                        CRoundSetList(const char* listName, const char* autoBuildPath)
                            : CObjectArrayTemplate<CRoundSet>(listName, autoBuildPath) {}

    const char*         GetAdditionalNonDataPathLocationToFindFiles() override  { return "./Rounds/"; }
    uint32_t            GetAdditionalReadAsciiFileFlags() override              { return 0x800; }
};
