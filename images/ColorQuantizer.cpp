/*
 * Reduces a 24-bit image to a small palette. CColorHistogram counts pixels in cells of a grid made
 * from the top six bits of each byte. quantize then works on that histogram with variance-based
 * box splitting: one box shrunk around every non-empty cell starts a max-heap keyed by variance,
 * the top box is split repeatedly at the cut that leaves the least total variance, and the loop
 * stops when the requested count is reached or no box has more than one cell. Each box's weighted
 * mean cell becomes a colour.
 */
#include "images/ColorQuantizer.h"

#include <cstdlib>
#include <cstring>

#include "images/FrameInterface.h"

CColorHistogram::CColorHistogram() {
    Zero();
}

void CColorHistogram::Zero() {
    memset(m_Counts, 0, sizeof(m_Counts));
}

void CColorHistogram::Add(CFrameInterface* frame) {
    // The pixels are read as packed 3-byte triples: any other layout would be
    // read past its end.
    const uint8_t* pixel = frame->GetBuffer();
    // Only 24-bit frames with a buffer and neither of the 0x6 flag bits are counted; any other
    // frame adds nothing.
    if (!pixel || frame->GetBitDepth() != 24 || (frame->GetFlags() & 0x6))
        return;
    // Each pixel's three bytes, shifted right by 2, pick the cell: bytes 200, 100, 50 fall in cell
    // (50, 25, 12).
    const uint32_t count = frame->GetWidth() * frame->GetHeight();
    for (uint32_t n = 0; n < count; ++n, pixel += 3)
        ++m_Counts[((pixel[0] >> 2) * kSide + (pixel[1] >> 2)) * kSide + (pixel[2] >> 2)];
}

namespace {

struct box {
    uint32_t    variance;                               // the heap key
    uint32_t    weight;
    uint32_t    squares;                                // sum of (i^2 + j^2 + k^2) * count
    uint32_t    si, sj, sk;
    int32_t     i0, j0, k0;                             // inclusive corners
    int32_t     i1, j1, k1;
};

const uint32_t kWorstCost = 0xFFFFFFFF;

// The quantiser's working state, set up anew by each quantize call.
unsigned int*   hist;
// These globals are shared by every helper below rather than passed along, so one quantize call
// works at a time; quantize sets them and clears them again.
box*            boxes;
int             num_boxes;
box**           heap;                                   // used from index 1
int             heap_size;

inline uint32_t Cell(int i, int j, int k) {
    return (uint32_t(i) * CColorHistogram::kSide + uint32_t(j)) * CColorHistogram::kSide + uint32_t(k);
}

// Walks every cell of the inclusive box and returns its pixel count, the sum of squared cell
// coordinates and the per-axis coordinate sums; these let two halves be derived by subtraction.
void sum(int i0, int j0, int k0, int i1, int j1, int k1, unsigned int* weight, unsigned int* squares,
         unsigned int* si, unsigned int* sj, unsigned int* sk) {
    uint32_t w = 0, s = 0, a = 0, b = 0, c = 0;
    for (int i = i0; i <= i1; ++i)
        for (int j = j0; j <= j1; ++j)
            for (int k = k0; k <= k1; ++k) {
                const uint32_t n = hist[Cell(i, j, k)];
                if (!n)
                    continue;
                w += n;
                s += uint32_t(i * i + j * j + k * k) * n;
                a += uint32_t(i) * n;
                b += uint32_t(j) * n;
                c += uint32_t(k) * n;
            }
    *weight = w;
    *squares = s;
    *si = a;
    *sj = b;
    *sk = c;
}

// Returns squares minus the squared sums over weight, the summed squared distance to the mean.
// Cells i = 0 and i = 2 with one pixel each give 4 - 4 / 2 = 2.
unsigned int variance(unsigned int weight, unsigned int squares, unsigned int si, unsigned int sj, unsigned int sk) {
    if (!weight)
        return 0;
    const double v = double(squares) - (double(si) * si + double(sj) * sj + double(sk) * sk) / double(weight);
    // Sums that wrapped on a huge image can leave the difference out of range.
    if (!(v > 0.0))
        return 0;
    return v >= 4294967295.0 ? 0xFFFFFFFF : uint32_t(v);
}

// True when the one-cell-thick slice at p on the given axis holds any count.
bool PlaneHasCount(int axis, int p, int i0, int j0, int k0, int i1, int j1, int k1) {
    if (axis == 0)
        i0 = i1 = p;
    else if (axis == 1)
        j0 = j1 = p;
    else
        k0 = k1 = p;
    for (int i = i0; i <= i1; ++i)
        for (int j = j0; j <= j1; ++j)
            for (int k = k0; k <= k1; ++k)
                if (hist[Cell(i, j, k)])
                    return true;
    return false;
}

// The tightest box inside the given one holding all its non-empty cells. The
// box must hold at least one count.
void shrink_box(int i0, int j0, int k0, int i1, int j1, int k1, int* ni0, int* nj0, int* nk0, int* ni1, int* nj1,
                int* nk1) {
    int lo[3] = {i0, j0, k0};
    int hi[3] = {i1, j1, k1};
    for (int axis = 0; axis < 3; ++axis) {
        int p = lo[axis];
        // Each side moves inward past empty planes but stops at the opposite bound, so a box
        // holding one count collapses onto that cell.
        while (p < hi[axis] && !PlaneHasCount(axis, p, i0, j0, k0, i1, j1, k1))
            ++p;
        lo[axis] = p;
    }
    for (int axis = 0; axis < 3; ++axis) {
        int p = hi[axis];
        while (p > lo[axis] && !PlaneHasCount(axis, p, i0, j0, k0, i1, j1, k1))
            --p;
        hi[axis] = p;
    }
    *ni0 = lo[0];
    *nj0 = lo[1];
    *nk0 = lo[2];
    *ni1 = hi[0];
    *nj1 = hi[1];
    *nk1 = hi[2];
}

inline bool IsSplittable(const box* b) {
    return b->i0 != b->i1 || b->j0 != b->j1 || b->k0 != b->k1;
}

void insert_heap(box* b) {
    // Sifts the new box up from the end past smaller variances, keeping the largest at index 1.
    int pos = ++heap_size;
    while (pos > 1 && heap[pos / 2]->variance < b->variance) {
        heap[pos] = heap[pos / 2];
        pos /= 2;
    }
    heap[pos] = b;
}

// Sifts the box at index 1 down to its place, swapping with the larger child each step.
void down_heap() {
    box* moving = heap[1];
    int pos = 1;
    for (;;) {
        int child = pos * 2;
        if (child > heap_size)
            break;
        if (child + 1 <= heap_size && heap[child + 1]->variance > heap[child]->variance)
            ++child;
        if (!(heap[child]->variance > moving->variance))
            break;
        heap[pos] = heap[child];
        pos = child;
    }
    heap[pos] = moving;
}

box* worst_box() {
    return heap_size > 0 ? heap[1] : nullptr;
}

int initialize(int colours) {
    // At most colours boxes are ever made, and the heap is used from index 1, hence one extra
    // slot.
    heap = static_cast<box**>(malloc(sizeof(box*) * size_t(colours + 1)));
    boxes = static_cast<box*>(malloc(sizeof(box) * size_t(colours)));
    if (!heap || !boxes)
        return 1;
    num_boxes = 0;
    heap_size = 0;
    box* first = &boxes[0];
    const int top = int(CColorHistogram::kSide) - 1;
    sum(0, 0, 0, top, top, top, &first->weight, &first->squares, &first->si, &first->sj, &first->sk);
    // An image without pixels has no colours to give.
    if (!first->weight)
        return 0;
    shrink_box(0, 0, 0, top, top, top, &first->i0, &first->j0, &first->k0, &first->i1, &first->j1, &first->k1);
    // The starting box's variance is only a heap key: as the only box it is always the first
    // split.
    first->variance = 1;
    num_boxes = 1;
    // An image of a single cell is one box that never enters the heap, so quantize returns one
    // colour.
    if (IsSplittable(first))
        insert_heap(first);
    return 0;
}

void split_box(box* b) {
    const int lo[3] = {b->i0, b->j0, b->k0};
    const int hi[3] = {b->i1, b->j1, b->k1};
    uint32_t bestCost[3] = {kWorstCost, kWorstCost, kWorstCost};
    int bestCut[3] = {lo[0], lo[1], lo[2]};
    for (int axis = 0; axis < 3; ++axis) {
        uint32_t lw = 0, ls = 0, li = 0, lj = 0, lk = 0;
        uint32_t hw = b->weight, hs = b->squares, hi_ = b->si, hj = b->sj, hk = b->sk;
        // The cut after plane p moves that plane's sums from the high side to the low side, so
        // each candidate costs one plane sum, not two box sums.
        for (int p = lo[axis]; p < hi[axis]; ++p) {
            int s0[3] = {lo[0], lo[1], lo[2]};
            int s1[3] = {hi[0], hi[1], hi[2]};
            s0[axis] = s1[axis] = p;
            uint32_t w, s, si, sj, sk;
            sum(s0[0], s0[1], s0[2], s1[0], s1[1], s1[2], &w, &s, &si, &sj, &sk);
            lw += w; ls += s; li += si; lj += sj; lk += sk;
            hw -= w; hs -= s; hi_ -= si; hj -= sj; hk -= sk;
            const uint32_t cost = variance(lw, ls, li, lj, lk) + variance(hw, hs, hi_, hj, hk);
            if (cost < bestCost[axis]) {
                bestCost[axis] = cost;
                bestCut[axis] = p;
            }
        }
    }
    // Strict comparisons pick the lowest-cost axis, keeping the lower axis on a tie; within an
    // axis the first cut with the lowest cost was kept.
    int axis = 0;
    if (bestCost[1] < bestCost[0])
        axis = 1;
    if (bestCost[2] < bestCost[axis])
        axis = 2;

    int a1[3] = {hi[0], hi[1], hi[2]};
    int b0[3] = {lo[0], lo[1], lo[2]};
    a1[axis] = bestCut[axis];
    b0[axis] = bestCut[axis] + 1;

    const box whole = *b;
    // quantize splits only while num_boxes < colours, so this slot lies inside the boxes array.
    box* high = &boxes[num_boxes++];
    // After shrinking, a box has counts on its first and last planes of every axis, and every cut
    // keeps one of each on either side, so both halves hold a count as shrink_box requires.
    shrink_box(lo[0], lo[1], lo[2], a1[0], a1[1], a1[2], &b->i0, &b->j0, &b->k0, &b->i1, &b->j1, &b->k1);
    shrink_box(b0[0], b0[1], b0[2], hi[0], hi[1], hi[2], &high->i0, &high->j0, &high->k0, &high->i1, &high->j1,
               &high->k1);
    sum(b->i0, b->j0, b->k0, b->i1, b->j1, b->k1, &b->weight, &b->squares, &b->si, &b->sj, &b->sk);
    b->variance = variance(b->weight, b->squares, b->si, b->sj, b->sk);
    // The high half's sums are the whole box's minus the low half's, saving a second walk over its
    // cells.
    high->weight = whole.weight - b->weight;
    high->squares = whole.squares - b->squares;
    high->si = whole.si - b->si;
    high->sj = whole.sj - b->sj;
    high->sk = whole.sk - b->sk;
    high->variance = variance(high->weight, high->squares, high->si, high->sj, high->sk);

    // b is the heap's top.
    const bool lowSplits = IsSplittable(b);
    const bool highSplits = IsSplittable(high);
    // The split box is still at index 1: a splittable half stays there and sinks, or the high half
    // takes its place; when neither half can split, the last heap entry fills the top.
    if (lowSplits && highSplits) {
        down_heap();
        insert_heap(high);
    } else if (lowSplits) {
        down_heap();
    } else if (highSplits) {
        heap[1] = high;
        down_heap();
    } else {
        heap[1] = heap[heap_size];
        --heap_size;
        if (heap_size > 0)
            down_heap();
    }
}

// Each box's mean cell, scaled back to 0..252 and rounded half up.
void make_color_map(unsigned char* colorMap) {
    for (int n = 0; n < num_boxes; ++n) {
        const box& b = boxes[n];
        const uint32_t w = b.weight;
        unsigned char* entry = colorMap + n * 3;
        // Box weight 2 with si 2 gives (8 + 1) / 2 = 4, the mean cell 1 scaled by 4.
        entry[0] = uint8_t(w ? (b.si * 4 + w / 2) / w : 0);
        entry[1] = uint8_t(w ? (b.sj * 4 + w / 2) / w : 0);
        entry[2] = uint8_t(w ? (b.sk * 4 + w / 2) / w : 0);
    }
}

} // namespace

// The histogram must be indexed like CColorHistogram's counts and colorMap must hold 3 * colours
// bytes. Returns 1 with count 0 when allocation fails, otherwise 0 with count set to the colours
// written; an empty histogram or colours below 1 gives count 0.
int quantize(unsigned int* histogram, int colours, unsigned char* colorMap, int* count) {
    *count = 0;
    if (colours < 1)
        return 0;
    hist = histogram;
    boxes = nullptr;
    heap = nullptr;
    num_boxes = 0;
    heap_size = 0;
    const int result = initialize(colours);
    if (result == 0) {
        // Stops early when the heap is empty, meaning every box is a single cell.
        while (num_boxes < colours) {
            box* worst = worst_box();
            if (!worst)
                break;
            split_box(worst);
        }
        make_color_map(colorMap);
        *count = num_boxes;
    }
    free(boxes);
    free(heap);
    boxes = nullptr;
    heap = nullptr;
    hist = nullptr;
    return result;
}
