#pragma once
// The N-hit-side brick: it takes N hits on its normal edges (N - 1 hit
// images, each with optional random variations), and its top or bottom edge
// may be armoured, so that hits there only sound until the 25th breaks the
// brick anyway. Weak hitters (a small ball) add partial damage that makes up
// whole hits. It stands in for the legacy one-side indestructible and
// three-hit bricks, and tells homing weapons from where it can be broken.

#include <cstdint>

#include "bricks/BrickDestructible.h"
#include "foundation/Array.h"

class CCodeTableList;

extern CCodeTableList       EdgeHitTypeArray;           // "Normal Edge", "Nearly Indestructible Edge"

class CBrickStyleSheetNHitSide : public CBrickStyleSheetBasicDestructible {
    DECLARE_CLASS_INFO(CBrickStyleSheetNHitSide)
public:
    enum CEdge : uint32_t { kNormalEdge = 0, kArmouredEdge = 1 };

                        CBrickStyleSheetNHitSide()                  { InitProperties(); ResetThisLevelsProperties(this); }
                        ~CBrickStyleSheetNHitSide() override        { FreeProperties(); }
    bool                ConvertFromBrickInfo(const CBrickInfo* info) override;  // the one-side and three-hit types
    CClassInfo*         GetBrickClass() const override;

    const CArrayPOD<unsigned int>& GetHitImages() const             { return m_HitSequenceIndexes; }
    const CArrayPOD<unsigned int>& GetVariationA() const            { return m_HitSequenceVariationAIndexes; }
    const CArrayPOD<unsigned int>& GetVariationB() const            { return m_HitSequenceVariationBIndexes; }
    CArrayPOD<unsigned int>& EditHitImages()                        { return m_HitSequenceIndexes; }
    CArrayPOD<unsigned int>& EditVariationA()                       { return m_HitSequenceVariationAIndexes; }
    CArrayPOD<unsigned int>& EditVariationB()                       { return m_HitSequenceVariationBIndexes; }
    void                SetEdges(uint32_t top, uint32_t bottom)     { m_Top = top; m_Bottom = bottom; }
    uint32_t            GetTop() const                              { return m_Top; }
    uint32_t            GetBottom() const                           { return m_Bottom; }
    uint32_t            GetDamagedSound() const                     { return m_DamagedSound; }
    uint32_t            GetIndestructibleSound() const              { return m_IndestructibleSound; }
    uint32_t            GetPartialDamageSound() const               { return m_PartialDamageSound; }

private:
    CArrayPOD<unsigned int> m_HitSequenceIndexes;           // "Hit Image"
    CArrayPOD<unsigned int> m_HitSequenceVariationAIndexes; // "Hit Image Variation A"
    CArrayPOD<unsigned int> m_HitSequenceVariationBIndexes; // "Hit Image Variation B"
    uint32_t            m_Top;                              // "Top"
    uint32_t            m_Bottom;                           // "Bottom"
    uint32_t            m_DamagedSound;                     // "Damaged Sound"
    uint32_t            m_IndestructibleSound;              // "Indestructible Sound"
    uint32_t            m_PartialDamageSound;               // "Small Ball Did Partial Damage Sound"
};

class CBrickNHitSide : public CBrickBasicDestructible {
    DECLARE_CLASS_INFO(CBrickNHitSide)
public:
    static constexpr uint32_t kArmouredHitsAbsorbed = 24;   // the 25th breaks the brick

                        CBrickNHitSide()                            { InitProperties(); ResetThisLevelsProperties(this); }
                        ~CBrickNHitSide() override                  { FreeProperties(); }

    const char*         GetFriendlyName() const override;
    bool                NeedToDestroyToWin() override               { return true; }
    bool                CanBeDestroyedByShootingFrom(const CFPoint& from) override;
    CClassInfo*         GetClassInfoForStyleSheet() const override;
    int                 WasHitByHitter(CHitterOfBricks* hitter, const CFPoint& normal) override;

    uint32_t            GetHitCount() const                         { return m_HitCount; }
    float               GetPartialHitAccumulation() const           { return m_PartialHitAccumulation; }
    uint32_t            GetIndestructibleHitCount() const           { return m_IndestructibleHitCount; }

private:
    const CBrickStyleSheetNHitSide* GetNHitStyle() const;
    uint32_t            ChooseHitImage(const CBrickStyleSheetNHitSide* style, uint32_t i) const;

    uint32_t            m_HitCount;                         // "Debug/Hit Count"
    float               m_PartialHitAccumulation;           // "Debug/Partial Hit Accumulation"
    uint32_t            m_IndestructibleHitCount;           // "Debug/Indestructible Hit Count"
};
