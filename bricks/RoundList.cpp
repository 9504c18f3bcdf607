/*
 * Hands out the single round list, built on the first call.
 */
#include "bricks/RoundList.h"

CRoundList& CRoundList::Instance() {
    static CRoundList s_List("Rounds", "Resources");
    return s_List;
}
