#pragma once
// Starfish: carried objects of the underwater rounds. A starfish sits on a
// brick (a brick plug-in drawn over it); when that brick is destroyed the
// starfish goes to the nearest ball without one, which carries it (a ball
// plug-in drawn over the ball). A starfish goal opens only to a ball carrying
// a starfish. A starfish without a ball, or whose ball is lost, waits on the
// player's ship, which gives it to the next ball in play without one.

#include <cstdint>

#include "bricks/BrickDestructible.h"
#include "bricks/BrickPlugIn.h"
#include "playfield/BallPlugIn.h"

extern CCodeTableList   StarfishTypeList;                   // "Actual Starfish", "No Starfish - Just Play An Effect"

class CBrickPlugInStarFish : public CBrickPlugIn {
    DECLARE_CLASS_INFO(CBrickPlugInStarFish)
public:
    enum : uint32_t { kActualStarfish = 0, kJustAnEffect = 1 };     // "Type"

                        CBrickPlugInStarFish() : m_Released(0) { InitProperties(); ResetThisLevelsProperties(this); }
                        ~CBrickPlugInStarFish() override    { FreeProperties(); }

    void                HandleMessage(CMessage* message) override;  // the brick's destruction releases it
    void                Draw(CDrawParams* params) override;         // over the brick, in step with its animation

    bool                IsReleased() const                  { return m_Released != 0; }
    void                SetType(uint32_t type)              { m_Type = type; }

private:
    uint32_t            m_Image;                            // "Image"
    uint32_t            m_Type;                             // "Type", a row of StarfishTypeList
    uint32_t            m_Released;                         // run time only
};

class CBallPlugInStarFish : public CBallPlugIn {
    DECLARE_CLASS_INFO(CBallPlugInStarFish)
public:
                        CBallPlugInStarFish()               { InitProperties(); ResetThisLevelsProperties(this); }
                        ~CBallPlugInStarFish() override     { FreeProperties(); }

    void                HandleMessage(CMessage* message) override;  // a lost ball passes it on
    void                Draw(CDrawParams* params) override;
    void                Activate(CActivateParams*) override {}

    // A new starfish for the ball nearest the point, else one more waiting on the ship.
    static void         AttachToNearestBallOrAddToSpawnQueue(const CFPoint* where);
    // A new starfish for the ball without one nearest the point (for null, the
    // last such ball of the list); false when every ball has one.
    static bool         AttachToNearestBall(const CFPoint* where);

private:
    uint32_t            m_Image;                            // "Image"
    uint32_t            m_SmallImage;                       // "Small Image"
};

class CBrickStyleSheetStarfishGoal : public CBrickStyleSheetBasicDestructible {
    DECLARE_CLASS_INFO(CBrickStyleSheetStarfishGoal)
public:
                        CBrickStyleSheetStarfishGoal()      { InitProperties(); ResetThisLevelsProperties(this); }
                        ~CBrickStyleSheetStarfishGoal() override { FreeProperties(); }

    CClassInfo*         GetBrickClass() const override;
    uint32_t            GetIndestructibleSound() const      { return m_IndestructibleSound; }
    uint32_t            GetCompletedSound() const           { return m_CompletedSound; }

private:
    uint32_t            m_IndestructibleSound;              // "Indestructible Sound"
    uint32_t            m_CompletedSound;                   // "Completed Sound"
};

// Opens only to a ball carrying a starfish; others bounce off, 24 times with a sound.
class CBrickStarfishGoal : public CBrickBasicDestructible {
    DECLARE_CLASS_INFO(CBrickStarfishGoal)
public:
                        CBrickStarfishGoal() : m_PlainHits(0), m_Completed(0) { InitProperties(); }
                        ~CBrickStarfishGoal() override      { FreeProperties(); }

    void                AboutToInfect(CInfectParams* params) override   { params->m_Refuse = 1; }
    const char*         GetFriendlyName() const override;
    bool                ShouldBePreSpawnedBeforeBrickLayerStarts() override { return true; }
    bool                NeedToDestroyToWin() override       { return true; }
    bool                CanBeDestroyedByShootingFrom(const CFPoint&) override { return false; }
    CClassInfo*         GetClassInfoForStyleSheet() const override;
    void                InitializeBrick() override;
    int                 WasHitByHitter(CHitterOfBricks* hitter, const CFPoint& point) override;
    int                 DoDestroy(CDestroyParams* params) override;     // refused until a starfish arrives

    bool                IsCompleted() const                 { return m_Completed != 0; }
    uint32_t            GetPlainHits() const                { return m_PlainHits; }

private:
    uint32_t            m_PlainHits;                        // run time only
    uint32_t            m_Completed;
};
