#pragma once
// What the playfield needs of the layers above it. The bricks layer installs
// its brick services and the game shell its game services at start-up; with
// nothing installed there are no bricks, no brick layer and no statistics.

#include "foundation/Point.h"

class CBrickBase;
class CBrickLayer;
class CHitterOfBricks;
class CBrickLayout;
class CJString;
class CScriptReferenceToTarget;
class CSprite;

class CPlayfieldBrickServices {
public:
    virtual                 ~CPlayfieldBrickServices() {}

    // The brick layer, the general object "Brick Layer"
    virtual CBrickLayer*    FindBrickLayer()                                    { return nullptr; }
    virtual void            StartLayingBricks(CBrickLayer*, CBrickLayout*)      {}
    virtual void            UpdateLayer(CBrickLayer*)                           {}
    virtual bool            IsStillLaying(CBrickLayer*)                         { return false; }
    virtual void            CancelLaying(CBrickLayer*)                          {}

    // Bricks: the AI of a brick sprite, and what the playfield asks of it
    virtual CBrickBase*     GetBrick(CSprite*)                                  { return nullptr; }
    virtual bool            NeedToDestroyToWin(CBrickBase*)                     { return false; }
    virtual void            HitPaddle(CBrickBase*, CSprite* /*ship*/)           {}
    virtual bool            ScriptingNameIs(CBrickBase*, const CJString&)       { return false; }  // ignoring case

    // What the ship's shots do to a brick
    virtual bool            HitterShouldPass(CBrickBase*, const CHitterOfBricks*) { return false; }
    virtual bool            WasHit(CBrickBase*, CHitterOfBricks*, const CFPoint& /*normal*/) { return false; }
    virtual bool            DestroyAndExplodeNeighbors(CBrickBase*, float /*scale*/, float /*fuse*/) { return false; }
    virtual void            AddVelocity(CBrickBase*, const CFPoint&)            {}

    // A lost starfish goes to the ball nearest the point (any ball for null); false when every ball has one.
    virtual bool            AttachStarfishToNearestBall(const CFPoint*)         { return false; }

    // Script references and the name cache
    virtual const char*     GetReferenceName(const CScriptReferenceToTarget&)   { return ""; }
    virtual bool            CheckForMatch(const CScriptReferenceToTarget&, CBrickBase*) { return false; }
    virtual bool            FindInNameCache(const char*, CBrickBase** /*out*/)  { return false; }  // false: a miss
    virtual void            AddToNameCache(const char*, CBrickBase*)            {}

    static CPlayfieldBrickServices* Get()                                      { return s_pInstalled; }
    static CPlayfieldBrickServices* Install(CPlayfieldBrickServices* services); // the previous one; null: none

private:
    static CPlayfieldBrickServices* s_pInstalled;       // never null: the quiet default when none is installed
};

class CPlayfieldGameServices {
public:
    virtual                 ~CPlayfieldGameServices() {}
    virtual void            AddSecondsPlayed(float)                             {}  // the running game's "Seconds Played"

    static CPlayfieldGameServices* Get()                                       { return s_pInstalled; }
    static CPlayfieldGameServices* Install(CPlayfieldGameServices* services);

private:
    static CPlayfieldGameServices* s_pInstalled;
};
