#pragma once
// Fixtures of the ambient-creature tests: code-made sequences in the global
// sequence list (index 0 stays "none"), and a surface that records where each
// frame of a sequence was drawn.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/Sequence.h"
#include "images/Frame.h"
#include "tests/common/FakeSurface.h"
#include "tests/common/SpriteFixtures.h"

namespace AmbientFixtures {

// One blit: the frame's index in its sequence (-1 when not from it) and the
// hot spot it was drawn at.
struct CDrawn {
    int     frame;
    int     x, y;
};

class CRecordingSurface : public CFakeSurface {
public:
    explicit CRecordingSurface(const CSequence* sequence) : CFakeSurface(0x40, 32, 800, 600), m_pSequence(sequence) {}

    using CFakeSurface::Blit;
    int Blit(const CFrameInterface* source, CRect* s, CRect* d, const CBlitType*) override {
        int frame = -1;
        for (uint32_t i = 0; i < m_pSequence->GetTotalFrames(); ++i)
            if (m_pSequence->GetpFrame(i) == source)
                frame = int(i);
        m_Drawn.push_back({frame, d->left - s->left, d->top - s->top});
        return 1;
    }
    void LineFloat(float x1, float y1, float x2, float y2, const CColor& c, float width) override {
        char text[96];
        snprintf(text, sizeof(text), "LineFloat %.0f,%.0f-%.0f,%.0f w%.0f ", x1, y1, x2, y2, width);
        Record(text + Colour(c));
    }

    const CSequence*    m_pSequence;
    std::vector<CDrawn> m_Drawn;
};

// The global sequence list holding an empty "none" at 0 and the test's sequences after it.
class SequenceListTest : public ::testing::Test {
protected:
    void SetUp() override {
        DefaultSequenceList.DeleteAll();
        DefaultSequenceList.Add(new CSequence);
    }
    void TearDown() override { DefaultSequenceList.DeleteAll(); }

    // count disc frames at fps; answers the list index.
    uint32_t AddSequence(uint32_t count, float fps, uint32_t size = 8) {
        CSequence* sequence = SpriteFixtures::NewSequence(count, size, size);
        sequence->SetFPS(fps);
        return DefaultSequenceList.Add(sequence);
    }
};

}  // namespace AmbientFixtures
