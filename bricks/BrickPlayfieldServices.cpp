/*
 * Answers the playfield's questions about bricks by forwarding each CPlayfieldBrickServices call
 * to the brick layer, a brick, the round list, the style-sheet array, the brick name cache or the
 * starfish and ring helpers. A single instance in the anonymous namespace is installed through
 * CPlayfieldBrickServices::Install at start-up, and SetBrickLayerForPlayfield changes which layer
 * FindBrickLayer hands out. Methods that take a round accept null and answer with an empty name,
 * zero or nothing. Methods that take a brick or a layer dereference it, so the playfield must pass
 * a live one.
 */
#include "bricks/BrickPlayfieldServices.h"

#include "bricks/BrickBase.h"
#include "bricks/BrickCoin.h"
#include "bricks/BrickDestructible.h"
#include "bricks/BrickLayer.h"
#include "bricks/BrickLayout.h"
#include "bricks/BrickNameCache.h"
#include "bricks/BrickPlugAcid.h"
#include "bricks/BrickStarfish.h"
#include "bricks/BrickStyleSheetArray.h"
#include "bricks/RoundList.h"
#include "bricks/ScriptReferenceToTarget.h"
#include "foundation/Platform.h"
#include "framework/LayeredSprite.h"
#include "framework/Sprite.h"
#include "playfield/HitterOfBricks.h"
#include "playfield/PlayfieldServices.h"

namespace {

class CBrickPlayfieldServices : public CPlayfieldBrickServices {
public:
    // A layer set for a test wins; otherwise the game's, which must exist.
    CBrickLayer* FindBrickLayer() override                          { return m_pLayer ? m_pLayer : CBrickLayer::FindGameBrickLayer(); }
    void StartLayingBricks(CBrickLayer* layer, CBrickLayout* layout) override { layer->StartLayingBricks(layout); }
    void UpdateLayer(CBrickLayer* layer) override                   { layer->Update(); }
    bool IsStillLaying(CBrickLayer* layer) override                 { return layer->IsStillLaying(); }
    void CancelLaying(CBrickLayer* layer) override                  { layer->Cancel(); }
    void DrawLayer(CBrickLayer* layer, CFrameInterface* surface) override { layer->Draw(surface); }

    // Only the sprite's first AI is examined. A null sprite, a sprite with no AI, or a first AI
    // that is not a CBrickBase all give null.
    CBrickBase* GetBrick(CSprite* sprite) override {
        CSpriteAI* ai = sprite ? sprite->m_pFirstAI : nullptr;
        return ai && ai->IsA(CBrickBase::SGetClassInfo()) ? static_cast<CBrickBase*>(ai) : nullptr;
    }
    bool NeedToDestroyToWin(CBrickBase* brick) override             { return brick->NeedToDestroyToWin(); }
    void HitPaddle(CBrickBase* brick, CSprite* ship) override {
        brick->HitPaddle(static_cast<CLayeredSprite*>(ship));
    }
    bool ScriptingNameIs(CBrickBase* brick, const CJString& name) override {
        return brick->GetScriptingName().CompareNoCase(name) == 0;
    }
    void AboutToStartRound(CBrickBase* brick) override              { brick->AboutToStartRound(); }
    // A bonus brick is one that IsA reports as a CBrickOptional.
    bool IsBonusBrick(CBrickBase* brick) override                   { return brick->IsA(CBrickOptional::SGetClassInfo()); }

    // Indexes past the end of the round list give null instead of reaching GetObject. For example,
    // with 5 rounds, index 5 returns null.
    CBrickLayout* GetMenuRound(uint32_t index) override {
        CRoundList& rounds = CRoundList::Instance();
        return index < rounds.GetNumItems() ? rounds.GetObject(index) : nullptr;
    }
    void GetDisplayName(CBrickLayout* round, CJString* name) override {
        *name = round ? round->GetDisplayName().GetLocalString() : CJString();
    }
    void CaptureThumbnail(CBrickLayout* round) override {
        if (round)
            round->CaptureThumbnail(false);
    }
    void GivePlayerAutomaticPowerUps(CBrickLayout* round, CSprite* ship) override {
        if (round)
            round->GivePlayerAutomaticPowerUps(static_cast<CLayeredSprite*>(ship));   // the ship is a layered sprite
    }
    bool GetHaveAllRingsHaveBeenCollected() override                { return ::GetHaveAllRingsHaveBeenCollected(); }
    bool AttachStarfishToNearestBall(const CFPoint* where) override {
        return CBallPlugInStarFish::AttachToNearestBall(where);
    }
    bool HitterShouldPass(CBrickBase* brick, const CHitterOfBricks* hitter) override {
        return brick->HitterShouldPass(hitter);
    }
    bool WasHit(CBrickBase* brick, CHitterOfBricks* hitter, const CFPoint& normal) override {
        return brick->WasHit(hitter, normal);
    }
    // The destroy record starts with the hitter and a zero second field. Any non-zero result from
    // Destroy is reported as true.
    bool Destroy(CBrickBase* brick, CHitterOfBricks* hitter) override {
        CBrickBase::CDestroyParams params = {hitter, 0};
        return brick->Destroy(&params) != 0;
    }
    bool DestroyAndExplodeNeighbors(CBrickBase* brick, float scale, float fuse) override {
        return brick->DestroyAndExplodeNeighbors(scale, fuse);
    }
    bool IsDestroyed(CBrickBase* brick) override                    { return brick->IsDestroyed(); }
    bool IsAnIndestructibleObstacle(CBrickBase* brick) override     { return brick->IsAnIndestructibleObstacle(); }
    // The refuse field starts at 0 and is left to the brick to set. The result is true exactly
    // when the brick set it, so true means the brick refused the infection.
    bool AboutToInfect(CBrickBase* brick, CBallAI* ball) override {
        CBrickBase::CInfectParams params = {ball, 0};
        brick->AboutToInfect(&params);
        return params.m_Refuse != 0;
    }
    void AddVelocity(CBrickBase* brick, const CFPoint& velocity) override { brick->AddVelocity(velocity); }
    CSprite* GetSprite(CBrickBase* brick) override                  { return brick->GetOwnerSprite(); }
    // Dissolving hangs a new CBrickPlugAcid on the brick's plug-ins. The brick is not destroyed
    // here but later, by that plug-in, once its mask has played.
    void Dissolve(CBrickBase* brick, uint32_t mask, uint32_t overlay, int32_t x, int32_t y) override {
        brick->GetPlugIns()->AddPlugIn(new CBrickPlugAcid(mask, overlay, x, y));
    }
    void ExplodeNeighbors(CSprite* centre, float rx, float ry, float fuse) override {
        CBrickBase::ExplodeNeighbors(centre, rx, ry, fuse);
    }
    bool CanBeDestroyedByShootingFrom(CBrickBase* brick, const CFPoint& from) override {
        return brick->CanBeDestroyedByShootingFrom(from);
    }
    int32_t GetTargetedByCount(CBrickBase* brick) override          { return brick->GetTargetedByCount(); }
    void AddToTargetedByCount(CBrickBase* brick, int32_t change) override { brick->AddToTargetedByCount(change); }

    const char* GetReferenceName(const CScriptReferenceToTarget& reference) override {
        return reference.GetName().GetCharPtr();
    }
    bool CheckForMatch(const CScriptReferenceToTarget& reference, CBrickBase* brick) override {
        return reference.CheckForMatch(brick);
    }
    bool FindInNameCache(const char* name, CBrickBase** brick) override { return BrickNameCache.Find(name, brick); }
    void AddToNameCache(const char* name, CBrickBase* brick) override   { BrickNameCache.Add(name, brick); }
    void ApplyMovement(CBrickBase* brick, const CFPoint& delta, bool shove, bool collide, bool* moved) override {
        brick->ApplyMovement(delta, shove, collide, moved);
    }

    CVirtualArray* GetStyleSheetList() override                     { return &CBrickStyleSheetArray::Instance(); }
    // Style 0 is never looked up: index 0 and indexes past the end both give null. For example,
    // with 4 styles, indexes 1 to 3 return their break particle kinds, while 0 and 4 return null.
    const CParticleTypesList* GetBreakParticleTypes(uint32_t index) override {
        CBrickStyleSheetArray& styles = CBrickStyleSheetArray::Instance();
        const CBrickStyleSheet* style = index && index < styles.GetNumItems() ? styles.GetObject(index) : nullptr;
        return style ? &style->GetBreakParticleTypes() : nullptr;
    }
    // This is the inverse of GetBreakParticleTypes. It looks for the style whose list has exactly
    // this address, scanning from index 1 and skipping styles that are not loaded. It returns 0
    // when nothing matches, which is the index GetBreakParticleTypes refuses.
    uint32_t FindStyleOfBreakParticleTypes(const CParticleTypesList* types) override {
        // Only a loaded style can have handed out its kinds.
        CBrickStyleSheetArray& styles = CBrickStyleSheetArray::Instance();
        for (uint32_t i = 1; i < styles.GetNumItems(); ++i)
            if (styles.ObjectIsLoaded(i) && &styles.GetObject(i)->GetBreakParticleTypes() == types)
                return i;
        return 0;
    }
    CLayeredSprite* CreateNewBrickUsingStyleSheet(uint32_t index) override {
        return CBrickStyleSheetArray::Instance().CreateNewBrickUsingStyleSheet(index);
    }

    // A null round gives a weight total of 0, a power-up of 0 and an extra-life chance of 0.
    uint32_t GetPowerUpWeightTotal(CBrickLayout* round) override    { return round ? round->GetPowerUpWeightTotal() : 0; }
    uint32_t GetPowerUp(CBrickLayout* round, uint32_t r) override   { return round ? round->GetPowerUp(r) : 0; }
    uint32_t GetAdditionalChanceOfConditionalExtraLife(CBrickLayout* round) override {
        return round ? round->GetAdditionalExtraLifeChance() : 0;
    }

    // This is null by default, so FindBrickLayer falls back to the game's layer. It is set only
    // through SetBrickLayerForPlayfield.
    CBrickLayer* m_pLayer = nullptr;
};

// This is the single instance handed to the playfield. It has static lifetime, so the installed
// pointer stays valid for the whole run.
CBrickPlayfieldServices s_Services;

}  // namespace

// Every call passes the same static instance.
void InstallBrickPlayfieldServices() {
    CPlayfieldBrickServices::Install(&s_Services);
}

// The playfield reaches the bricks from the start.
static CKickStart s_InstallBrickPlayfieldServicesAtStartUp(InstallBrickPlayfieldServices);

// Passing null returns FindBrickLayer to the game's own brick layer. The layer is not owned here
// and must outlive its use by the playfield.
void SetBrickLayerForPlayfield(CBrickLayer* layer) {
    s_Services.m_pLayer = layer;
}
