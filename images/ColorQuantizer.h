#pragma once
// The best palette for an image's own colours: a coarse histogram of a 24-bit
// image, split into boxes by a variance-minimising median cut until there are
// as many boxes as colours wanted; each box's mean colour is one colour.

#include <cstdint>

class CFrameInterface;

// 64 levels per channel, cell ((b0 / 4) * 64 + b1 / 4) * 64 + b2 / 4 of a pixel's
// bytes b0, b1, b2. One megabyte: make it on the heap.
class CColorHistogram {
public:
    enum : uint32_t {
        kSide  = 64,
        kCells = kSide * kSide * kSide
    };

                            CColorHistogram();          // every count 0
    void                    Zero();
    void                    Add(CFrameInterface* frame);    // plain 24-bit frames only; others add nothing
    uint32_t*               GetCounts()                 { return m_Counts; }

private:
    uint32_t                m_Counts[kCells];
};

// Writes up to colours three-byte entries (the histogram's axes in order) to
// colorMap and their number to *count. 0, or 1 when working memory is lacking.
// Not re-entrant: the working state is process-wide.
int                         quantize(unsigned int* histogram, int colours, unsigned char* colorMap, int* count);
