/*
 * Raw helpers behind the growable arrays: moving one item inside a block, sorting through the C
 * library, and the array editors' slot-button labels.
 */
#include "foundation/Array.h"

#include "foundation/JString.h"

#include <cstdlib>

namespace {

// Reverses the bytes of [first, last).
void ReverseBytes(unsigned char* first, unsigned char* last) {
    // Swaps the outer pair and steps inward, so an empty or one-byte range is left as it was.
    while (first < last) {
        --last;
        const unsigned char b = *first;
        *first++ = *last;
        *last = b;
    }
}

} // namespace

void ArrayMoveFunc(unsigned char* items, unsigned int itemSize, unsigned int to, unsigned int from) {
    if (to == from)
        return;
    if (itemSize == sizeof(uint32_t)) {
        // The file list's order table: carry the entry as one word.
        uint32_t item;
        // The item is saved first because the shift overwrites its slot: with from 1 and to 3,
        // items 2 and 3 slide down to 1 and 2, then the saved word lands at 3.
        memcpy(&item, items + size_t(from) * itemSize, itemSize);
        if (from < to)
            memmove(items + size_t(from) * itemSize, items + size_t(from + 1) * itemSize, size_t(to - from) * itemSize);
        else
            memmove(items + size_t(to + 1) * itemSize, items + size_t(to) * itemSize, size_t(from - to) * itemSize);
        memcpy(items + size_t(to) * itemSize, &item, itemSize);
        return;
    }
    // Any other size is rotated in place, so the whole item travels and no buffer is needed.
    const unsigned int low = from < to ? from : to;
    const unsigned int high = from < to ? to : from;
    unsigned char* first = items + size_t(low) * itemSize;
    unsigned char* last = items + size_t(high + 1) * itemSize;
    // Three reversals rotate the span by one item: one-byte items A B C with from 0 and to 2
    // reverse as A, then C B, then B C A, so A ends at 2.
    unsigned char* middle = from < to ? first + itemSize : last - itemSize;
    ReverseBytes(first, middle);
    ReverseBytes(middle, last);
    ReverseBytes(first, last);
}

void SortArrayItems(void* items, uint32_t count, uint32_t itemSize,
                    int (*compare)(const void*, const void*, void*), void* context) {
    qsort_r(items, count, itemSize, compare, context);
}

void SortArrayItems(void* items, uint32_t count, uint32_t itemSize,
                    int (*compare)(const void*, const void*)) {
    qsort(items, count, itemSize, compare);
}

CJString DeleteSlotButtonLabel("&Del&ete Slot");
CJString InsertSlotBeforeButtonLabel("&Ins& Slot Before");
CJString AppendNewSlotButtonLabel("<new %s slot>");
