#pragma once

#include "framework/ParticleGeneratorInfo.h"
#include "objects/Object.h"

// A brick style: how the bricks of one kind look and behave. Abstract; each
// kind of brick has its own style-sheet class.
class CBrickStyleSheet : public CObject {
    DECLARE_CLASS_INFO(CBrickStyleSheet)
public:
                        CBrickStyleSheet()                  { InitProperties(); }
                        ~CBrickStyleSheet() override        { FreeProperties(); }

    static const char*  GetSourceDataFileMask()             { return "BrickStyleSheet"; }

    const CParticleTypesList& GetBreakParticleTypes() const { return m_BreakParticleTypes; }

private:
    CParticleTypesList  m_BreakParticleTypes;               // "Particles/Break Particle Types"
};

// The style of coin bricks.
class CBrickStyleSheetCoin : public CBrickStyleSheet {
    DECLARE_CLASS_INFO(CBrickStyleSheetCoin)
public:
                        CBrickStyleSheetCoin()              { InitProperties(); }
                        ~CBrickStyleSheetCoin() override    { FreeProperties(); }
};
