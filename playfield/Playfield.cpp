/*
 * Owns the nine sprite lists of the game world and answers the queries made over them. The
 * constructor creates every list, files bricks in a spatial grid and installs the first playfield
 * as the shared instance; the destructor empties every list and then deletes them. Lists are
 * addressed by number through one table whose order matches the header's list enumeration, so
 * streams and loops agree on each number. Brick lookups by scripting name go through the brick
 * services, and single lookups are cached by name, misses included.
 */
#include "playfield/Playfield.h"

#include "foundation/JString.h"
#include "framework/Sprite.h"
#include "framework/SpriteAI.h"
#include "framework/SpriteList.h"
#include "playfield/BallAI.h"
#include "playfield/PlayerAI.h"
#include "playfield/PlayfieldServices.h"

CPlayfield* CPlayfield::s_pInstance = nullptr;
uint32_t    CPlayfield::TickCountOfLastUpdate = 0;

namespace {
// The playfield area of the game buffer, and the whole buffer without a scoreboard.
const CRect kScoreboardClip(11, 10, 626, 600);
const CRect kFullScreenClip(0, 0, 800, 600);
// Bricks are looked up by place many times a step (moving bricks, sweeps, missiles):
// the brick list files them in cells about a brick's width over the area bricks play in.
const CRect kBrickGridArea(0, 0, 640, 640);
// Over the 640 by 640 area, 64-pixel cells give a grid of 10 by 10 cells.
const int32_t kBrickGridCell = 64;
}

CPlayfield::CPlayfield()
    : m_pBallList(nullptr), m_pTrappedBallList(nullptr), m_pShotList(nullptr),
      m_pShipList(nullptr), m_pCapsuleList(nullptr), m_pBrickList(nullptr),
      m_pBackEffectsList(nullptr), m_pMiddleEffectsList(nullptr), m_pFrontEffectsList(nullptr),
      m_Art(), m_BackgroundNeedsRebuilding(1),
      m_ShowScoreboard(1), m_pBackground(nullptr), m_RoundNumber(0), m_MenuRoundIndex(kNoRound),
      m_pBrickLayer(nullptr), m_LivesLeft(0), m_DifficultyType(1), m_GameOverPending(0), m_GameOverDelay(0.0f), m_RoundTime(0.0f),
      m_RingsThisRound(0), m_FramesUntilCelebration(0), m_FramesUntilNextEndStep(0), m_AnnounceBonus(0),
      m_RoundComplete(0), m_RoundNewlyCompleted(0), m_LastBallSpeed(0.0f), m_ClipRect(kScoreboardClip),
      m_ResumeCountDown(0.0f), m_ReturnToEditor(0), m_ShowMarkers(0), m_CaptureThumbnailPending(0) {
    m_pBallList = new CSpriteList;
    m_pTrappedBallList = new CSpriteList;
    m_pShipList = new CSpriteList;
    m_pCapsuleList = new CSpriteList;
    m_pShotList = new CSpriteList;
    m_pBrickList = new CSpriteList;
    m_pBrickList->UseGrid(kBrickGridArea.left, kBrickGridArea.top, kBrickGridArea.right, kBrickGridArea.bottom,
                          kBrickGridCell);
    m_pBackEffectsList = new CSpriteList;
    m_pMiddleEffectsList = new CSpriteList;
    m_pFrontEffectsList = new CSpriteList;
    // Only the first playfield built becomes Instance(); a later one is reachable only through its
    // own pointer.
    if (!s_pInstance)
        s_pInstance = this;
}

CPlayfield::~CPlayfield() {
    // Cleared first, so IsBrickLayerStillLaying answers false while the sprites are torn down and
    // from then on.
    m_pBrickLayer = nullptr;
    // Every list is emptied before any list is deleted.
    DestryAllSprites();
    for (uint32_t i = 0; i < kSpriteListCount; ++i)
        delete ListOfNumber(i);
    // Another playfield's registration is left alone.
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

void CPlayfield::DestryAllSprites() {
    for (uint32_t i = 0; i < kSpriteListCount; ++i)
        ListOfNumber(i)->Destroy();
}

void CPlayfield::SetBackground(CBackgroundDefinition* background, bool showScoreboard) {
    m_pBackground = background;
    m_ShowScoreboard = showScoreboard;
    // With the scoreboard, sprites are clipped to 11..626 by 10..600, right and bottom exclusive,
    // which is a 615 by 590 area; without it, to the whole 800 by 600 buffer.
    m_ClipRect = showScoreboard ? kScoreboardClip : kFullScreenClip;
}

// ---- Lists by number ---------------------------------------------------------------

CSpriteList* CPlayfield::ListOfNumber(uint32_t number) const {
    // The order here is the header's list numbering, from 0 back effects to 8 balls; reordering
    // either one changes which list a number names in streams and calls.
    CSpriteList* const lists[kSpriteListCount] = {
        m_pBackEffectsList, m_pMiddleEffectsList, m_pFrontEffectsList, m_pCapsuleList, m_pShotList,
        m_pBrickList, m_pTrappedBallList, m_pShipList, m_pBallList,
    };
    // Numbers of 9 and above give null rather than reading past the table.
    return number < kSpriteListCount ? lists[number] : nullptr;
}

CSpriteList* CPlayfield::GetSpriteByNumber(uint32_t number) const {
    return ListOfNumber(number);
}

// A null or foreign list also answers 0, the same number as the back effects list.
uint32_t CPlayfield::GetSpriteListNumber(const CSpriteList* list) const {
    for (uint32_t i = 0; i < kSpriteListCount; ++i)
        if (list && ListOfNumber(i) == list)
            return i;
    return 0;
}

// ---- Queries -----------------------------------------------------------------------

bool CPlayfield::IsBrickLayerStillLaying() const {
    // False with no brick layer set, without asking the brick services.
    return m_pBrickLayer && CPlayfieldBrickServices::Get()->IsStillLaying(m_pBrickLayer);
}

bool CPlayfield::GetAMenuLevelIsPlaying() const {
    // A menu round counts as playing when its index is set, or when a background is shown without
    // the scoreboard.
    return m_MenuRoundIndex != kNoRound || (m_pBackground && !m_ShowScoreboard);
}

CSprite* CPlayfield::FindADestructableBrick() const {
    CPlayfieldBrickServices* bricks = CPlayfieldBrickServices::Get();
    // Walks in list order and answers the first live brick the round requires destroyed; null
    // means none is left, which AllBrickesAreDestroyed relies on.
    for (CSprite* sprite = m_pBrickList->GetFirst(); sprite; sprite = sprite->m_pNext) {
        if (sprite->IsDead())
            continue;
        CBrickBase* brick = bricks->GetBrick(sprite);
        if (brick && bricks->NeedToDestroyToWin(brick))
            return sprite;
    }
    return nullptr;
}

bool CPlayfield::PowerupIsInMidAir(const CClassInfo* kind) const {
    // Only each capsule's first AI is tested against the kind.
    for (CSprite* sprite = m_pCapsuleList->GetFirst(); sprite; sprite = sprite->m_pNext)
        if (sprite->m_pFirstAI && sprite->m_pFirstAI->IsA(kind))
            return true;
    return false;
}

void CPlayfield::StopAllBalls() {
    // Zeroes every ball's velocity; the first AI of each ball is taken to be its ball AI.
    for (CSprite* sprite = m_pBallList->GetFirst(); sprite; sprite = sprite->m_pNext) {
        sprite->m_Velocity = CFPoint(0.0f, 0.0f);
        if (sprite->m_pFirstAI)
            static_cast<CBallAI*>(sprite->m_pFirstAI)->SetStopped(true);
    }
}

void CPlayfield::RecordBallSpeed(float speed) {
    // Speeds of 1 or less are ignored, so 0.5 leaves the last value, and once the round is
    // complete the value stays frozen.
    if (speed > 1.0f && !m_RoundComplete)
        m_LastBallSpeed = speed;
}

// ---- Bricks by scripting name ------------------------------------------------------

CBrickBase* CPlayfield::FindBrickByScriptingName(const CScriptReferenceToTarget& reference) const {
    CPlayfieldBrickServices* bricks = CPlayfieldBrickServices::Get();
    const char* name = bricks->GetReferenceName(reference);
    // A null or empty name finds nothing and is neither searched nor cached.
    if (!name || !*name)
        return nullptr;
    CBrickBase* brick = nullptr;
    if (bricks->FindInNameCache(name, &brick))
        return brick;
    // A miss is remembered too, so a name no brick carries is searched for once.
    brick = FindBrickByScriptingNameNoCache(reference);
    bricks->AddToNameCache(name, brick);
    return brick;
}

CBrickBase* CPlayfield::FindBrickByScriptingNameNoCache(const CScriptReferenceToTarget& reference) const {
    CPlayfieldBrickServices* bricks = CPlayfieldBrickServices::Get();
    // Dead sprites are not skipped here, unlike in FindADestructableBrick; the first match in list
    // order wins.
    for (CSprite* sprite = m_pBrickList->GetFirst(); sprite; sprite = sprite->m_pNext) {
        CBrickBase* brick = bricks->GetBrick(sprite);
        if (brick && bricks->CheckForMatch(reference, brick))
            return brick;
    }
    return nullptr;
}

void CPlayfield::FindBricksByScriptingName(const CScriptReferenceToTarget& reference,
                                           CArrayPOD<CBrickBase*>* found) const {
    CPlayfieldBrickServices* bricks = CPlayfieldBrickServices::Get();
    const char* name = bricks->GetReferenceName(reference);
    if (!name || !*name)
        return;
    // Matches are appended to found, which is not cleared first, and this overload does not use
    // the name cache.
    for (CSprite* sprite = m_pBrickList->GetFirst(); sprite; sprite = sprite->m_pNext) {
        CBrickBase* brick = bricks->GetBrick(sprite);
        if (brick && bricks->CheckForMatch(reference, brick))
            found->Add(brick);
    }
}

void CPlayfield::FindBricksByScriptingName(const CJString& name, CArrayPOD<CBrickBase*>* found) const {
    // Compares the name directly against each brick's scripting name, so no reference has to be
    // resolved.
    if (name.IsEmpty())
        return;
    CPlayfieldBrickServices* bricks = CPlayfieldBrickServices::Get();
    for (CSprite* sprite = m_pBrickList->GetFirst(); sprite; sprite = sprite->m_pNext) {
        CBrickBase* brick = bricks->GetBrick(sprite);
        if (brick && bricks->ScriptingNameIs(brick, name))
            found->Add(brick);
    }
}
