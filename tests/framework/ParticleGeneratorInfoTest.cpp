// Particle generator definitions: defaults, the text form, the weight rule
// that spreads a burst over the kinds, and the generators of the data folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/File.h"
#include "foundation/FileBuf.h"
#include "framework/ParticleGeneratorInfo.h"
#include "framework/ParticleGeneratorInfoList.h"
#include "framework/Sequence.h"
#include "objects/ArrayProperty.h"
#include "objects/FloatProperty.h"
#include "objects/ObjectStream.h"
#include "tests/foundation/TempFolder.h"
#include "tests/common/ObjectText.h"

namespace {

// Uses BRIX_DATA_DIR when it is set, and otherwise the data folder in the source tree.
std::string DataFolder() {
    if (const char* data = getenv("BRIX_DATA_DIR"))
        return data;
    return std::string(BRIX_SOURCE_DIR) + "/data";
}

// A generator whose kinds are given as (sequence, weight) pairs.
struct CKinds {
    // Pairs of (sequence index, weight).
    std::vector<std::pair<uint32_t, uint32_t>> m_Kinds;
};

// Replaces the generator's kinds through its "Particle Types" property: it sets the count to 0,
// then adds each kind at the end. A failed ASSERT returns from this function only.
void SetKinds(CParticleGeneratorInfo* generator, const CKinds& kinds) {
    const CObjectArrayProperty* property = static_cast<const CObjectArrayProperty*>(
        CParticleGeneratorInfo::SGetClassInfo()->FindProperty("Particle Types"));
    ASSERT_NE(property, nullptr);
    CInstanceData* data = InstanceDataOf(generator);
    property->SetCount(data, 0);
    for (const auto& kind : kinds.m_Kinds) {
        CParticleType* type = static_cast<CParticleType*>(property->AddItem(data, property->GetCount(data)));
        type->SetSequence(kind.first);
        type->SetWeight(kind.second);
    }
}

} // namespace

TEST(ParticleGenerator, NewGeneratorIsFourParticlesAtThirtyPixelsAllAround) {
    CParticleGeneratorInfo generator;
    generator.ResetToDefault();
    EXPECT_EQ(generator.GetParticles(), 4u);
    EXPECT_EQ(generator.GetVelocity(), 30.0f);
    // The speed per update is the speed per second divided by 60.
    EXPECT_EQ(generator.GetVelocityPerUpdate(), 30.0f * (1.0f / 60.0f));
    // 6.283186 is a full turn in radians.
    EXPECT_EQ(generator.GetConeAngle(), 6.283186f);
    EXPECT_TRUE(generator.IsAllAround());
    EXPECT_EQ(generator.GetParticleTypes().GetCount(), 0u);
    EXPECT_EQ(generator.GetParticleTypes().GetTotalWeight(), 0u);

    CParticleType type;
    type.ResetToDefault();
    EXPECT_EQ(type.GetSequence(), 0u);
    EXPECT_EQ(type.GetWeight(), 10u);
    // The unnamed hidden value is the third property and counts toward the version.
    CClassInfo* info = CParticleType::SGetClassInfo();
    const uint32_t count = info->GetPropertyCount();
    ASSERT_GE(count, 3u);
    EXPECT_STREQ(info->GetProperty(count - 3)->GetName(), "Particle Type");
    // The unnamed value is the last property, and "Particle Type" is two places before it.
    EXPECT_STREQ(info->GetProperty(count - 1)->GetName(), "");

    // The cone is shown in degrees.
    const auto* cone = static_cast<const CTemplateValueProperty<float>*>(
        CParticleGeneratorInfo::SGetClassInfo()->FindProperty("Cone Angle"));
    ASSERT_NE(cone, nullptr);
    // Stored in radians and shown in degrees, so a full turn shows as 360.
    EXPECT_NEAR(cone->GetInternalDisplayValue(InstanceDataOf(&generator)), 360.0f, 1e-3f);
    EXPECT_NEAR(cone->GetMax(), 360.0f, 1e-3f);
}

TEST(ParticleGenerator, ConeFromOneDegreeShortOfAFullTurnCountsAsAllAround) {
    // The boundary is a full turn minus one degree: 6.283186 − 0.017453 = 6.265733. std::to_string
    // writes six decimals, so 6.2657328 is read as 6.265733 and counts, while 6.2657 is read as
    // 6.265700 and falls short.
    const struct { float cone; bool all; } cases[] = {
        {6.283186f, true}, {6.2657328f, true}, {6.2657f, false}, {3.1415927f, false}, {0.0f, false},
    };
    for (const auto& c : cases) {
        CParticleGeneratorInfo generator;
        ASSERT_TRUE(ReadAsciiText(&generator, "CParticleGeneratorInfo\n{\n\tCone Angle=" + std::to_string(c.cone) +
                                             "\n}\n"));
        EXPECT_EQ(generator.IsAllAround(), c.all) << c.cone;
    }
}

TEST(ParticleGenerator, WeightRuleSpreadsABurstOverTheKindsInListOrder) {
    const struct {
        const char*             name;
        CKinds                  kinds;
        uint32_t                particles;
        std::vector<uint32_t>   sequences;
    } cases[] = {
        {"weights 10 and 30, four particles: 1 + 3", {{{1, 10}, {2, 30}}}, 4, {1, 2, 2, 2}},
        {"equal weights, even split", {{{1, 10}, {2, 10}}}, 4, {1, 1, 2, 2}},
        {"a share ending on a particle boundary counts for it", {{{1, 1}, {2, 2}}}, 3, {1, 2, 2}},
        {"three kinds, six particles", {{{1, 10}, {2, 20}, {3, 30}}}, 6, {1, 2, 2, 3, 3, 3}},
        {"a kind too light for one particle is passed over", {{{1, 1}, {2, 99}}}, 4, {2, 2, 2, 2}},
        {"a zero weight kind makes nothing", {{{1, 0}, {2, 10}}}, 3, {2, 2, 2}},
        {"sequence 0 drops its share", {{{0, 10}, {2, 30}}}, 4, {2, 2, 2}},
        {"every kind without a sequence: nothing", {{{0, 10}}}, 5, {}},
        {"no kinds: no particles", {{}}, 4, {}},
        {"kinds weighing nothing: no particles", {{{1, 0}, {2, 0}}}, 4, {}},
        {"no particles asked", {{{1, 10}}}, 0, {}},
    };
    for (const auto& c : cases) {
        CParticleGeneratorInfo generator;
        generator.ResetToDefault();
        SetKinds(&generator, c.kinds);
        // The buffer is filled with a marker value and cut to the returned count, so only the
        // entries written are compared.
        std::vector<uint32_t> sequences(c.particles + 1, 0xDEAD);
        const uint32_t made = generator.GetParticleTypes().ChooseBurstSequences(c.particles, sequences.data());
        sequences.resize(made);
        EXPECT_EQ(sequences, c.sequences) << c.name;
    }
}

class ParticleGeneratorFiles : public TempFolderTest {
protected:
    void TearDown() override {
        // The text test adds to the shared sequence list, so it is cleared after every test.
        DefaultSequenceList.DeleteAll();
        TempFolderTest::TearDown();
    }
};

TEST_F(ParticleGeneratorFiles, KindsReadFromTextAndWriteBackTheSame) {
    const std::string text =
        "CParticleGeneratorInfo\n{\n\tParticles=6\n\tVelocity=90\n\tCone Angle=3.14159\n"
        "\tParticle Types=Array\n\t{\n\t\tArray Count=2\n"
        "\t\tItem=CParticleType\n\t\t{\n\t\t\tParticle Type=Sequences/Spark\n\t\t\tWeight=30\n\t\t}\n"
        "\t\tItem=CParticleType\n\t\t{\n\t\t\tWeight=5\n\t\t}\n\t}\n}\n";
    // The kinds name their sequence; the list gives it an index.
    DefaultSequenceList.Add(CJString("!None"));
    DefaultSequenceList.Add(CJString("Sequences/Spark"));
    CParticleGeneratorInfo generator;
    ASSERT_TRUE(ReadAsciiText(&generator, text));
    EXPECT_EQ(generator.GetParticles(), 6u);
    EXPECT_EQ(generator.GetVelocity(), 90.0f);
    // 3.14159 is far below the all-around boundary.
    EXPECT_FALSE(generator.IsAllAround());
    const CParticleTypesList& kinds = generator.GetParticleTypes();
    ASSERT_EQ(kinds.GetCount(), 2u);
    EXPECT_EQ(kinds[1].GetWeight(), 5u);
    EXPECT_EQ(kinds[0].GetSequence(), 1u);
    EXPECT_EQ(kinds[1].GetSequence(), 0u);
    EXPECT_EQ(kinds.GetTotalWeight(), 35u);

    // Written, read back and written again, the text must come out the same.
    const std::string written = AsciiText(generator);
    CParticleGeneratorInfo again;
    ASSERT_TRUE(ReadAsciiText(&again, written));
    EXPECT_EQ(AsciiText(again), written);
    EXPECT_EQ(again.GetParticleTypes().GetTotalWeight(), 35u);
}

// The generators the game looks up by name, read from the data folder with
// the sequences their kinds name.
TEST(ParticleGeneratorData, TheSevenGeneratorsTheGameLooksUpLoad) {
    const std::string data = DataFolder();
    // The global data folder is saved, replaced and put back at the end.
    char saved[sizeof(pDataDir)];
    strcpy(saved, pDataDir);
    ASSERT_LT(data.size(), sizeof(pDataDir));
    strcpy(pDataDir, data.c_str());
    // The sequences are loaded first so the names in the kinds resolve to indices.
    DefaultSequenceList.BuildObjectList("Sequences", "Resources", 0);
    CParticleGeneratorInfoList generators;
    generators.BuildObjectList("Particle Generators", "Resources/Particles", 0);

    const struct { const char* name; uint32_t particles; bool allAround; } expected[] = {
        {"Ball Hit Wall", 8, false}, {"Ball Hit Wall Small", 4, false}, {"Ball Hit Ship", 10, false},
        {"Ball Hit Ship Small", 5, false}, {"Ball Hit Brick", 12, true}, {"Ball Hit Brick Small", 6, true},
        {"Ship Thruster", 3, false},
    };
    // Index 0 is "!None", so a sequence of 0 means no sequence.
    EXPECT_EQ(DefaultSequenceList.Find("!None"), 0);
    for (const auto& e : expected) {
        const int index = generators.Find(e.name);
        ASSERT_NE(index, -1) << e.name;
        const CParticleGeneratorInfo* generator = generators.GetObject(uint32_t(index));
        ASSERT_NE(generator, nullptr) << e.name;
        EXPECT_EQ(generator->GetParticles(), e.particles) << e.name;
        EXPECT_EQ(generator->IsAllAround(), e.allAround) << e.name;
        EXPECT_GT(generator->GetVelocity(), 0.0f) << e.name;
        // Every kind names a real spark sequence, and a burst makes every particle.
        const CParticleTypesList& kinds = generator->GetParticleTypes();
        ASSERT_GE(kinds.GetCount(), 1u) << e.name;
        for (const CParticleType& kind : kinds) {
            EXPECT_NE(kind.GetSequence(), 0u) << e.name;
            EXPECT_LT(kind.GetSequence(), DefaultSequenceList.GetNumItems()) << e.name;
        }
        std::vector<uint32_t> burst(e.particles);
        // Every particle of the burst gets a sequence; no kind's share is lost.
        EXPECT_EQ(kinds.ChooseBurstSequences(e.particles, burst.data()), e.particles) << e.name;
    }
    DefaultSequenceList.DeleteAll();
    strcpy(pDataDir, saved);
}
