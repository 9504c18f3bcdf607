/*
 * Keeps the one installed maker in a file-static pointer; installing returns the old maker, and
 * making without a maker or sequence yields null.
 */
#include "windows/BrowsableImageFactory.h"

namespace {
CBrowsableImageFactory s_Factory = nullptr;
}

CBrowsableImageFactory SetBrowsableImageFactory(CBrowsableImageFactory factory) {
    const CBrowsableImageFactory previous = s_Factory;
    s_Factory = factory;
    return previous;
}

CJWindow* MakeBrowsableImage(const CJWindow* parent, CSequence* sequence, const CBrowsableImageLook& look) {
    return s_Factory && sequence ? s_Factory(parent, sequence, look) : nullptr;
}
