/*
 * Runs checks over one round and gives each a pass or fail plus a text of findings. Evaluate
 * stores the round, clears the result and text, then calls the subclass's DoEvaluate. The ring
 * counter tallies coin bricks, the stock of factories that make coins, and change areas that turn
 * bricks into coins. The bad-bricks counter looks at each brick, then walks the brick's property
 * tree with a search whose callback is CheckPlugIn. During that walk the two share the current
 * brick's plug-in root and the search through member pointers, which are set only while it runs.
 */
#include "editors/RoundValidation.h"

#include "bricks/BrickBallMakers.h"
#include "bricks/BrickExplosive.h"
#include "bricks/BrickFactory.h"
#include "bricks/BrickLayout.h"
#include "bricks/BrickPlugInMovement.h"
#include "bricks/BrickSplitChange.h"
#include "bricks/BrickStarfish.h"
#include "bricks/BrickStyleSheetArray.h"
#include "bricks/ScriptPosition.h"
#include "framework/Polygon2D.h"
#include "framework/Sequence.h"
#include "objects/ClassInfo.h"
#include "objects/Property.h"

namespace {

// Bricks below this line sit where the ship runs.
constexpr float kNearBottomY = 485.0f;

// A member of a reflected object read through its property, for plug-ins
// whose classes keep the value to themselves.
template <class T>
bool ReadMember(const CObject* object, const char* name, T* out) {
    // With no property of that name, the output is left untouched and false comes back, so the
    // caller's starting value stays as the default; the starfish check relies on this with type 0
    // and image 0.
    const CProperty* property = object->GetClassInfo()->FindProperty(name);
    if (!property)
        return false;
    *out = property->Member<T>(InstanceDataOf(object));
    return true;
}

} // namespace

uint32_t GetCoinStyleSheetIndex() {
    // A miss is asked again: the list may not be built yet on first use.
    static uint32_t s_CoinIndex = 0;
    // Only a positive index is kept. A result of 0 or below leaves the cache at 0, so the next
    // call searches again, and index 0 itself never counts as the coin sheet.
    if (s_CoinIndex == 0) {
        const int found = CBrickStyleSheetArray::Instance().Find("Coin");
        if (found > 0)
            s_CoinIndex = uint32_t(found);
    }
    return s_CoinIndex;
}

// ---- The base -----------------------------------------------------------------------------------

void CRoundValidationTest::Evaluate(CBrickLayout* round) {
    // Resetting first lets one test object be run on another round without carrying over the
    // earlier result or findings.
    m_pRound = round;
    m_Result = 0;
    m_Text.Empty();
    DoEvaluate();
}

void CRoundValidationTest::AddFinding(const CJString& finding) {
    // The first finding goes in bare, so the findings "a" and then "b" read "a,b".
    if (m_Text.ContainsSomething())
        m_Text += ",";
    m_Text += finding;
}

// ---- Rings --------------------------------------------------------------------------------------

uint32_t CRingCounter::CountRingsPlacedOnLevel() const {
    const uint32_t coin = GetCoinStyleSheetIndex();
    uint32_t count = 0;
    // With no coin style sheet or no round there is nothing to count, and the result is 0.
    if (coin == 0 || !m_pRound)
        return 0;
    for (uint32_t i = 0; i < m_pRound->GetNumBricks(); ++i)
        if (m_pRound->GetBrick(i)->GetStyleSheetIndex() == coin)
            ++count;
    return count;
}

uint32_t CRingCounter::CountGeneratedRings() const {
    const uint32_t coin = GetCoinStyleSheetIndex();
    uint32_t count = 0;
    if (coin == 0 || !m_pRound)
        return 0;
    // A file may give a factory any stock: the count stops at the largest, never wraps to a few.
    for (uint32_t i = 0; i < m_pRound->GetNumBricks(); ++i)
        if (const CBrickFactory* factory = TemplateSafeCast<CBrickFactory>(m_pRound->GetBrick(i)))
            if (factory->GetStyleToGenerate() == coin)
                count = factory->GetStock() > UINT32_MAX - count ? UINT32_MAX : count + factory->GetStock();
    return count;
}

uint32_t CRingCounter::CountChangersThatCanMakeRings() const {
    const uint32_t coin = GetCoinStyleSheetIndex();
    uint32_t count = 0;
    if (coin == 0 || !m_pRound)
        return 0;
    // Each change area aimed at the coin style counts once, because how many bricks it will turn
    // into rings cannot be known here.
    for (uint32_t i = 0; i < m_pRound->GetNumBricks(); ++i)
        if (const CBrickChangeArea* changer = TemplateSafeCast<CBrickChangeArea>(m_pRound->GetBrick(i)))
            if (changer->GetChangeToBrickStyle() == coin)
                ++count;
    return count;
}

void CRingCounter::DoEvaluate() {
    m_Placed = CountRingsPlacedOnLevel();
    m_Generated = CountGeneratedRings();
    m_Changers = CountChangersThatCanMakeRings();
    // Summed in 64 bits so that two counts near UINT32_MAX cannot wrap into a small total.
    const uint64_t total = uint64_t(m_Placed) + m_Generated;
    // Passes on five or more rings (total above 4) or any changer. For example, 3 placed plus 2
    // generated passes here, while GetHasMoreThan5Rings, which needs more than 5, returns false
    // for the same round.
    m_Result = (total > 4 || m_Changers != 0) ? 1 : 0;
    m_Text.Format("%llu", static_cast<unsigned long long>(total));
    if (m_Generated != 0)
        m_Text.AppendFormat("(%u placed + %u generated)", m_Placed, m_Generated);
    if (m_Changers != 0)
        m_Text.AppendFormat(" + ??? made by %u changers", m_Changers);
}

bool CRingCounter::GetHasMoreThan5Rings() const {
    return uint64_t(m_Placed) + m_Generated > 5 || m_Changers != 0;
}

// ---- Bad bricks ---------------------------------------------------------------------------------

void CBadBricksCounter::DoEvaluate() {
    // Every counter is zeroed here because CheckPlugIn and the loop only ever add to them.
    m_ChangeToInvisible = m_ChangeSelfToInvisible = m_ExplodersNearBottom = m_BallsNearBottom = 0;
    m_BadPathReferences = m_StarfishMismatches = m_StarfishGoals = m_Starfish = 0;
    m_MismatchedBlends = m_IllegalChangeSelf = 0;
    // With no round the result stays at the 0 set by Evaluate, so the test fails with an empty
    // text.
    if (!m_pRound)
        return;

    // The search lives in this frame; m_pSearch points at it only for the loop and is cleared
    // before the function goes on.
    CPropertyTreeSearchCallBackObjectFunction<CBadBricksCounter> search(this, &CBadBricksCounter::CheckPlugIn);
    m_pSearch = &search;
    for (uint32_t i = 0; i < m_pRound->GetNumBricks(); ++i) {
        CBrickBase* brick = m_pRound->GetBrick(i);
        if (!brick)
            continue;
        if (const CBrickChangeArea* changer = TemplateSafeCast<CBrickChangeArea>(brick)) {
            if (changer->GetChangeToBrickStyle() == 0)
                ++m_ChangeToInvisible;
        }
        // All three must hold: the ship destroys the brick, the brick layer spawned it, and it
        // lies below kNearBottomY. A brick at y 490 counts; one at y 485 does not.
        const bool nearBottom = brick->ShouldBeDestroyedIfHitByPlayerShip() && brick->GetSpawnedByBrickLayer() &&
                                brick->GetBrickPosition().y > kNearBottomY;
        if (TemplateSafeCast<CBrickExploder>(brick) && nearBottom)
            ++m_ExplodersNearBottom;
        if (TemplateSafeCast<CBrickFloatingBall>(brick) && nearBottom)
            ++m_BallsNearBottom;
        if (TemplateSafeCast<CBrickStarfishGoal>(brick))
            ++m_StarfishGoals;
        // Set before each brick's search so that CheckPlugIn can compare an object's parent with
        // the brick's own plug-in list.
        m_pPlugInsRoot = brick->GetPlugIns();
        brick->SearchPropertyTree(&search);
    }
    m_pPlugInsRoot = nullptr;
    m_pSearch = nullptr;

    // Starts as passed. Any nonzero count, too few starfish, the default name or a missing
    // thumbnail then drops it to 0, and findings are added in the order of the calls below.
    m_Result = 1;
    CJString finding;
    // A zero count adds nothing. Two balls near the bottom, for example, add "Collidable balls
    // near bottom:2".
    auto counted = [&](const char* label, uint32_t count) {
        if (count == 0)
            return;
        finding.Format("%s%u", label, count);
        AddFinding(finding);
        m_Result = 0;
    };
    counted("change to invisible:", m_ChangeToInvisible);
    counted("change self to invisible:", m_ChangeSelfToInvisible);
    counted("Collidable exploders near bottom:", m_ExplodersNearBottom);
    counted("Collidable balls near bottom:", m_BallsNearBottom);
    counted("Bad Path Reference:", m_BadPathReferences);
    // For example, 1 starfish and 3 goals give "Only 1 starfish for 3 goals"; more starfish than
    // goals passes.
    if (m_Starfish < m_StarfishGoals) {
        finding.Format("Only %u starfish for %u goals", m_Starfish, m_StarfishGoals);
        AddFinding(finding);
        m_Result = 0;
    }
    // Only the English display name is compared, ignoring case.
    if (m_pRound->GetDisplayName().GetEnglishString().CompareNoCase("Unnamed Round") == 0) {
        AddFinding(CJString("Unnamed Round"));
        m_Result = 0;
    }
    if (m_pRound->GetCompressedThumbnailSize() == 0) {
        AddFinding(CJString("Thumbnail image missing"));
        m_Result = 0;
    }
    counted("Mismatched blend position:", m_MismatchedBlends);
    counted("Illegal change self:", m_IllegalChangeSelf);
    counted("Starfish Appearance Not Matching Behavior:", m_StarfishMismatches);
}

void CBadBricksCounter::CheckPlugIn(CObject* object) {
    if (const CBrickPlugInChangeSelfAfterDelay* change = TemplateSafeCast<CBrickPlugInChangeSelfAfterDelay>(object)) {
        if (change->GetChangeToBrickStyle() == 0) {
            ++m_ChangeSelfToInvisible;
            // A change nested inside another plug-in outlives the brick it was meant for.
            if (m_pSearch && m_pSearch->GetCurrentParent() != m_pPlugInsRoot)
                ++m_IllegalChangeSelf;
        }
        return;
    }
    if (CBrickPlugInMoveAlongPath* walk = TemplateSafeCast<CBrickPlugInMoveAlongPath>(object)) {
        // The path brick is found by the scripting name of the walk's path. Only a path whose
        // polygon has fewer than two points counts; an unknown name or a missing polygon adds
        // nothing.
        if (CBrickBase* path = m_pRound->FindBrickWithScriptingName(walk->GetPath()->GetName())) {
            const CPolygon2D* polygon = path->GetCollisionPolygon(nullptr);
            if (polygon && polygon->GetNumPoints() < 2)
                ++m_BadPathReferences;
        }
        return;
    }
    if (const CBrickPlugInStarFish* starfish = TemplateSafeCast<CBrickPlugInStarFish>(object)) {
        uint32_t type = 0, image = 0;
        ReadMember(starfish, "Type", &type);
        ReadMember(starfish, "Image", &image);
        // A plug-in is a real starfish when Type equals kActualStarfish. It looks like one when
        // Image is nonzero, within DefaultSequenceList, and names a sequence containing "Starfish"
        // in any case. A mismatch in either direction counts.
        const bool actual = type == CBrickPlugInStarFish::kActualStarfish;
        if (actual)
            ++m_Starfish;
        const bool looksLikeStarfish =
            image != 0 && image < DefaultSequenceList.GetNumItems() &&
            DefaultSequenceList.GetJString(image).FindStringNoCase("Starfish") >= 0;
        if (looksLikeStarfish != actual)
            ++m_StarfishMismatches;
        return;
    }
    if (const CBrickPlugInBlendPositions* blend = TemplateSafeCast<CBrickPlugInBlendPositions>(object)) {
        CScriptPosition* point1 = nullptr;
        CScriptPosition* point2 = nullptr;
        ReadMember(blend, "Point 1", &point1);
        ReadMember(blend, "Point 2", &point2);
        // Counted when exactly one of the two points is a named-object position; both named or
        // neither passes, and a point that could not be read counts as not named.
        const bool named1 = point1 && TemplateSafeCast<CScriptPositionNamedObject>(point1);
        const bool named2 = point2 && TemplateSafeCast<CScriptPositionNamedObject>(point2);
        if (named1 != named2)
            ++m_MismatchedBlends;
    }
}
