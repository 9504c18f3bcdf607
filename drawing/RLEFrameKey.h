#pragma once
// What a run-length frame's cached layout was made from: its blocks (main,
// colour and alpha), their row tables, its size and data generation. A layout
// whose key no longer matches the frame is made again.

#include <cstdint>

class CFrameInterface;

struct CRLEFrameKey {
    const uint8_t*          blocks[3] = {};
    const uint32_t*         tables[3] = {};
    uint32_t                width = 0;
    uint32_t                height = 0;
    uint32_t                generation = 0;
    bool                    made = false;               // the fields above are set

    bool                    Matches(const CFrameInterface* frame) const;
    void                    Set(const CFrameInterface* frame);
};
