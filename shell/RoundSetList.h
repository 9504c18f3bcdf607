#pragma once
// The list of round sets, "Round Sets" under "Resources". The player's own sets
// are found as well in "./Rounds/" below the working folder, and any set file
// may be a compression record.

#include "foundation/JString.h"
#include "objects/ObjectArrayTemplate.h"
#include "shell/RoundSet.h"

class CRoundSetList : public CObjectArrayTemplate<CRoundSet> {
public:
    static constexpr const char* kUserFolder = "./Rounds/";

                        CRoundSetList();                    // the instance while it lives
                        ~CRoundSetList() override;

    // The list the game reads its sets from: the latest list made that still
    // lives (the game's own), else one made on first use that is never built.
    static CRoundSetList* Instance();

    const char*         GetAdditionalNonDataPathLocationToFindFiles() override  { return kUserFolder; }
    uint32_t            GetAdditionalReadAsciiFileFlags() override              { return 0x800; }

    CJString            GetFileName(uint32_t i) const;      // the entry without its folders
    CRoundSet*          GetLoadedObject(uint32_t i) const;  // null when not loaded
    int                 FindByFileName(const CJString& fileName) const;   // ignoring case; -1 when none

    bool                IsUserMade(uint32_t i) const;       // the entry is a file of the player's "./Rounds/"
    // Reads the player's own set at i as the list reads it, a refusal
    // returned: false, with nothing left loaded, when the file cannot be
    // read or its set holds no round or no name. Its file is then set aside
    // as damaged and the player told.
    bool                ReadUserMadeSet(uint32_t i);

protected:
    // The player's sets are read as soon as they are listed: a damaged one
    // is set aside and left out of the list, never read again.
    void                ItemsEnumerated() override;

private:
    CRoundSetList*      m_pPrevious;                        // the instance before this one
};
