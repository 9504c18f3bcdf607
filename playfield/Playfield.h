#pragma once
// The world of one game: the nine sprite lists that hold every ball, brick,
// shot, capsule, the ship and the effects, the current round and background,
// and the fixed step that moves it all and runs the collision passes in their
// fixed order. The game object owns the one playfield; the rest of the game
// reaches it through Instance().
//
// Sources: Playfield.cpp (lists, fields, queries); Playfield_Update.cpp (the
// step, its collision callbacks, the resume count-down); Playfield_Rounds.cpp
// (games, rounds, balls, lives, score and the end of a round);
// Playfield_GameOver.cpp (game over, the completed game, suspended games);
// Playfield_Drawing.cpp (what is drawn over the lists); Playfield_Effects.cpp
// (sparks, effect sprites, capsule drops and their demo blocks).

#include <cstdint>

#include "foundation/Array.h"
#include "foundation/Point.h"

class CBackgroundDefinition;
class CBallAI;
class CBrickBase;
class CBrickLayer;
class CBrickLayout;
class CClassInfo;
class CFrameInterface;
class CCollideOutputs;
class CDirtyRectFrame;
class CFrame;
class CFrameInterface;
class CJString;
class CLayeredSprite;
class CMusicMixerData;
class CNetworkMessageStream;
class CParticleGeneratorInfo;
class CParticleTypesList;
class CScriptReferenceToTarget;
class CSequence;
class CSprite;
class CSpriteList;
class CTextSubstitutionList;

// The area over which a burst's start points are spread.
enum CSpawnSparksShape : uint32_t {
    kSparksRectangle        = 0,                        // half-width w, half-height h around the centre
    kSparksDisc             = 1                         // radius w around the centre
};

// What a background theme shows, resolved by the theme when it is applied
// (the playfield sits below the themes). Null images are not drawn.
struct CPlayfieldBackgroundArt {
    CFrame*                 m_pBackgroundImage;         // behind everything, transparent-mask blitted
    CSequence*              m_pMidground;               // behind the playfield, in front of the back creatures
    CFrame*                 m_pForegroundImage;         // in front of everything
    CFrame*                 m_pForegroundImage2;        // a second front image, drawn last
    bool                    m_MidgroundIsStatic;        // lives in the pre-composed background
    bool                    m_ForegroundIsStatic;
    bool                    m_DrawShadows;              // at the highest detail level only
    CPoint                  m_ShadowOffset;
    const CMusicMixerData*  m_pMusicTracks;             // null: the music stays as it is
};

class CPlayfield {
public:
    static constexpr uint32_t kNoRound          = uint32_t(-1);
    static constexpr uint32_t kSpriteListCount  = 9;
    enum : uint32_t {                                   // the lists' numbers in streams and calls
        kBackEffects = 0, kMiddleEffects, kFrontEffects, kCapsules, kShots, kBricks, kTrappedBalls, kShip, kBalls
    };

                            CPlayfield();               // installed as Instance() when none is
                            ~CPlayfield();
                            CPlayfield(const CPlayfield&) = delete;
    CPlayfield&             operator=(const CPlayfield&) = delete;

    static CPlayfield*      Instance()                  { return s_pInstance; }

    // The step
    void                    Update(float dt);
    void                    StartCountdownToResume();
    bool                    CharTyped(unsigned int key);    // Return or space cancels the laying
    void                    DestryAllSprites();

    // Drawing (Playfield_Drawing.cpp)
    void                    DrawTop(CFrameInterface* surface);  // over the scoreboard: the brick layer, the count-down
    void                    DrawResumeCountDown(CFrameInterface* surface);  // the digit over each ball
    void                    DrawGameOver(CFrameInterface* target);  // "Game Over", centred on the playfield
    // Each call below is written as a block while a demo records. The clip and the drawing modes are the game
    // buffer's; a null buffer leaves them alone.
    void                    DrawSpriteList(CSpriteList* list, CFrameInterface* target);
    void                    AdjustClippingRect(CDirtyRectFrame* buffer, bool on);  // the clip rectangle, or none
    void                    DrawMidLayer(CFrameInterface* target, CDirtyRectFrame* buffer);  // at the game's detail
    void                    DrawMidLayer(CFrameInterface* target, CDirtyRectFrame* buffer, uint32_t detailLevel);
    void                    DrawShadows(CFrameInterface* target);   // of the playfield's own sprites
    static void             DrawSpriteListFromStream(const CNetworkMessageStream* stream);
    static void             AdjustClippingRectFromStream(const CNetworkMessageStream* stream);
    static void             DrawMidLayerFromStream(const CNetworkMessageStream* stream);
    void                    SetMidgroundSequence(CSequence* sequence) { m_Art.m_pMidground = sequence; }

    // Queries
    bool                    IsBrickLayerStillLaying() const;
    bool                    GetAMenuLevelIsPlaying() const;
    CSprite*                FindADestructableBrick() const;
    bool                    AllBrickesAreDestroyed() const  { return FindADestructableBrick() == nullptr; }
    bool                    PowerupIsInMidAir(const CClassInfo* kind) const;
    void                    StopAllBalls();
    void                    RecordBallSpeed(float speed);
    CBrickBase*             FindBrickByScriptingName(const CScriptReferenceToTarget& reference) const;
    CBrickBase*             FindBrickByScriptingNameNoCache(const CScriptReferenceToTarget& reference) const;
    void                    FindBricksByScriptingName(const CScriptReferenceToTarget& reference,
                                                      CArrayPOD<CBrickBase*>* bricks) const;
    void                    FindBricksByScriptingName(const CJString& name, CArrayPOD<CBrickBase*>* bricks) const;
    uint32_t                GetSpriteListNumber(const CSpriteList* list) const;  // 0 for a foreign list
    CSpriteList*            GetSpriteByNumber(uint32_t number) const;            // null past 8

    // Games, rounds, balls, lives and score (Playfield_Rounds.cpp)
    void                    StartNewGame(uint32_t round, uint32_t difficulty, bool continueStatistics,
                                         bool returnToEditor, bool showMarkers, bool menuRound);
    void                    StartNewRound(uint32_t round, bool menuRound);
    void                    ShowRoundName();            // the board's round title and name, and the banner, afresh
    void                    GoToNextRound3()            { StartNewRound(m_RoundNumber + 1, false); }
    void                    DoneSpawningBricks();       // the brick layer has laid every brick
    void                    GivePlayerNewBall(bool lifeLost);
    CBallAI*                SpawnNewBall();
    void                    CheckForLostBalls();        // the end of every step

    // Effects and capsules (Playfield_Effects.cpp). A null list means the front
    // effects; the effect sprite is answered, null without a sequence. Particle
    // kinds given as null are the generator's own; a brick style's break
    // particle kinds are passed in their place.
    CSprite*                SpawnAnimatedEffectSprite(bool recordedByCaller, CSequence* sequence, const CFPoint* position,
                                                      CSpriteList* list, const CFPoint* velocity,
                                                      const CFPoint* acceleration, float animationSpeed);
    CSprite*                SpawnAnimatedEffectSprite(bool recordedByCaller, CSequence* sequence, const CSprite* at,
                                                      CSpriteList* list, const CFPoint* velocity,
                                                      const CFPoint* acceleration, float animationSpeed);
    void                    CreateExplosion(const CSprite* at, CSequence* sequence);    // once, at normal speed
    void                    SpawnSparks2(const CFPoint* centre, CSpawnSparksShape shape, float w, float h,
                                         float direction, CParticleGeneratorInfo* generator,
                                         const CParticleTypesList* types, CSpriteList* list);
    // At the ball's rim towards direction (a point) with fromEdge, else over a disc of radius.
    void                    SpawnBallSparks2(const CSprite* ball, int radius, bool fromEdge, float direction,
                                             CParticleGeneratorInfo* generator);
    // Over the brick's rectangle, 19.75 x 11 either side of its centre.
    void                    SpawnBrickSparks(const CSprite* brick, CParticleGeneratorInfo* generator,
                                             const CParticleTypesList* types);
    // SpawnSparks2 over the rectangle centre +- (w, h), from the ship's thrusters and missiles.
    void                    SpawnRectSparks2(const CFPoint* centre, float w, float h, float direction,
                                             CParticleGeneratorInfo* generator, CSpriteList* list);
    // The particles' random sequence from this seed; a demo seeds it at both starts.
    static void             SeedSparks(uint32_t seed);
    // A capsule of the type at the sprite; type 0 draws one from the round's weights.
    CLayeredSprite*         SpawnPowerUp(CLayeredSprite* at, uint32_t type, bool excludeLevelBreakers,
                                         const CArrayPOD<uint32_t>& excluded);
    static void             SpawnAnimatedEffectSpriteFromStream(const CNetworkMessageStream* stream);
    static void             SpawnSparksFromStream(const CNetworkMessageStream* stream);
    static void             SpawnSparksFromStreamSmallFormat(const CNetworkMessageStream* stream);

    // The round's steps that the round logic fills in
    void                    RoundComplete();
    void                    MarkCheckPointIfAppropriate();
    void                    BeginEndRoundCelebration();
    bool                    EndRoundDeleteABall();
    bool                    EndRoundDeleteABonusBrick();    // false when none is left
    void                    AddToScore(int32_t points); // 100 and more are announced
    int32_t                 GetScore() const;
    void                    CheatUsed(bool showMessage);
    void                    SetNumLivesLeft(uint32_t lives);
    uint32_t                GetNumLivesLeft() const     { return m_LivesLeft; }
    void                    AddExtraLife();
    void                    EditorSetMasterRoundNumber(uint32_t index, bool menuRound);
    static void             FormatRoundNumber(CJString* out, uint32_t round);  // 1-based
    uint32_t                GetTotalNumberOfRounds() const;
    CBrickLayout*           GetBrickLayout() const;     // the current round
    void                    UpdateStatsAtLevelStart();

    // Game over, the completed game, suspended games (Playfield_GameOver.cpp)
    enum CGameOverOptions : uint32_t { kEndAtOnce = 0, kEndAfterDelay = 1 };
    void                    SetStateGameOver(CGameOverOptions option);
    void                    SetStateGameOverWithDelay() { SetStateGameOver(kEndAfterDelay); }
    void                    FinishGameOver();           // the delay has run out
    void                    ShowCompletedGameScreen();
    void                    FillTextSubstitutionListForCompletedGameScreen(CTextSubstitutionList* list);
    void                    SaveGameStateToSuspendStructure();
    void                    LoadGameStateFromSuspendStructure();  // a suspended game must exist
    void                    CheckForGameTooEasy();
    void                    CheckForConsecutiveLosesOnSameCheckpoint();

    // Collision callbacks of the step's passes; the first sprite is from the list walked.
    static void             BallHitBrickCollideFunction(CSprite* ball, CSprite* brick, bool passable,
                                                        const CCollideOutputs& outputs);
    static void             BallHitPaddleCollideFunction(CSprite* ball, CSprite* ship, int data);
    static void             BrickHitPaddleCollideFunction(CSprite* brick, CSprite* ship, int data);
    static void             PowerUpHitPaddleCollideFunction(CSprite* capsule, CSprite* ship, int data);
    static void             PowerUpHitBallCollideFunction(CSprite* capsule, CSprite* ball, int data);
    static void             PlayerShotHitBrickCollideFunction(CSprite* shot, CSprite* brick, int data);
    static void             PlayerShotHitBallCollideFunction(CSprite* shot, CSprite* ball, int data);

    // The lists
    CSpriteList*            GetBallList() const         { return m_pBallList; }
    CSpriteList*            GetTrappedBallList() const  { return m_pTrappedBallList; }
    CSpriteList*            GetShotList() const         { return m_pShotList; }
    CSpriteList*            GetShipList() const         { return m_pShipList; }
    CSpriteList*            GetCapsuleList() const      { return m_pCapsuleList; }
    CSpriteList*            GetBrickList() const        { return m_pBrickList; }
    CSpriteList*            GetBackEffectsList() const  { return m_pBackEffectsList; }
    CSpriteList*            GetMiddleEffectsList() const { return m_pMiddleEffectsList; }
    CSpriteList*            GetFrontEffectsList() const { return m_pFrontEffectsList; }

    // The theme's layers around the sprite lists (Playfield_Drawing.cpp). The
    // pre-composed background holds the static layers; DrawBottom lays the rest
    // over it each frame, clipped to the playfield, through the calls above that
    // a demo records. Detail level: 0 no background image, 1 still images only,
    // 2 animated (midground, creatures, shadows).
    void                    SetBackgroundArt(const CPlayfieldBackgroundArt& art);  // also hands on the music
    const CPlayfieldBackgroundArt& GetBackgroundArt() const { return m_Art; }
    bool                    GetBackgroundNeedsRebuilding() const { return m_BackgroundNeedsRebuilding != 0; }
    void                    MarkBackgroundForRebuilding() { m_BackgroundNeedsRebuilding = 1; }
    void                    MakeBackgroundCompositeFrame(CFrameInterface* background, uint32_t detailLevel);
    void                    DrawBottom(CDirtyRectFrame* buffer, uint32_t detailLevel);  // up to "Game Over"

    // The theme shown from now on: its layers, clip rectangle and music (a
    // demo being played back keeps its viewer's music); null: no layers. Its
    // two halves: the theme and its scoreboard, then its resolved art.
    void                    SetBackgroundFrame(CBackgroundDefinition* background);
    // How a theme's layers are found; the backgrounds layer installs it at
    // start-up. It answers whether the theme shows the scoreboard. With none
    // installed a theme shows no layers and keeps the scoreboard.
    typedef bool            (*CBackgroundArtResolver)(const CBackgroundDefinition* background,
                                                      CPlayfieldBackgroundArt* art);
    static CBackgroundArtResolver SetBackgroundArtResolver(CBackgroundArtResolver resolver);  // the previous one

    // State
    void                    SetBackground(CBackgroundDefinition* background, bool showScoreboard);
    CBackgroundDefinition*  GetBackground() const       { return m_pBackground; }
    bool                    GetShowScoreboard() const   { return m_ShowScoreboard != 0; }
    const CRect&            GetClipRect() const         { return m_ClipRect; }
    void                    SetBrickLayer(CBrickLayer* layer) { m_pBrickLayer = layer; }
    CBrickLayer*            GetBrickLayer() const       { return m_pBrickLayer; }
    uint32_t                GetRoundNumber() const      { return m_RoundNumber; }
    uint32_t                GetMenuRoundIndex() const   { return m_MenuRoundIndex; }
    void                    SetMenuRoundIndex(uint32_t index) { m_MenuRoundIndex = index; }
    bool                    IsGameOverPending() const   { return m_GameOverPending != 0; }
    float                   GetGameOverDelay() const    { return m_GameOverDelay; }
    float                   GetRoundTime() const        { return m_RoundTime; }
    bool                    IsRoundComplete() const     { return m_RoundComplete != 0; }
    float                   GetLastBallSpeed() const    { return m_LastBallSpeed; }
    float                   GetResumeCountDown() const  { return m_ResumeCountDown; }
    void                    SetResumeCountDown(float seconds) { m_ResumeCountDown = seconds; }
    void                    SetFramesUntilCelebration(uint32_t frames) { m_FramesUntilCelebration = frames; }
    void                    SetFramesUntilNextEndStep(uint32_t frames) { m_FramesUntilNextEndStep = frames; }
    uint32_t                GetFramesUntilCelebration() const { return m_FramesUntilCelebration; }
    uint32_t                GetFramesUntilNextEndStep() const { return m_FramesUntilNextEndStep; }
    bool                    GetRoundNewlyCompleted() const { return m_RoundNewlyCompleted != 0; }
    bool                    GetReturnToEditor() const   { return m_ReturnToEditor != 0; }
    bool                    GetShowMarkers() const      { return m_ShowMarkers != 0; }
    bool                    GetCaptureThumbnailPending() const { return m_CaptureThumbnailPending != 0; }
    uint32_t                GetDifficultyType() const   { return m_DifficultyType; }   // 0 Easy .. 3 Insane
    void                    SetDifficultyType(uint32_t difficulty) { m_DifficultyType = difficulty; }
    uint32_t                GetRingsThisRound() const   { return m_RingsThisRound; }
    void                    AddRing()                   { ++m_RingsThisRound; }

    static uint32_t         TickCountOfLastUpdate;      // at the start of the latest Update; 0 before the first

private:
    void                    UpdateAllLists();
    void                    RunCollisionPasses();
    CSpriteList*            ListOfNumber(uint32_t number) const;
    uint32_t                DrawPowerUpType(bool excludeLevelBreakers, const CArrayPOD<uint32_t>& excluded) const;

    static CPlayfield*      s_pInstance;

    CSpriteList*            m_pBallList;                // owned, each of the nine
    CSpriteList*            m_pTrappedBallList;
    CSpriteList*            m_pShotList;
    CSpriteList*            m_pShipList;
    CSpriteList*            m_pCapsuleList;
    CSpriteList*            m_pBrickList;
    CSpriteList*            m_pBackEffectsList;
    CSpriteList*            m_pMiddleEffectsList;
    CSpriteList*            m_pFrontEffectsList;
    CPlayfieldBackgroundArt m_Art;                      // the current theme's, resolved
    uint32_t                m_BackgroundNeedsRebuilding;
    uint32_t                m_ShowScoreboard;           // copy of the background's "Layers/Show Scoreboard"
    CBackgroundDefinition*  m_pBackground;              // not owned
    uint32_t                m_RoundNumber;              // kNoRound while a menu round plays
    uint32_t                m_MenuRoundIndex;           // kNoRound while a round of the round set plays
    CBrickLayer*            m_pBrickLayer;              // not owned: the general object "Brick Layer"
    uint32_t                m_LivesLeft;
    uint32_t                m_DifficultyType;           // of the running game; Normal (1) until one starts
    uint32_t                m_GameOverPending;
    float                   m_GameOverDelay;            // seconds before the game-over screen
    float                   m_RoundTime;                // seconds; stops while laying and once complete
    uint32_t                m_RingsThisRound;
    uint32_t                m_FramesUntilCelebration;   // 0: idle
    uint32_t                m_FramesUntilNextEndStep;   // 0: idle
    uint32_t                m_AnnounceBonus;
    uint32_t                m_RoundComplete;
    uint32_t                m_RoundNewlyCompleted;
    float                   m_LastBallSpeed;            // pixels per update
    CRect                   m_ClipRect;                 // right and bottom exclusive
    float                   m_ResumeCountDown;          // seconds; above 0 only the ship moves
    uint32_t                m_ReturnToEditor;
    uint32_t                m_ShowMarkers;
    uint32_t                m_CaptureThumbnailPending;
    uint32_t                m_ListsUpdatePending;       // the step has begun, its lists not yet updated
};

CJString                    GetCurrentDateLongString(); // the local date, long form
