/*
 * Defines the single global list of particle generators.
 */
#include "framework/ParticleGeneratorInfoList.h"

CParticleGeneratorInfoList ParticleGeneratorInfoList;
