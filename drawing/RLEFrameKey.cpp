/*
 * Records and compares what a run-length frame's cached layout was built from: its three block
 * pointers, their row tables, its width and height, and its data generation.
 */
#include "drawing/RLEFrameKey.h"

#include "images/FrameInterface.h"

// False until Set has run once; after that, each of the nine recorded values must equal the
// frame's current one.
bool CRLEFrameKey::Matches(const CFrameInterface* frame) const {
    return made && blocks[0] == frame->GetBuffer() && blocks[1] == frame->GetBuffer80() &&
           blocks[2] == frame->GetBuffer60() && tables[0] == frame->GetYTable() && tables[1] == frame->GetYTable80() &&
           tables[2] == frame->GetYTable60() && width == frame->GetWidth() && height == frame->GetHeight() &&
           generation == frame->GetDataGeneration();
}

void CRLEFrameKey::Set(const CFrameInterface* frame) {
    blocks[0] = frame->GetBuffer();
    blocks[1] = frame->GetBuffer80();
    blocks[2] = frame->GetBuffer60();
    tables[0] = frame->GetYTable();
    tables[1] = frame->GetYTable80();
    tables[2] = frame->GetYTable60();
    width = frame->GetWidth();
    height = frame->GetHeight();
    generation = frame->GetDataGeneration();
    made = true;
}
