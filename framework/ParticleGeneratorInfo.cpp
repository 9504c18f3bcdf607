/*
 * Registers the editable properties of particle kinds and generators, and turns a weighted kind
 * list into the sequences of one burst. ChooseBurstSequences walks particles 1 to count and asks
 * GetKindOfParticle about each one, passing back the previous answer. The search therefore only
 * moves forward through the list, and each kind takes a run of consecutive particles in proportion
 * to its weight. NewParticleTypesProperty builds the object-array property from the list's count,
 * capacity and item offsets, and the generator registers its own kind list through it.
 */
#include "framework/ParticleGeneratorInfo.h"

#include <cstddef>

#include "framework/Sequence.h"
#include "objects/ArrayProperty.h"
#include "objects/FloatProperty.h"
#include "objects/Formula.h"
#include "objects/IntProperty.h"
#include "objects/ListProperty.h"

// ---------------------------------------------------------------------------
// CParticleType

DEFINE_CLASS_INFO(CParticleType, CObject, 1.0f, false)
void CParticleType::AddProperties() {
    // The kind's sequence is stored as an index chosen from DefaultSequenceList.
    AddProperty2(new CListProperty("Particle Type", offsetof(CParticleType, m_Sequence), sizeof(unsigned int), nullptr,
                                   &DefaultSequenceList, CProperty::kEditable, nullptr, nullptr, false),
                 __FILE__, __LINE__);
    // Weight defaults to 10; a kind's share of a burst is its weight over the list's total weight.
    AddProperty2(new CUintProperty("Weight", offsetof(CParticleType, m_Weight), sizeof(unsigned int), nullptr,
                                   CProperty::kEditable, 10, nullptr, 0, 0), __FILE__, __LINE__);
    // An unnamed value that is registered with the kind but cannot be edited.
    AddProperty2(new CUintProperty("", offsetof(CParticleType, m_Hidden), sizeof(unsigned int), nullptr,
                                   CProperty::kNotEditable, 0, nullptr, 0, 0), __FILE__, __LINE__);
}

// ---------------------------------------------------------------------------
// CParticleTypesList

uint32_t CParticleTypesList::GetTotalWeight() const {
    uint32_t total = 0;
    for (const CParticleType& type : *this)
        total += type.GetWeight();
    return total;
}

uint32_t CParticleTypesList::GetKindOfParticle(uint32_t i, uint32_t count, uint32_t previousKind) const {
    const uint32_t total = GetTotalWeight();
    const uint32_t kinds = GetCount();
    // A list without weight, an empty burst or a list with no kinds gives kArrayAbsent.
    if (!total || !count || !kinds)
        return kArrayAbsent;
    // A hint past the end restarts the search at the first kind.
    if (previousKind >= kinds)
        previousKind = 0;
    // running / total >= i / count, compared exactly in integers so that a
    // share that ends on a particle boundary counts for that particle.
    uint64_t running = 0;
    // The weights before the hint are counted first, so running holds the cumulative weight up to
    // each kind the loop visits.
    for (uint32_t k = 0; k < previousKind; ++k)
        running += (*this)[k].GetWeight();
    for (uint32_t k = previousKind; k < kinds; ++k) {
        running += (*this)[k].GetWeight();
        // The products are taken in 64 bits so weights times count cannot wrap. Example, weights 1
        // and 3 with count 4: particle 1 needs running*4 >= 4, and kind 0 gives 4, so it is kind
        // 0. Particle 2 needs >= 8: kind 0 gives 4 and kind 1 gives 16, so it is kind 1, as are
        // particles 3 and 4.
        if (running * count >= uint64_t(i) * total)
            return k;
    }
    // With i up to count the loop always returns, since the full running weight times count
    // reaches i times total; a larger i falls to the last kind.
    return kinds - 1;
}

uint32_t CParticleTypesList::ChooseBurstSequences(uint32_t count, uint32_t* sequences) const {
    uint32_t written = 0;
    uint32_t kind = 0;
    // Particles are numbered from 1, so the last particle asks for the full share and always lands
    // on a kind.
    for (uint32_t i = 1; i <= count; ++i) {
        // Passing the last kind back keeps the search moving forward instead of rescanning from
        // the first kind.
        kind = GetKindOfParticle(i, count, kind);
        // The list cannot change between calls of this const method, so this can only happen on
        // the first particle; the caller then gets 0.
        if (kind == kArrayAbsent)
            return 0;
        // A kind whose sequence index is 0 keeps its share of particle numbers but writes nothing,
        // so fewer than count entries may be written.
        if (const uint32_t sequence = (*this)[kind].GetSequence())
            sequences[written++] = sequence;
    }
    return written;
}

CProperty* NewParticleTypesProperty(const char* name, unsigned listOffset, const char* memberName) {
    typedef CList<CParticleType> CTypes;
    // Count, capacity and item pointer are found at listOffset plus each field's offset inside
    // CList, so the property edits the list in place inside whichever object holds it.
    return new CObjectArrayProperty(name, unsigned(listOffset + CTypes::CountOffset()), sizeof(uint32_t), nullptr,
                                    unsigned(listOffset + CTypes::CapacityOffset()), sizeof(uint32_t), nullptr,
                                    unsigned(listOffset + CTypes::ItemsOffset()), sizeof(CParticleType*), nullptr,
                                    listOffset, sizeof(CParticleTypesList), nullptr, memberName, false,
                                    CParticleType::SGetClassInfo(), CProperty::kEditable, nullptr);
}

// ---------------------------------------------------------------------------
// CParticleGeneratorInfo

DEFINE_CLASS_INFO(CParticleGeneratorInfo, CObject, 1.0f, false)
void CParticleGeneratorInfo::AddProperties() {
    typedef CTemplateValueProperty<float> CFloat;
    // Four particles per burst by default.
    AddProperty2(new CUintProperty("Particles", offsetof(CParticleGeneratorInfo, m_Particles), sizeof(unsigned int),
                                   nullptr, CProperty::kEditable, 4, nullptr, 0, 0), __FILE__, __LINE__);
    // Pixels per second, from 0 to 99999, default 30.
    AddProperty2(new CFloat("Velocity", "Pixels/Sec", offsetof(CParticleGeneratorInfo, m_Velocity), sizeof(float),
                            nullptr, CProperty::kEditable, 30.0f, nullptr, 0.0f, 99999.0f, 1.0f), __FILE__, __LINE__);
    // The cone defaults to, and is capped at, a full circle in radians.
    CFloat* cone = new CFloat("Cone Angle", "Rad", offsetof(CParticleGeneratorInfo, m_ConeAngle), sizeof(float),
                              nullptr, CProperty::kEditable, kFullCircle, nullptr, 0.0f, kFullCircle, 0.017453294f);
    // Stored in radians but shown in degrees through the conversion formula.
    cone->SetDisplayFormula(&RadToDegFormula, "Deg");
    AddProperty2(cone, __FILE__, __LINE__);
    AddProperty2(NewParticleTypesProperty("Particle Types", offsetof(CParticleGeneratorInfo, m_ParticleTypes),
                                          "m_ParticleTypes"), __FILE__, __LINE__);
}
