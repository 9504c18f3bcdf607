#pragma once
// "Power Up Weights": the level editor's view of a round's power-up draw. One
// row per power-up type with its name, the round's weight (a disabled number
// field) and its share of the draw, above a centred summary of the good,
// neutral and bad balance. It changes nothing. The weight of type 0 (no
// power-up) is shown and counted in its karma's sum but is no part of the
// divisor, which is 1 for a round whose weights are all 0.

#include <cstdint>

#include "foundation/Array.h"
#include "windows/MenuWindow.h"

class CBrickLayout;
class CJSpin;
class CJStatic;

class CPowerupWeightEditor : public CMenuWindow {
public:
                            CPowerupWeightEditor(const CJWindow* parent, CBrickLayout* round);
                            ~CPowerupWeightEditor() override;

    bool                    ParentNotify(CJWindow* child, CNotifyMessage message) override;  // the spins' ignored

    // The shares and the summary again; with setSpins the spins show the round's weights.
    void                    CalculatePercents(bool setSpins);

    // A weight's share of the draw in percent, rounded half up.
    static int              Share(uint32_t weight, uint32_t divisor);
    // The shares of count weights of the given karmas (1 good, 2 bad, else
    // neutral) and the three sums' percentages; total is the divisor's base.
    static void             CalculateShares(const uint32_t* weights, const uint32_t* karmas, uint32_t count,
                                            uint32_t total, int* shares, int* good, int* neutral, int* bad);

    uint32_t                GetNumRows() const          { return m_Spins.GetCount(); }
    CJStatic*               GetNameLabel(uint32_t i) const  { return m_NameLabels[i]; }
    CJSpin*                 GetSpin(uint32_t i) const   { return m_Spins[i]; }
    CJStatic*               GetShareLabel(uint32_t i) const { return m_ShareLabels[i]; }
    CJStatic*               GetSummaryLabel() const     { return m_pSummaryLabel; }

private:
    CBrickLayout*           m_pRound;                   // not owned
    CArrayPOD<CJStatic*>    m_NameLabels;               // children, each
    CArrayPOD<CJSpin*>      m_Spins;
    CArrayPOD<CJStatic*>    m_ShareLabels;
    CJStatic*               m_pSummaryLabel;
};
