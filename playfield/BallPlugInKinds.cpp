#include "playfield/BallPlugInKinds.h"

#include "playfield/PlayfieldServices.h"

DEFINE_CLASS_INFO(CBallPlugInFireBall, CBallPlugInType1, 0.0f, false)
void CBallPlugInFireBall::AddProperties() {}

DEFINE_CLASS_INFO(CBallPlugInRailBall, CBallPlugInType1, 0.0f, false)
void CBallPlugInRailBall::AddProperties() {}

DEFINE_CLASS_INFO(CBallPlugInAcidBall, CBallPlugInType1, 0.0f, false)
void CBallPlugInAcidBall::AddProperties() {}

DEFINE_CLASS_INFO(CBallPlugInBombBall, CBallPlugIn, 0.0f, false)
void CBallPlugInBombBall::AddProperties() {}

bool CBallPlugInRailBall::GetShouldPassThrough(CShouldPassThroughParams* params) {
    CPlayfieldBrickServices* bricks = CPlayfieldBrickServices::Get();
    CBrickBase* brick = bricks->GetBrick(const_cast<CSprite*>(params->m_pOther));
    return brick && !bricks->IsAnIndestructibleObstacle(brick);
}

void CBallPlugInAcidBall::AcidDestoyedBrick(CBrickBase*) {}
