#pragma once
// What the playfield needs of the layers above it. The bricks layer installs
// its brick services and the game shell its game services at start-up; with
// nothing installed there are no bricks, no brick layer and no statistics.

#include <cstdint>

class CBrickBase;
class CBrickLayer;
class CBrickLayout;
class CBrickStyleSheet;
class CJString;
class CLayeredSprite;
class CParticleTypesList;
class CScriptReferenceToTarget;
class CSprite;
class CVirtualArray;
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

    // Script references and the name cache
    virtual const char*     GetReferenceName(const CScriptReferenceToTarget&)   { return ""; }
    virtual bool            CheckForMatch(const CScriptReferenceToTarget&, CBrickBase*) { return false; }
    virtual bool            FindInNameCache(const char*, CBrickBase** /*out*/)  { return false; }  // false: a miss
    virtual void            AddToNameCache(const char*, CBrickBase*)            {}
    virtual void            ApplyMovement(CBrickBase*, const CFPoint& /*delta*/, bool, bool, bool* /*moved*/) {}

    // Style sheets: their list, the kinds of sparks a breaking brick throws, new bricks of a style
    virtual CVirtualArray*  GetStyleSheetList()                                 { return nullptr; }
    virtual CBrickStyleSheet* GetStyleSheet(uint32_t /*index*/)                 { return nullptr; }
    virtual uint32_t        GetStyleSheetIndex(const CBrickStyleSheet*)         { return 0; }   // 0: none
    virtual const CParticleTypesList* GetBreakParticleTypes(const CBrickStyleSheet*) { return nullptr; }
    virtual CLayeredSprite* CreateNewBrickUsingStyleSheet(uint32_t /*index*/)   { return nullptr; }  // in no list

    // Rounds: a menu round, and its power-up draw
    virtual CBrickLayout*   GetMenuRound(uint32_t /*index*/)                    { return nullptr; }
    virtual uint32_t        GetPowerUpWeightTotal(CBrickLayout*)                { return 0; }   // types 1 and above
    virtual uint32_t        GetPowerUp(CBrickLayout*, uint32_t /*r*/)           { return 0; }
    virtual uint32_t        GetAdditionalChanceOfConditionalExtraLife(CBrickLayout*) { return 0; }

    static CPlayfieldBrickServices* Get()                                      { return s_pInstalled; }
    static CPlayfieldBrickServices* Install(CPlayfieldBrickServices* services); // the previous one; null: none

private:
    static CPlayfieldBrickServices* s_pInstalled;       // never null: the quiet default when none is installed
};

class CPlayfieldGameServices {
public:
    virtual                 ~CPlayfieldGameServices() {}
    virtual void            AddSecondsPlayed(float)                             {}  // the running game's "Seconds Played"
    virtual CBrickLayout*   GetRound(uint32_t /*round*/)             { return nullptr; }
    virtual CVirtualArray*  GetTutorialList()                                   { return nullptr; }
    virtual void            DisplayTutorial(uint32_t /*index*/, bool /*force*/) {}  // once per player; 0 none
    virtual void            AddToScore(int /*points*/)                          {}  // the running game's score
    virtual void            StartBallSpeedHighlight()                                {}  // the scoreboard's highlights
    virtual void            StartExtraLivesHighlight()                               {}

    static CPlayfieldGameServices* Get()                                       { return s_pInstalled; }
    static CPlayfieldGameServices* Install(CPlayfieldGameServices* services);

private:
    static CPlayfieldGameServices* s_pInstalled;
};

// The lists of the layers above, for the list properties of playfield objects:
// each answers what the installed services give, and is empty without them.
CVirtualArray*              StyleSheetListOfBricks();
CVirtualArray*              TutorialListOfGame();

// The rising name of a collected power-up; the ambient layer that draws it
// installs the spawner at start-up. With none installed no text rises.
typedef void                (*CPowerUpTextSpawner)(const CFPoint& position, const CJString& text);
CPowerUpTextSpawner         InstallPowerUpTextSpawner(CPowerUpTextSpawner spawner);     // the previous one
void                        SpawnPowerUpText(const CFPoint& position, const CJString& text);
