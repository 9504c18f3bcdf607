// User-made round sets from outside, as players hand them around: a file of
// "./Rounds/" in the working folder (the preferences folder) carrying its
// rounds inside it (see fuzz/FuzzRoundSets.h for what is done with a set
// read). After reading, every embedded round has a round object and a source:
// the one it carried, or the set's prefix (the first round's author and the
// set's name) with its position.

#include <cstdint>
#include <cstdlib>

#include "fuzz/FuzzRoundSets.h"

namespace {

void CheckUserMade(CRoundSet* set) {
    CRoundSetUserMade* made = TemplateSafeCast<CRoundSetUserMade>(set);
    if (!made)
        return;                                         // a set of round files in its place reads as one
    for (uint32_t i = 0; i < made->m_RoundList.GetCount(); ++i) {
        CBrickLayout* round = made->m_RoundList[i];
        BrixFuzz::RequireRoundSet(round != nullptr && made->GetRound(i) == round);
        BrixFuzz::RequireRoundSet(!round->GetSource().IsEmpty());
        BrixFuzz::RequireRoundSet(made->GetParentObjectForRound(i) == made);
        volatile uint32_t bricks = round->GetNumBricks();
        (void)bricks;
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
    return BrixFuzz::RunRoundSetHarness(data, size, CheckUserMade);
}
