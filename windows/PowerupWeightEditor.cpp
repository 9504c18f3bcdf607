/*
 * Shows, for each power-up type, a round's weight and that weight's percentage of the round's
 * weight total, with a good/neutral/bad summary underneath. The constructor builds and lays out
 * the rows, then calls CalculatePercents, which reads the weights from the round rather than from
 * the spins. CalculateShares turns those weights into the percentages. ParentNotify swallows the
 * spins' value-changed notices, so editing a spin changes nothing in the round.
 */
#include "windows/PowerupWeightEditor.h"

#include <cstdio>

#include "bricks/BrickLayout.h"
#include "playfield/PowerUpTypeArray.h"
#include "windows/Edit.h"
#include "windows/Spin.h"
#include "windows/Static.h"

namespace {

enum : unsigned int { kRightJustified = 2, kCentred = 1, kMaxWeight = 100, kRowsPerColumn = 14 };

} // namespace

// The weight is divided by the divisor, scaled to percent and rounded by adding 0.5 before
// truncating. For weight 3 and divisor 8: 37.5 + 0.5 = 38.0, giving 38. A divisor of 0 is treated
// as 1.
int CPowerupWeightEditor::Share(uint32_t weight, uint32_t divisor) {
    return int(float(weight) / float(divisor ? divisor : 1) * 100.0f + 0.5f);
}

void CPowerupWeightEditor::CalculateShares(const uint32_t* weights, const uint32_t* karmas, uint32_t count,
                                           uint32_t total, int* shares, int* good, int* neutral, int* bad) {
    // A zero total would divide by zero, so it is replaced by 1. With a zero total each share is
    // then its weight times 100.
    const uint32_t divisor = total ? total : 1;
    uint32_t sums[3] = {0, 0, 0};                       // good, neutral, bad
    for (uint32_t i = 0; i < count; ++i) {
        shares[i] = Share(weights[i], divisor);
        // Karma 1 goes to the good sum (slot 0), karma 2 to the bad sum (slot 2), and any other
        // karma, 0 included, to the neutral sum (slot 1).
        sums[karmas[i] == 1 ? 0 : karmas[i] == 2 ? 2 : 1] += weights[i];
    }
    *good = Share(sums[0], divisor);
    *neutral = Share(sums[1], divisor);
    *bad = Share(sums[2], divisor);
}

CPowerupWeightEditor::CPowerupWeightEditor(const CJWindow* parent, CBrickLayout* round)
    : CMenuWindow(parent, "Power Up Weights"), m_pRound(round), m_pSummaryLabel(nullptr) {
    SetModalFlag(true);
    AddCloseButton();
    SetMovable(true);

    CPowerUpTypeArray& types = CPowerUpTypeArray::Instance();
    const uint32_t count = types.GetNumItems();
    // The names stretched to the widest, right-justified; the rows run down in
    // columns short enough for the screen.
    int widest = 0;
    // Every name label is created first so that the widest name is known before any row is placed.
    for (uint32_t i = 0; i < count; ++i) {
        const char* name = types.GetString(i);
        CJStatic* label = new CJStatic(this, name ? name : "");
        label->SetJustification(kRightJustified);
        widest = label->GetWidth() > widest ? label->GetWidth() : widest;
        m_NameLabels.Add(label);
    }
    for (uint32_t i = 0; i < count; ++i) {
        CJStatic* label = m_NameLabels[i];
        label->SetWidth(widest);
        // A new column starts every kRowsPerColumn rows, to the right of the share label at the
        // top of the previous column. For example, row 14 sits right of share label 0.
        if (i == 0)
            AddChild(label, kWinPosTopLeft, nullptr, kNoCoordinate, kNoCoordinate, 0);
        else if (i % kRowsPerColumn == 0)
            AddChild(label, kWinPosRightOf, m_ShareLabels[i - kRowsPerColumn], kNoCoordinate, kNoCoordinate, 0);
        else
            AddChild(label, kWinPosBelow, m_NameLabels[i - 1], 0, 2, 0);

        CJSpin* spin = new CJSpin(this);
        spin->SetRange(0.0f, float(kMaxWeight));
        spin->SetStep(1.0f);
        spin->GetEdit()->SetRange(0.0f, float(kMaxWeight));
        spin->SetValue(int(round->GetPowerUpWeight(i)));
        AddChild(spin, kWinPosRightOfCentered, label, kNoCoordinate, kNoCoordinate, 0);
        m_Spins.Add(spin);
        // The "100%" placeholder sizes the share label before the real percentage replaces it.
        CJStatic* share = new CJStatic(this, "100%");
        AddChild(share, kWinPosRightOfPreviousCentered, nullptr, kNoCoordinate, kNoCoordinate, 0);
        m_ShareLabels.Add(share);
    }
    // Only spin 0 is disabled here; CalculatePercents disables every other spin.
    if (count)
        m_Spins[0]->SetEnabled(false);

    // The run of X's gives the summary label its width before the real summary text is set.
    m_pSummaryLabel = new CJStatic(this, "XXXXXXXXXXXXXXXXXXXXXXXXX");
    m_pSummaryLabel->SetJustification(kCentred);
    // The summary goes under the last row of the first column: for 20 types that is row 13, for 5
    // types row 4.
    if (count)      // below the first column, the tallest
        AddChild(m_pSummaryLabel, kWinPosBelowCentered,
                 m_NameLabels[(count < kRowsPerColumn ? count : kRowsPerColumn) - 1], kNoCoordinate, kNoCoordinate, 0);
    else
        AddChild(m_pSummaryLabel, kWinPosTopLeft, nullptr, kNoCoordinate, kNoCoordinate, 0);
    // Passing false leaves the spins as they are, since each was already set to the round's weight
    // above.
    CalculatePercents(false);
}

CPowerupWeightEditor::~CPowerupWeightEditor() {}

void CPowerupWeightEditor::CalculatePercents(bool setSpins) {
    CPowerUpTypeArray& types = CPowerUpTypeArray::Instance();
    const uint32_t count = m_Spins.GetCount();
    CArrayPOD<uint32_t> weights, karmas;
    CArrayPOD<int> shares;
    for (uint32_t i = 0; i < count; ++i) {
        const CPowerUpBase* type = types.GetObject(i);
        weights.Add(m_pRound->GetPowerUpWeight(i));
        // A type with no object counts as karma 0, which is neutral.
        karmas.Add(type ? type->GetKarmaType() : 0);
        shares.Add(0);
    }
    int good = 0, neutral = 0, bad = 0;
    // Only called when there are rows, because &weights[0] needs at least one element.
    if (count)
        CalculateShares(&weights[0], &karmas[0], count, m_pRound->GetPowerUpWeightTotal(), &shares[0], &good,
                        &neutral, &bad);
    char text[64];
    for (uint32_t i = 0; i < count; ++i) {
        if (i != 0)
            m_Spins[i]->SetEnabled(false);              // a view: no weight is typed in
        if (setSpins)
            m_Spins[i]->SetValue(int(weights[i]));
        snprintf(text, sizeof(text), "%d%%", shares[i]);
        m_ShareLabels[i]->SetTitleASCII(text);
    }
    snprintf(text, sizeof(text), "Good %d%% - %d%% - %d%% Bad", good, neutral, bad);
    m_pSummaryLabel->SetTitleASCII(text);
}

bool CPowerupWeightEditor::ParentNotify(CJWindow* child, CNotifyMessage message) {
    // Value changes from any of the spins end here and never reach the base class; every other
    // notice falls through to the base.
    if (message == kNotifyValueChanged)
        for (uint32_t i = 0; i < m_Spins.GetCount(); ++i)
            if (child == m_Spins[i])
                return true;
    return CMenuWindow::ParentNotify(child, message);
}
