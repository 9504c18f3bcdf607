#pragma once
// What the playfield needs of the layers above it. The bricks layer installs
// its brick services and the game shell its game services at start-up; with
// nothing installed there are no bricks, no brick layer, no rounds and no
// statistics beyond the running game's own figures.

#include <cstdint>

#include "foundation/JString.h"

class CBackgroundDefinition;
class CBallAI;
class CBrickBase;
class CBrickLayer;
class CBrickLayout;
class CFrameInterface;
class CGameStats;
class CHitterOfBricks;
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
    virtual void            DrawLayer(CBrickLayer*, CFrameInterface*)           {}

    // Bricks: the AI of a brick sprite, and what the playfield asks of it
    virtual CBrickBase*     GetBrick(CSprite*)                                  { return nullptr; }
    virtual CSprite*        GetSprite(CBrickBase*)                              { return nullptr; }  // null: detached
    virtual bool            NeedToDestroyToWin(CBrickBase*)                     { return false; }
    virtual void            HitPaddle(CBrickBase*, CSprite* /*ship*/)           {}
    virtual bool            ScriptingNameIs(CBrickBase*, const CJString&)       { return false; }  // ignoring case
    virtual void            AboutToStartRound(CBrickBase*)                      {}
    virtual bool            IsBonusBrick(CBrickBase*)                           { return false; }  // a CBrickOptional

    // Rounds
    virtual CBrickLayout*   GetMenuRound(uint32_t /*index*/)                    { return nullptr; }  // of the round list
    virtual void            GetDisplayName(CBrickLayout*, CJString* /*out*/)    {}  // localized "Display Name"
    virtual void            GivePlayerAutomaticPowerUps(CBrickLayout*, CSprite* /*ship*/) {}
    virtual void            CaptureThumbnail(CBrickLayout*)                     {}  // from the frame drawn, when due
    virtual bool            GetHaveAllRingsHaveBeenCollected()                  { return false; }

    // A ball or shot hitting a brick; the answers are the brick's own
    virtual bool            WasHit(CBrickBase*, CHitterOfBricks*, const CFPoint& /*normal*/) { return false; }
    virtual bool            Destroy(CBrickBase*, CHitterOfBricks*)              { return false; }
    virtual bool            DestroyAndExplodeNeighbors(CBrickBase*, float /*scale*/, float /*fuse*/) { return false; }
    virtual bool            IsDestroyed(CBrickBase*)                            { return false; }
    virtual bool            HitterShouldPass(CBrickBase*, const CHitterOfBricks*) { return false; }
    virtual bool            IsAnIndestructibleObstacle(CBrickBase*)             { return false; }
    virtual bool            AboutToInfect(CBrickBase*, CBallAI*)                { return true; }  // true: refused
    // The brick starts to dissolve through the mask and overlay sequences from the contact offset.
    virtual void            Dissolve(CBrickBase*, uint32_t /*mask*/, uint32_t /*overlay*/, int32_t /*x*/, int32_t /*y*/) {}
    // Every standing brick whose centre lies in the ellipse around centre: destroyed (fuse 0) or fused.
    virtual void            ExplodeNeighbors(CSprite* /*centre*/, float /*rx*/, float /*ry*/, float /*fuse*/) {}
    virtual bool            CanBeDestroyedByShootingFrom(CBrickBase*, const CFPoint&) { return false; }
    // "Targeted By Count": the missiles that aim at the brick.
    virtual int32_t         GetTargetedByCount(CBrickBase*)                     { return 0; }
    virtual void            AddToTargetedByCount(CBrickBase*, int32_t /*change*/) {}
    virtual void            AddVelocity(CBrickBase*, const CFPoint&)            {}

    // A lost starfish goes to the ball nearest the point (any ball for null); false when every ball has one.
    virtual bool            AttachStarfishToNearestBall(const CFPoint*)         { return false; }

    // Script references and the name cache
    virtual const char*     GetReferenceName(const CScriptReferenceToTarget&)   { return ""; }
    virtual bool            CheckForMatch(const CScriptReferenceToTarget&, CBrickBase*) { return false; }
    virtual bool            FindInNameCache(const char*, CBrickBase** /*out*/)  { return false; }  // false: a miss
    virtual void            AddToNameCache(const char*, CBrickBase*)            {}
    virtual void            ApplyMovement(CBrickBase*, const CFPoint& /*delta*/, bool, bool, bool* /*moved*/) {}

    // Style sheets: their list, the kinds of sparks a breaking brick throws, new bricks of a style
    virtual CVirtualArray*  GetStyleSheetList()                                 { return nullptr; }
    virtual const CParticleTypesList* GetBreakParticleTypes(uint32_t /*style*/) { return nullptr; }
    // The style whose break particle kinds these are; 0: none.
    virtual uint32_t        FindStyleOfBreakParticleTypes(const CParticleTypesList*) { return 0; }
    virtual CLayeredSprite* CreateNewBrickUsingStyleSheet(uint32_t /*index*/)   { return nullptr; }  // in no list

    // A round's power-up draw
    virtual uint32_t        GetPowerUpWeightTotal(CBrickLayout*)                { return 0; }   // types 1 and above
    virtual uint32_t        GetPowerUp(CBrickLayout*, uint32_t /*r*/)           { return 0; }
    virtual uint32_t        GetAdditionalChanceOfConditionalExtraLife(CBrickLayout*) { return 0; }

    static CPlayfieldBrickServices* Get()                                      { return s_pInstalled; }
    static CPlayfieldBrickServices* Install(CPlayfieldBrickServices* services); // the previous one; null: none

private:
    static CPlayfieldBrickServices* s_pInstalled;       // never null: the quiet default when none is installed
};

// The running game's figures the playfield keeps, by their statistics names.
enum CGameStat : uint32_t {
    kStatStartingRoundNumber = 0,                       // "Starting Round Number"
    kStatEndingRoundNumber,                             // "Ending Round Number"
    kStatBricksDestroyed,                               // "Bricks Destroyed"
    kStatBallsLost,                                     // "Balls Lost"
    kStatPointsScored,                                  // "Points Scored"
    kStatLevelOfDifficulty,                             // "Level Of Difficulty"
    kStatCoinsCollected,                                // "Coins Collected": the game's ring purse
    kStatUsedCheat,                                     // "Used Cheat"
    kStatStartTime,                                     // "Start Time", seconds since 1970
    kStatEndTime,                                       // "End Time"
    kGameStatCount
};

// A player's career in the active round set, for the completed-game screen.
struct CCareerFigures {
    int32_t                 m_PointsScored;             // "Career Totals" of each
    int32_t                 m_BricksDestroyed;
    int32_t                 m_BallsLost;
    float                   m_SecondsPlayed;
    int32_t                 m_GamesFinished;
    float                   m_BestSecondsPlayed;        // "Career Best"
};

// A suspended game as the playfield resumes it.
struct CSuspendedGame {
    uint32_t                m_EndingRoundNumber;
    uint32_t                m_LevelOfDifficulty;
    uint32_t                m_BallsLeft;
};

class CPlayfieldGameServices {
public:
                            CPlayfieldGameServices();
    virtual                 ~CPlayfieldGameServices() {}

    // The running game's statistics. Without a game shell the figures are kept
    // here, for the game alone, and nothing else is recorded.
    virtual void            BeginNewGame();
    virtual int64_t         GetGameStat(CGameStat stat)                         { return m_Stats[stat]; }
    virtual void            SetGameStat(CGameStat stat, int64_t value)          { m_Stats[stat] = value; }
    virtual float           GetSecondsPlayed()                                  { return m_SecondsPlayed; }
    virtual void            SetSecondsPlayed(float seconds)                     { m_SecondsPlayed = seconds; }
    virtual void            AddSecondsPlayed(float seconds)                     { m_SecondsPlayed += seconds; }
    virtual void            UpdateStatsAtLevelStart(uint32_t /*livesLeft*/)     {}
    virtual void            CloseCurrentGameStats()                             {}
    virtual CGameStats*     AddCurrentGameToCurrentPlayersGameHistory()         { return nullptr; }
    virtual uint32_t        GetNumberOfScoresBetterThan(int32_t, uint32_t)      { return 0; }  // every player
    virtual uint32_t        GetPlayersNumberOfScoresBetterThan(int32_t, uint32_t) { return 0; }  // the current one
    virtual void            OpenStatsDisplayWindow(uint32_t /*difficulty*/, CGameStats* /*entry*/, const CJString&) {}
    virtual void            SaveStats()                                         {}

    // The current player, and their progress in the active round set
    // The main menu's channel logo, drawn over a background without scoreboard.
    virtual void            DrawChannelLogo(CFrameInterface*)                   {}
    virtual CJString        GetPlayerName()                                     { return CJString(); }  // text of either width
    virtual const char*     GetShipArt()                                        { return ""; }
    virtual uint32_t        GetLastSelectedDifficulty()                         { return 1; }
    virtual uint32_t        GetLastSelectedCheckPoint()                         { return 0; }
    virtual int32_t         GetHighestRoundCompleted()                          { return -1; }
    virtual uint32_t        CountConsecutiveGameOver()                          { return 0; }  // the new count
    virtual bool            GetWasRoundCompleted(uint32_t)                      { return false; }
    virtual void            SetRoundWasCompleted(uint32_t)                      {}
    virtual uint32_t        GetTotalRingsFound()                                { return 0; }
    virtual uint32_t        GetMostRingsFound(uint32_t /*round*/)               { return 0; }  // never played: 0
    virtual void            RecordRingsFound(uint32_t /*round*/, uint32_t /*rings*/) {}  // the better is kept
    virtual void            GetCareerFigures(CCareerFigures* figures);          // zeros
    virtual const CJString* GetDifficultyName(uint32_t)                         { return nullptr; }
    virtual void            SuspendGame(uint32_t /*roundNumber*/, uint32_t /*livesLeft*/, int64_t /*now*/) {}
    virtual bool            ResumeSuspendedGame(CSuspendedGame*)                { return false; }  // none
    virtual void            ForgetSuspendedGame()                               {}

    // The active round set
    virtual uint32_t        GetTotalNumberOfRounds()                            { return 0; }
    virtual CBrickLayout*   GetRound(uint32_t)                                  { return nullptr; }
    virtual CJString        GetRoundSetName()                                   { return CJString(); }  // text of either width
    virtual bool            GetDoesActiveRoundSetHaveStandardName()             { return true; }
    virtual bool            IsTrophySetActive()                                 { return false; }
    virtual uint32_t        GetTotalRings()                                     { return 0; }

    // Tutorials, the text overlay over the game, the level editor
    virtual void            DisplayTutorial(const char* /*name*/)               {}
    virtual void            DisplayTutorial(uint32_t /*index*/, bool /*force*/) {}  // once per player; 0 none
    virtual CVirtualArray*  GetTutorialList()                                   { return nullptr; }
    virtual void            SetOverlayText(const CJString&, float /*seconds*/, int /*flag*/) {}
    virtual void            ReopenLevelEditor()                                 {}
    virtual int             GetPointsDisplayMultiplier()                        { return 1; }
    virtual void            StartBallSpeedHighlight()                           {}  // the scoreboard's figures light up
    // The background: the game's detail option (0 to 2), and whether its mid-ground never changes
    virtual uint32_t        GetBackgroundDetailLevel()                          { return 1; }
    virtual bool            GetMidGroundCanBeDirtyRectOptimized(CBackgroundDefinition*) { return false; }
    virtual void            StartExtraLivesHighlight()                          {}
    virtual void            StartRingsOnLevelHighlight()                        {}  // the round's ring count changed
    virtual void            StartTotalRingsHighlight()                          {}  // the purse changed
    virtual void            OpenPauseMenu()                                     {}  // the in-game pause menu, left open

    static CPlayfieldGameServices* Get()                                       { return s_pInstalled; }
    static CPlayfieldGameServices* Install(CPlayfieldGameServices* services);

private:
    int64_t                 m_Stats[kGameStatCount];
    float                   m_SecondsPlayed;

    static CPlayfieldGameServices* s_pInstalled;
};

// What the level editor draws under and over the playfield while its window
// exists. The editors install it at start-up; with nothing installed there is
// no editor window and nothing is drawn.
class CPlayfieldEditorServices {
public:
    virtual                 ~CPlayfieldEditorServices() {}
    virtual bool            HasLevelEditorWindow()                              { return false; }
    // The edited round's theme creatures in one layer (0 front, 1 back).
    virtual void            EditorDrawBackgroundSprites(CFrameInterface*, uint32_t /*layer*/) {}
    virtual void            LevelEditorDrawUnderlay(CFrameInterface*)           {}  // under the sprite lists
    virtual void            LevelEditorDrawOverlay(CFrameInterface*)            {}  // over them and the bricks' marks

    static CPlayfieldEditorServices* Get()                                     { return s_pInstalled; }
    static CPlayfieldEditorServices* Install(CPlayfieldEditorServices* services);  // the previous one

private:
    static CPlayfieldEditorServices* s_pInstalled;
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
