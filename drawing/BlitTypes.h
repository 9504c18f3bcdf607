#pragma once
// The blit types the rest of the system names. Each is one global object; its
// constructor registers the blit functions it offers.

#include "drawing/BlitType.h"

class CBlitNormal : public CBlitType {
public:
                    CBlitNormal();  // registers the blit functions it offers
                    ~CBlitNormal() override {}
};

// Plain sources skip pixel value 0.
class CBlitTrans : public CBlitType {
public:
                    CBlitTrans();  // fills the strip tables it owns, registers its blitters
                    ~CBlitTrans() override {}
};

// Nearest-neighbour scaling: source and destination rectangles differ in size.
class CBlitNormalScale : public CBlitType {
public:
                    CBlitNormalScale() {}
                    ~CBlitNormalScale() override {}
    bool            DebugRequiresSameSizeSourceAndDest() const override { return false; }
};

class CBlitBlackBias : public CBlitType {
public:
                    CBlitBlackBias();  // fills the strip tables it owns, registers its blitters
                    ~CBlitBlackBias() override {}
};

class CBlitAsShadow : public CBlitType {
public:
                    CBlitAsShadow();  // fills the strip tables it owns
                    ~CBlitAsShadow() override {}
};

class CBlitAmplifyLight : public CBlitType {
public:
                    CBlitAmplifyLight();  // fills the strip tables it owns, registers its blitters
                    ~CBlitAmplifyLight() override {}
};

extern CBlitNormal          BlitNormal;
extern CBlitTrans           BlitTrans;
extern CBlitNormalScale     BlitNormalScale;
extern CBlitBlackBias       BlackBiasBlit;
extern CBlitBlackBias       BlendTestLightBlit;
extern CBlitAsShadow        BlitAsShadowBlit;
extern CBlitAmplifyLight    BlendAmplifyLightBlit;
