#pragma once
// Checks that look at a round and report what the level designer should fix:
// the rings a player can collect (bricks of the style sheet "Coin") and brick
// settings that break the round. Their texts feed the level editor palette's
// "Rings:" and "Errors:" lines and the round-set editor's "Errors" column.
// They change nothing; build them on the stack where they are used.

#include <cstdint>

#include "foundation/JString.h"

class CBrickLayout;
class CObject;
class CPropertyTreeSearchCallBack;

class CRoundValidationTest {
public:
    virtual                 ~CRoundValidationTest() {}

    // Stores the round, clears the result and the text, then runs the test.
    virtual void            Evaluate(CBrickLayout* round);
    virtual void            DoEvaluate() = 0;

    bool                    GetResult() const           { return m_Result != 0; }   // true: passed
    const CJString&         GetText() const             { return m_Text; }

protected:
    // Appends a finding, joined to earlier ones by "," without a blank.
    void                    AddFinding(const CJString& finding);

    int32_t                 m_Result = 0;
    CJString                m_Text;
    CBrickLayout*           m_pRound = nullptr;
};

// Placed rings, rings made by factories, and change areas that turn bricks into rings.
class CRingCounter : public CRoundValidationTest {
public:
    void                    DoEvaluate() override;      // passes with five rings or any changer

    uint32_t                CountRingsPlacedOnLevel() const;
    uint32_t                CountGeneratedRings() const;
    uint32_t                CountChangersThatCanMakeRings() const;
    bool                    GetHasMoreThan5Rings() const;   // more than five, or any changer

    uint32_t                GetPlaced() const           { return m_Placed; }
    uint32_t                GetGenerated() const        { return m_Generated; }
    uint32_t                GetChangers() const         { return m_Changers; }

private:
    uint32_t                m_Placed = 0;
    uint32_t                m_Generated = 0;
    uint32_t                m_Changers = 0;
};

// Brick and plug-in settings that spoil a round (invisible changes, bricks the
// ship cannot avoid near the bottom, broken paths, starfish without goals…),
// and a round left unnamed or without its thumbnail.
class CBadBricksCounter : public CRoundValidationTest {
public:
    void                    DoEvaluate() override;
    void                    CheckPlugIn(CObject* object);   // each object of a brick's property tree

private:
    uint32_t                m_ChangeToInvisible = 0;
    uint32_t                m_ChangeSelfToInvisible = 0;
    uint32_t                m_ExplodersNearBottom = 0;
    uint32_t                m_BallsNearBottom = 0;
    uint32_t                m_BadPathReferences = 0;
    uint32_t                m_StarfishMismatches = 0;
    uint32_t                m_StarfishGoals = 0;
    uint32_t                m_Starfish = 0;
    uint32_t                m_MismatchedBlends = 0;
    uint32_t                m_IllegalChangeSelf = 0;
    CObject*                m_pPlugInsRoot = nullptr;   // of the brick being searched
    CPropertyTreeSearchCallBack* m_pSearch = nullptr;   // the search under way: who holds each object
};

// The index of the style sheet "Coin" in the style sheet list, found on first
// use and kept; 0 while there is none.
uint32_t    GetCoinStyleSheetIndex();
