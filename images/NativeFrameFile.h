#pragma once
// The native frame file: a frame exactly as it lies in memory. A 36-byte
// header, then each non-empty block (plain pixels, or the run-length main
// stream and its layers) followed by height u32 entries of its scan-line
// table. Every multi-byte value is little-endian. CFrame::Save and
// CFrame::Load read and write it.

#include <cstdint>

class CFrame;

enum : uint32_t {
    kFrameFileVersion       = '5',
    kFrameFileHeaderSize    = 36,
    kFrameFileMaxBlock      = 16000000                  // no block may be longer
};

struct FRAME_INFO_STUCT {
    uint8_t         m_Version;                          // kFrameFileVersion
    uint8_t         m_BitDepth;                         // 8, 16, 24, 32; 0 without a depth
    int16_t         m_HotSpotX;                         // minus the upper-left offset
    int16_t         m_HotSpotY;
    uint16_t        m_Width;
    uint16_t        m_Height;
    uint8_t         m_Reserved[2];                      // written as 0, ignored when read
    uint32_t        m_Flags;                            // the frame's flags, without the borrowed bit
    uint32_t        m_Lengths[5];                       // main, 20, 40, 60, 80; 0 for an absent block
};

// The header of a frame; the reserved bytes are left as they were.
void                InitFrameInfo(const CFrame* frame, FRAME_INFO_STUCT* info);
void                WriteFrameInfo(const FRAME_INFO_STUCT* info, uint8_t out[kFrameFileHeaderSize]);
void                ReadFrameInfo(const uint8_t in[kFrameFileHeaderSize], FRAME_INFO_STUCT* info);
