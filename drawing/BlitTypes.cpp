#include "drawing/BlitTypes.h"

#include "drawing/StripFunctions.h"
#include "drawing/UncompressedBlitters.h"

CBlitNormal::CBlitNormal()              { RegisterUncompressedBlitters(this); }
CBlitTrans::CBlitTrans()                { FillBlitTransStripTables(); RegisterUncompressedBlitters(this); }
CBlitBlackBias::CBlitBlackBias()        { FillBlackBiasStripTables(); RegisterUncompressedBlitters(this); }
CBlitAsShadow::CBlitAsShadow()          { FillAsShadowStripTables(); }
CBlitAmplifyLight::CBlitAmplifyLight()  { FillAmplifyLightStripTables(); RegisterUncompressedBlitters(this); }

CBlitNormal         BlitNormal;
CBlitTrans          BlitTrans;
CBlitNormalScale    BlitNormalScale;
CBlitBlackBias      BlackBiasBlit;
CBlitBlackBias      BlendTestLightBlit;
CBlitAsShadow       BlitAsShadowBlit;
CBlitAmplifyLight   BlendAmplifyLightBlit;

void RegisterBlitter0() {
    CBlitTypeList::Instance()->AddBlitType("Normal Scale", &BlitNormalScale);
}

void RegisterBlitter1() {
    CBlitTypeList::Instance()->AddBlitType("Normal", &BlitNormal);
}

void RegisterBlitter2() {
    CBlitTypeList::Instance()->AddBlitType("Blend Black Bias", &BlackBiasBlit);
    CBlitTypeList::Instance()->AddBlitType("Blend Test Light", &BlendTestLightBlit);
}

void RegisterBlitter3() {
    CBlitTypeList::Instance()->AddBlitType("Blit As Shadow", &BlitAsShadowBlit);
}

void RegisterBlitter4() {
    CBlitTypeList::Instance()->AddBlitType("Blend Amplify Light", &BlendAmplifyLightBlit);
}

void RegisterBlitter5() {
    CBlitTypeList::Instance()->AddBlitType("Transparent Mask", &BlitTrans);
}
