#pragma once

#include "objects/Object.h"

// An ordered set of rounds that a game plays. Abstract: a set keeps its rounds
// in separate files or in its own file.
class CRoundSet : public CObject {
    DECLARE_CLASS_INFO(CRoundSet)
public:
                        CRoundSet()                         { InitProperties(); }
                        ~CRoundSet() override               { FreeProperties(); }

    static const char*  GetSourceDataFileMask()             { return "BrixelonDR"; }
};

// A set of round files.
class CRoundSetSeparateFiles : public CRoundSet {
    DECLARE_CLASS_INFO(CRoundSetSeparateFiles)
public:
                        CRoundSetSeparateFiles()            { InitProperties(); }
                        ~CRoundSetSeparateFiles() override  { FreeProperties(); }
};
