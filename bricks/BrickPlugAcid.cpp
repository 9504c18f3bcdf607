#include "bricks/BrickPlugAcid.h"

#include "bricks/BrickBase.h"
#include "framework/Sequence.h"
#include "framework/Sprite.h"

DEFINE_CLASS_INFO(CBrickPlugAcid, CBrickPlugIn, 0.0f, true)
void CBrickPlugAcid::AddProperties() {}

CBrickPlugAcid::CBrickPlugAcid(unsigned int mask, unsigned int overlay, int x, int y)
    : m_Dissolve(mask, overlay, x, y) {
    InitProperties();
}

CBrickPlugAcid::~CBrickPlugAcid() {
    // The sprite may live on (dead, until its list's next pass, or under a
    // new AI): it must not keep pointing at the blit type that goes with us.
    if (m_pSprite && m_pSprite->m_pBlitType == &m_Dissolve)
        m_pSprite->SetBlitType(m_pPreviousBlitType);
    FreeProperties();
}

void CBrickPlugAcid::AttachToBrick(CBrickBase* brick) {
    CBrickPlugIn::AttachToBrick(brick);
    CSprite* sprite = brick ? brick->GetOwnerSprite() : nullptr;
    if (!sprite || sprite == m_pSprite)
        return;
    m_pSprite = sprite;
    m_pPreviousBlitType = sprite->m_pBlitType;
    sprite->m_Flags &= ~kSpriteSolid;                  // the passes ignore it from now on
    sprite->m_Flags |= kSpriteNotRecorded;
    sprite->SetBlitType(&m_Dissolve);
    sprite->SetSuppressShadow(true);
}

void CBrickPlugAcid::Update(CUpdateParams* params) {
    m_Dissolve.Update(params->m_Step);
    // The blit type notices the end only when asked for the mask's frame; the
    // game asks here rather than wait for a drawing, which may never come. A
    // brick without a mask that plays has nothing to wait for.
    const uint32_t index = m_Dissolve.GetMaskSequence();
    const CSequence* mask = index && index < DefaultSequenceList.GetNumItems() ? DefaultSequenceList.GetObject(index)
                                                                              : nullptr;
    if (mask && mask->GetTotalFrames() && mask->GetFPS() > 0.0f) {
        m_Dissolve.GetCurrentFrame(CBlitNormalWithOverlayAndAlpha::kPlayOnce, mask);
        if (!m_Dissolve.IsFinished())
            return;
    }
    if (CBrickBase* brick = GetBrick()) {
        CBrickBase::CDestroyParams destroy = {nullptr, 1};
        brick->Destroy(&destroy);
    }
}
