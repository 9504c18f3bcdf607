#pragma once
// The list of particle generators, "Particle Generators" under "Resources".

#include "objects/ObjectArrayTemplate.h"
#include "framework/ParticleGeneratorInfo.h"

class CParticleGeneratorInfoList : public CObjectArrayTemplate<CParticleGeneratorInfo> {
public:
                        CParticleGeneratorInfoList() {}
                        CParticleGeneratorInfoList(const char* listName, const char* autoBuildPath)
                            : CObjectArrayTemplate<CParticleGeneratorInfo>(listName, autoBuildPath) {}
};

extern CParticleGeneratorInfoList ParticleGeneratorInfoList;   // "Particle Generators" under "Resources/Particles"
