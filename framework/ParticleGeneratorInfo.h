#pragma once

#include "objects/Object.h"

// A particle generator: how many particles a burst makes and of which kinds.
class CParticleGeneratorInfo : public CObject {
    DECLARE_CLASS_INFO(CParticleGeneratorInfo)
public:
                        CParticleGeneratorInfo()            { InitProperties(); }
                        ~CParticleGeneratorInfo() override  { FreeProperties(); }

    static const char*  GetSourceDataFileMask()             { return "PGen"; }
    static const char*  GetNativeDataFileMask()             { return "xxx"; }

    unsigned int        GetParticles() const                { return m_Particles; }

private:
    unsigned int        m_Particles;                        // "Particles"
};
