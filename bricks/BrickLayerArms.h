#pragma once
// The arm brick layer: several arms at the playfield's left edge work at the
// same time, each on a gear at its own height. To lay a brick an arm picks
// the frame of its arm animation whose head lies over the brick (the arm
// sequence's coordinate list gives the head in each frame), moves to the
// height that brings the head level with it, and shows it. Each arm lays
// only the bricks of its band [Left Bounds, Right Bounds). Arms do not
// reserve bricks: where bands overlap two arms may lay the same brick.

#include <cstdint>

#include "bricks/BrickLayer.h"
#include "foundation/Array.h"
#include "foundation/Point.h"

class CBrickLayerArm;

class CBrickLayerArms : public CBrickLayer {
    DECLARE_CLASS_INFO(CBrickLayerArms)
public:
                        CBrickLayerArms() : m_Laying(0)     { InitProperties(); }
                        ~CBrickLayerArms() override         { FreeProperties(); }   // the arms too

    void                StartLayingBricks(CBrickLayout* layout) override;
    void                Update() override;
    void                Draw(CFrameInterface* surface) override;
    bool                IsStillLaying() override;           // while any arm is
    void                Cancel() override;

    uint32_t            GetNumArms() const                  { return m_Arms.GetCount(); }
    CBrickLayerArm*     GetArm(uint32_t index) const        { return m_Arms[index]; }
    void                AddArm(CBrickLayerArm* arm)         { m_Arms.Add(arm); }   // owned

private:
    void                FinishedLayingAllBricks();

    uint32_t            m_Laying;                           // from StartLayingBricks until finished
    CArrayPOD<CBrickLayerArm*> m_Arms;                      // "Arms"; owned
};

// One arm: not itself a layer, but driven through the same five operations.
class CBrickLayerArm : public CObject {
    DECLARE_CLASS_INFO(CBrickLayerArm)
public:
    enum : uint32_t { kIdle = 0, kMoving = 1, kLaying = 2 };

                        CBrickLayerArm();
                        ~CBrickLayerArm() override          { FreeProperties(); }

    virtual void        StartLayingBricks(CBrickLayout* layout);
    virtual void        Update();
    virtual void        Draw(CFrameInterface* surface);
    virtual bool        IsStillLaying()                     { return m_State != kIdle; }
    virtual void        Cancel();

    // The head of the arm in frame f with the arm at height h.
    CFPoint             GetHeadPosition(float frame, float height) const;
    // The arm frame whose head best lies over the point: the first half of the
    // coordinate list serves points above 450, the second points below 150.
    uint32_t            GetArmFrameIndexOfNerestPosition(const CFPoint& point) const;
    float               GetDistanceSquaredToPosition(const CFPoint& point) const;   // v² + (5 r)²
    CLayeredSprite*     FindBrickToSpawn() const;           // the cheapest brick of the band

    // Properties and state
    void                SetBounds(int32_t left, int32_t right)  { m_LeftBounds = left; m_RightBounds = right; }
    void                SetSequences(uint32_t gear, uint32_t arm) { m_Gear = gear; m_Arm = arm; }
    void                SetPlacedParticle(uint32_t generator)   { m_PlacedParticle = generator; }
    void                SetYPositionWhenOffScreen(int32_t y)    { m_YPositionWhenOffScreen = y; }
    void                SetInitialPosition(float percent)       { m_InitialPositionInArmSequence = percent; }
    void                SetSpeedFactor(float factor)            { m_SpeedFactor = factor; }
    void                SetArmHeight(float height)              { m_ArmHeight = height; }
    void                SetArmReach(float reach)                { m_ArmReach = reach; }
    uint32_t            GetState() const                    { return m_State; }
    float               GetArmHeight() const                { return m_ArmHeight; }
    float               GetArmReach() const                 { return m_ArmReach; }
    float               GetSpeedFactor() const              { return m_SpeedFactor; }
    uint32_t            GetBricksLaid() const               { return m_BricksLaid; }
    float               GetDestinationHeight() const        { return m_DestinationHeight; }
    float               GetDestinationReach() const         { return m_DestinationReach; }
    CLayeredSprite*     GetCurrentBrick() const             { return m_pCurrentBrick; }
    CSequence*          GetArmSequence() const              { return m_pArmSequence; }
    void                SelectNextPosition();

private:
    uint32_t            GetTotalArmFrames() const;
    void                SetMoveToDest(const CFPoint& point);
    void                HasArivedAtDest();
    void                DoneLayingABrick();

    uint32_t            m_Gear;                             // "Gear", of the sequence list
    uint32_t            m_Arm;                              // "Arm"
    int32_t             m_LeftBounds;                       // "Left Bounds": bricks with x at least this
    int32_t             m_RightBounds;                      // "Right Bounds": and below this
    int32_t             m_YPositionWhenOffScreen;           // "Y Position When Off Screen"
    float               m_InitialPositionInArmSequence;     // "Initial Position In Arm Sequence", %
    uint32_t            m_PlacedParticle;                   // "Placed Particle"; the list's first: none
    CSequence*          m_pGearSequence;                    // not owned, each
    CSequence*          m_pArmSequence;
    float               m_ArmHeight;                        // where the gear and arm are drawn
    float               m_ArmReach;                         // frames into the arm sequence
    float               m_HeightVelocity;
    float               m_ReachVelocity;
    uint32_t            m_State;
    float               m_SpeedFactor;
    uint32_t            m_BricksLaid;
    CBrickLayout*       m_pLayout;                          // not owned; null once the band is done
    CLayeredSprite*     m_pCurrentBrick;                    // not owned
    float               m_DestinationHeight;
    float               m_DestinationReach;
};
