// User-made round sets from outside, as players hand them around: a file of
// "./Rounds/" in the working folder (the preferences folder) carrying its
// rounds inside it (see fuzz/FuzzRoundSets.h for what is done with a set
// read). After reading, every embedded round has a round object and a source:
// the one it carried, or the set's prefix (the first round's author and the
// set's name) with its position. The round-set editor's rows of every round
// are made, with and without the errors column, and the ring and bad-brick
// counters run over each round; the set saved and read back gives the same
// rows.

#include <cstdint>
#include <string>

#include "editors/RoundSetEditor.h"
#include "editors/RoundValidation.h"
#include "fuzz/FuzzRoundSets.h"

namespace {

const uint32_t kMostRoundsLookedAt = 64;                // each round costs the same: more add nothing new

// The number a text begins with, read character by character: a row holding a
// character past 8 bits is kept in 16-bit units, so its bytes are not text.
uint64_t LeadingNumber(const CJString& text) {
    uint64_t number = 0;
    for (uint32_t i = 0; i < text.GetLen() && text.GetCharacter(i) >= '0' && text.GetCharacter(i) <= '9'; ++i)
        number = number * 10 + (text.GetCharacter(i) - '0');
    return number;
}

// The counters over one round, and the round-set editor's row for it.
void LookAtRound(CRoundSet* set, uint32_t i) {
    CBrickLayout* round = set->GetRound(i);
    CRingCounter rings;
    rings.Evaluate(round);
    const uint64_t found = uint64_t(rings.GetPlaced()) + rings.GetGenerated();
    BrixFuzz::RequireRoundSet(rings.GetPlaced() <= round->GetNumBricks());
    BrixFuzz::RequireRoundSet(rings.GetChangers() <= round->GetNumBricks());
    BrixFuzz::RequireRoundSet(rings.GetResult() == (found > 4 || rings.GetChangers() != 0));
    BrixFuzz::RequireRoundSet(rings.GetHasMoreThan5Rings() == (found > 5 || rings.GetChangers() != 0));
    BrixFuzz::RequireRoundSet(LeadingNumber(rings.GetText()) == found);
    CBadBricksCounter bad;
    bad.Evaluate(round);
    BrixFuzz::RequireRoundSet(bad.GetResult() == bad.GetText().IsEmpty());     // passed: nothing to say

    const CJString row = CRoundSetEditorWindow::RowText(set, i, false);
    const CJString withErrors = CRoundSetEditorWindow::RowText(set, i, true);
    const CJString errors = CRoundSetEditorWindow::ErrorText(set, i);
    BrixFuzz::RequireRoundSet(!errors.IsEmpty());
    BrixFuzz::RequireRoundSet(LeadingNumber(row) == i + 1);
    // The errors column is the row's last, after the row without it.
    BrixFuzz::RequireRoundSet(withErrors.GetLen() == row.GetLen() + 1 + errors.GetLen());
    BrixFuzz::RequireRoundSet(withErrors.Mid(0, row.GetLen()).Compare(row) == 0);
}

void CheckUserMade(CRoundSet* set) {
    CRoundSetUserMade* made = TemplateSafeCast<CRoundSetUserMade>(set);
    if (!made)
        return;                                         // a set of round files in its place reads as one
    for (uint32_t i = 0; i < made->m_RoundList.GetCount(); ++i) {
        CBrickLayout* round = made->m_RoundList[i];
        BrixFuzz::RequireRoundSet(round != nullptr && made->GetRound(i) == round);
        BrixFuzz::RequireRoundSet(!round->GetSource().IsEmpty());
        BrixFuzz::RequireRoundSet(made->GetParentObjectForRound(i) == made);
        if (i < kMostRoundsLookedAt)
            LookAtRound(made, i);
    }
    // Past the end the editor shows an empty row and no errors.
    const uint32_t rounds = made->GetNumItems();
    BrixFuzz::RequireRoundSet(CRoundSetEditorWindow::ErrorText(made, rounds).Compare("none") == 0);
    volatile uint32_t length = CRoundSetEditorWindow::RowText(made, rounds, true).GetLen();
    (void)length;
}

// The rows the round-set editor shows for the set, errors and all.
void EditorRows(CRoundSet* set, std::string* rows) {
    rows->clear();
    const uint32_t count = set->GetNumItems() < kMostRoundsLookedAt ? set->GetNumItems() : kMostRoundsLookedAt;
    for (uint32_t i = 0; i < count; ++i) {
        const CJString row = CRoundSetEditorWindow::RowText(set, i, true);
        for (uint32_t k = 0; k < row.GetLen(); ++k) {   // every character whole, whatever its width
            rows->push_back(char(row.GetCharacter(k) >> 8));
            rows->push_back(char(row.GetCharacter(k)));
        }
        rows->push_back('\n');
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!BrixFuzz::SetUpRoundSetHarness("brix-fuzz-usermadesets", "./Rounds/Fuzz Made",
                                        "Rounds/Fuzz Made.BrixelonDR", false))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return BrixFuzz::RunRoundSetHarness(data, size, CheckUserMade, EditorRows);
}
