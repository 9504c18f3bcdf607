/*
 * Attaches a shot's behaviour to its sprite, files the sprite in the shot list with a timeout, and
 * lets each kind of shot end itself through Spend.
 */
#include "playfield/ShotAI.h"

#include "framework/Sprite.h"
#include "playfield/Playfield.h"

DEFINE_CLASS_INFO(CShotAI, CHitterOfBricks, 0.0f, true)
void CShotAI::AddProperties() {}

void CShotAI::Initialize(CSprite* sprite) {
    m_pOwnerSprite = sprite;
    sprite->AttachAI(this);
    CPlayfield* playfield = CPlayfield::Instance();
    sprite->SetTimeOut(playfield ? playfield->GetShotList() : nullptr, kTimeOutUpdates);
}

void CShotAI::Spend() {
    if (m_pOwnerSprite)
        m_pOwnerSprite->MarkDead();
}
