#include "framework/ParticleGeneratorInfo.h"

#include <cstddef>

#include "objects/IntProperty.h"

DEFINE_CLASS_INFO(CParticleGeneratorInfo, CObject, 1.0f, false)
void CParticleGeneratorInfo::AddProperties() {
    AddProperty2(new CUintProperty("Particles", offsetof(CParticleGeneratorInfo, m_Particles), sizeof(unsigned int), (unsigned int*)nullptr,
                                   CProperty::kEditable, 4, nullptr, 0, 0), __FILE__, __LINE__);
}
