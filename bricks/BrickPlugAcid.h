#pragma once
// What an acid ball leaves on a brick it dissolves: the brick stops being
// solid and is drawn through an animated mask and overlay spreading from the
// point of contact; when the mask has played once the brick is destroyed.
// The plug-in owns the dissolve blit type the brick's sprite draws with, and
// puts the sprite's own blit type back before it goes, so a sprite that
// outlives it never draws through a freed blit type.

#include <cstdint>

#include "bricks/BrickPlugIn.h"
#include "framework/RLEOverlay.h"

class CBlitType;
class CSprite;

class CBrickPlugAcid : public CBrickPlugIn {
    DECLARE_CLASS_INFO(CBrickPlugAcid)
public:
                            CBrickPlugAcid() : CBrickPlugAcid(0, 0, 0, 0) {}
                            CBrickPlugAcid(unsigned int mask, unsigned int overlay, int x, int y);
                            ~CBrickPlugAcid() override; // the sprite's blit type back

    void                    AttachToBrick(CBrickBase* brick) override;  // not solid, not recorded, no shadow
    void                    Update(CUpdateParams* params) override;     // destroys the brick when the mask ends

    const CBlitNormalWithOverlayAndAlpha& GetDissolveBlitType() const { return m_Dissolve; }

private:
    CBlitNormalWithOverlayAndAlpha m_Dissolve;          // owned; the sprite only points at it
    CSprite*                m_pSprite = nullptr;        // the sprite drawing through it; not owned
    const CBlitType*        m_pPreviousBlitType = nullptr;
};
