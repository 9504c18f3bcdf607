#pragma once
// A 24-bit run-length frame with 8-bit alpha laid out again for drawing onto
// 32-bit pixels (at any opacity): made the first time such a draw asks for it and
// kept with the frame as the dynamic property "RLE 32 Form Frame Property" (never
// written to files). Drawing the stream itself costs a call, a loop end and a
// mispredicted guess per run; the form joins each row's runs into whole groups of
// eight 32-bit pixels (StripFunctions.h, CRLE32Form), so the draw is three loops
// over the whole frame.

#include <cstdint>

#include "drawing/RLEFrameKey.h"
#include "objects/Object.h"

class CFrameInterface;
class CPObjectProperty;
struct CRLE32Form;

class CRLE32FormFrameProperty : public CObject {
    DECLARE_CLASS_INFO(CRLE32FormFrameProperty)
public:
                            CRLE32FormFrameProperty();
                            ~CRLE32FormFrameProperty() override;

    // The frame's form, made on first use and again whenever the frame's blocks,
    // tables, size or data generation changed since; null for a frame it does
    // not serve (not 24-bit 8-bit-alpha run-length, narrower than eight pixels,
    // or out of memory), which the caller draws from the stream.
    // rowBytes: the destination's row length; the form's group offsets are made
    // for it when they were made for another (or left out where they would not
    // fit 32 bits).
    static const CRLE32Form* GetForm(const CFrameInterface* frame, uint32_t rowBytes);
    static CPObjectProperty* GetProperty();

private:
    bool                    Build(const CFrameInterface* frame);
    void                    Release();
    void                    SetOffsets(uint32_t rowBytes);

    CRLEFrameKey            m_Key;                      // what the form was made from
    CRLE32Form*             m_pForm;                    // null: none
    uint32_t*               m_pStore;                   // every list's pixels, places and row starts
    int32_t*                m_pOffsets;                 // every list's group offsets, for m_OffsetRowBytes
    uint32_t                m_OffsetRowBytes;           // 0: none made
};
