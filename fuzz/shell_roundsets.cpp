// Round-set files (".BrixelonDR") from outside, as sets that come with the game
// or are downloaded lie: a file of "Resources/Round Sets" in the data folder,
// naming the rounds of the round list by their list names, rounds the list
// lacks included (see fuzz/FuzzRoundSets.h for what is done with a set read).
// A set of round files must hold only indexes of the round list, and each of
// its rounds must be the list's round at that index.

#include <cstdint>
#include <cstdlib>

#include "bricks/RoundList.h"
#include "fuzz/FuzzRoundSets.h"

namespace {

void CheckSeparateFiles(CRoundSet* set) {
    CRoundSetSeparateFiles* files = TemplateSafeCast<CRoundSetSeparateFiles>(set);
    if (!files)
        return;                                         // a user-made set in its place reads as one
    CRoundList& rounds = CRoundList::Instance();
    for (uint32_t i = 0; i < files->m_RoundList.GetCount(); ++i) {
        BrixFuzz::RequireRoundSet(files->m_RoundList[i] < rounds.GetNumItems());
        BrixFuzz::RequireRoundSet(files->GetRound(i) == rounds.GetObject(files->m_RoundList[i]));
        BrixFuzz::RequireRoundSet(files->GetParentObjectForRound(i) == files->GetRound(i));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!BrixFuzz::SetUpRoundSetHarness("brix-fuzz-roundsets", "Round Sets/Fuzz Shipped",
                                        "Resources/Round Sets/Fuzz Shipped.BrixelonDR", true))
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return BrixFuzz::RunRoundSetHarness(data, size, CheckSeparateFiles);
}
