#pragma once
// What the playfield needs of the layers above it. The bricks layer installs
// its brick services and the game shell its game services at start-up; with
// nothing installed there are no bricks, no brick layer and no statistics.

class CBallAI;
class CBrickBase;
class CBrickLayer;
class CBrickLayout;
class CJString;
class CHitterOfBricks;
class CScriptReferenceToTarget;
class CSprite;
template <class T> class CPoint2DTemplate;
typedef CPoint2DTemplate<float> CFPoint;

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

    // A ball or shot hitting a brick; the answers are the brick's own
    virtual bool            WasHit(CBrickBase*, CHitterOfBricks*, const CFPoint& /*normal*/) { return false; }
    virtual bool            Destroy(CBrickBase*, CHitterOfBricks*)              { return false; }
    virtual bool            DestroyAndExplodeNeighbors(CBrickBase*, float /*scale*/, float /*fuse*/) { return false; }
    virtual bool            IsDestroyed(CBrickBase*)                            { return false; }
    virtual bool            HitterShouldPass(CBrickBase*, const CHitterOfBricks*) { return false; }
    virtual bool            IsAnIndestructibleObstacle(CBrickBase*)             { return false; }
    virtual bool            AboutToInfect(CBrickBase*, CBallAI*)                { return true; }  // true: refused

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
