#pragma once
// A run-length frame drawn with an animated overlay laid over it and an
// animated mask cutting its alpha: the picture is composed in work frames of
// the overlap's size and then blended onto the destination. Also the three
// blit types that live only inside one such blit, and the blit type that
// carries the overlay's sequences, offset and animation clock.

#include <cstdint>

#include "drawing/BlitType.h"

class CSequence;

// Colours without blending, or, onto an 8-bit frame, the source's alpha.
class CBlitNormalNoBlend : public CBlitType {
public:
                    CBlitNormalNoBlend();               // fills its strip tables, registers 16 RLE-A to 8 and 16
                    ~CBlitNormalNoBlend() override {}
};

// 8-bit onto 8-bit: each destination byte becomes the smaller of itself and the source's.
class CBlitNormalMinAlpha : public CBlitType {
public:
                    CBlitNormalMinAlpha();
                    ~CBlitNormalMinAlpha() override {}
};

// A plain 16-bit frame blended through the 8-bit alpha plane in its 80 layer slot.
class CBlitNormalUsingAlphaChanel : public CBlitType {
public:
                    CBlitNormalUsingAlphaChanel();
                    ~CBlitNormalUsingAlphaChanel() override {}
};

class CBlitNormalWithOverlayAndAlpha : public CBlitType {
public:
    enum PLAY_TYPE : uint32_t { kPlayOnce = 0, kLoop = 1 };

                    CBlitNormalWithOverlayAndAlpha(uint32_t maskSequence, uint32_t overlaySequence,
                                                   int32_t offsetX, int32_t offsetY);  // registers 16 RLE-A to 16
                    ~CBlitNormalWithOverlayAndAlpha() override {}

    void            Update(float seconds)               { m_Time += seconds; }
    // The frame of the sequence at the current time; a play-once sequence
    // stops on its last frame and sets the finished flag.
    uint32_t        GetCurrentFrame(PLAY_TYPE type, const CSequence* sequence) const;
    void            SetPlayType(PLAY_TYPE type)         { m_PlayType = type; }
    PLAY_TYPE       GetPlayType() const                 { return m_PlayType; }
    float           GetTime() const                     { return m_Time; }
    bool            IsFinished() const                  { return m_Finished != 0; }
    uint32_t        GetMaskSequence() const             { return m_MaskSequence; }
    uint32_t        GetOverlaySequence() const          { return m_OverlaySequence; }
    int32_t         GetOffsetX() const                  { return m_OffsetX; }
    int32_t         GetOffsetY() const                  { return m_OffsetY; }

private:
    uint32_t        m_MaskSequence;                     // indices into DefaultSequenceList
    uint32_t        m_OverlaySequence;
    int32_t         m_OffsetX;                          // from the drawn frame's hot spot
    int32_t         m_OffsetY;
    PLAY_TYPE       m_PlayType;                         // play once until set
    float           m_Time;                             // seconds
    mutable uint32_t m_Finished;                        // stays set once a play-once sequence ends
};

// The composite blit; blitType must be a CBlitNormalWithOverlayAndAlpha.
void                DrawRLEWithOverlayAndAlpha(const CFrameInterface* source, const CRect* sourceRect,
                                               CFrameInterface* destination, const CRect* destinationRect,
                                               const CBlitType* blitType);

// The registered form (16-bit onto 16-bit); the composite draws through its own blit types.
template <class S, class D, class Strip>
class CRLEAlphaAndOverlayToUncompressed {
public:
    static void     Blit(const CFrameInterface* source, const CRect* sourceRect, CFrameInterface* destination,
                         const CRect* destinationRect, const CBlitType* blitType) {
        DrawRLEWithOverlayAndAlpha(source, sourceRect, destination, destinationRect, blitType);
    }
};
