#pragma once
// The machine that lays a round's bricks at its start while the player
// watches: the round's bricks are spawned hidden, then shown one by one; when
// the last is down the layer calls the playfield's DoneSpawningBricks, which
// gives the ball and lets the bricks' plug-ins run. The game's layer is the
// general object "Brick Layer"; its class, chosen by the data file, is the
// plotter below or the arms (BrickLayerArms.h).

#include <cstdint>

#include "foundation/Point.h"
#include "objects/Object.h"

class CBrickBase;
class CBrickLayout;
class CFrameInterface;
class CLayeredSprite;
class CSequence;
class CSprite;

class CBrickLayer : public CObject {
    DECLARE_CLASS_INFO(CBrickLayer)
public:
                        CBrickLayer()                       { InitProperties(); }
                        ~CBrickLayer() override             { FreeProperties(); }

    virtual void        StartLayingBricks(CBrickLayout* layout) = 0;
    virtual void        Update() = 0;                       // one fixed step of 1/60 s
    virtual void        Draw(CFrameInterface* surface) = 0;
    virtual bool        IsStillLaying() = 0;
    virtual void        Cancel() = 0;                       // at once: every hidden brick shown

    // The general object "Brick Layer"; a missing item, or one that is no
    // brick layer, ends the program with the fatal report naming it.
    static CBrickLayer* FindGameBrickLayer();

    // A brick still to be laid: hidden, spawned by the layer, not of a kind
    // that shows before the layer starts. Null when the sprite is none.
    static CBrickBase*  GetBrickToLay(CSprite* sprite);
    // Shows every hidden brick spawned by the layer and starts the round.
    static void         RevealBricksAndStartRound();
};

// The plotter: a carriage on a horizontal bar with a gear at each end drives
// to each brick's place and plots it; the bar rises and falls with it. All of
// its numbers are fixed, so it has no properties.
class CBrickLayerZentraPloter : public CBrickLayer {
    DECLARE_CLASS_INFO(CBrickLayerZentraPloter)
public:
    enum : uint32_t { kIdle = 0, kMoving = 1, kLaying = 2 };

                        CBrickLayerZentraPloter();          // the art; missing art is fatal
                        ~CBrickLayerZentraPloter() override { FreeProperties(); }

    void                StartLayingBricks(CBrickLayout* layout) override;
    void                Update() override;
    void                Draw(CFrameInterface* surface) override;
    bool                IsStillLaying() override            { return m_State != kIdle; }
    void                Cancel() override;

    // Where the laying stands
    uint32_t            GetState() const                    { return m_State; }
    const CFPoint&      GetPosition() const                 { return m_Position; }
    const CFPoint&      GetDestination() const              { return m_Destination; }
    float               GetSpeedFactor() const              { return m_SpeedFactor; }
    float               GetCarriagePhase() const            { return m_CarriagePhase; }
    float               GetCarriageRate() const             { return m_CarriageRate; }
    uint32_t            GetBricksLaid() const               { return m_BricksLaid; }
    CLayeredSprite*     GetCurrentBrick() const             { return m_pCurrentBrick; }

    // The nearest brick still to be laid, under the weighted distance
    // dx² + (1.6666667 dy)²; of equally near ones the earlier in the list.
    static CLayeredSprite* FindBrickToSpawn(const CFPoint& from);

private:
    void                SelectNextPosition();
    void                SetMoveToDest(const CFPoint& destination);
    void                HasArivedAtDest();
    void                DoneLayingABrick();
    void                FinishedLayingAllBricks();

    CSequence*          m_pLeftGears;                       // not owned, each of the four
    CSequence*          m_pRightGears;
    CSequence*          m_pBar;
    CSequence*          m_pCarriage;
    CFPoint             m_Position;                         // the carriage, in sprite coordinates
    CFPoint             m_Velocity;                         // pixels this step
    uint32_t            m_State;
    float               m_CarriagePhase;                    // 0 .. 1 through the carriage animation
    float               m_CarriageRate;                     // phase per step at speed factor 1
    float               m_SpeedFactor;
    uint32_t            m_BricksLaid;
    CBrickLayout*       m_pLayout;                          // not owned; null once nothing is left to lay
    CLayeredSprite*     m_pCurrentBrick;                    // not owned; null between bricks
    CFPoint             m_Destination;
};
