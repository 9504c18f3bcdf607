#pragma once
// Sprite fixtures shared by the framework and playfield suites: code-made
// sequences of patterned disc frames (plain, or run-length as the game builds
// them for a 16-bit screen), a sync sink that keeps what it is given, and a
// demo stream host over a stream of the test's own.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/DemoStreamHost.h"
#include "framework/Sequence.h"
#include "framework/SyncCheck.h"
#include "images/Color.h"
#include "images/Frame.h"
#include "images/FrameFilter.h"
#include "objects/NetworkMessageStream.h"
#include "tests/common/FrameFixtures.h"

namespace SpriteFixtures {

// One pixel of a frame at its depth; set pixels are never 0 (32 bits: alpha 255).
inline void PutPixel(CFrame* frame, uint32_t x, uint32_t y, uint32_t value) {
    uint8_t* p = frame->GetBuffer() + (size_t(frame->GetYTable()[y]) + x) * frame->GetBytesPerPixel();
    switch (frame->GetBitDepth()) {
    case 8:  p[0] = uint8_t(value | 1); break;
    case 16: *reinterpret_cast<uint16_t*>(p) = uint16_t(value | 1); break;
    case 24: p[0] = uint8_t(value | 1); p[1] = uint8_t(value >> 8); p[2] = uint8_t(value >> 16); break;
    default: p[0] = uint8_t(value | 1); p[1] = uint8_t(value >> 8); p[2] = uint8_t(value >> 16); p[3] = 255; break;
    }
}

// A w x h frame whose pixels inside the ellipse touching its edges are set,
// the rest 0, with its hot spot at the centre (w / 2, h / 2).
inline CFrame* NewDiscFrame(uint32_t w, uint32_t h, uint32_t depth, uint32_t seed) {
    CFrame* frame = new CFrame;
    frame->Initialize(w, h, depth);
    frame->SetUpperLeftOffset(-int(w / 2), -int(h / 2));
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            const float dx = (float(x) + 0.5f) / float(w) - 0.5f;
            const float dy = (float(y) + 0.5f) / float(h) - 0.5f;
            if (dx * dx + dy * dy <= 0.25f)
                PutPixel(frame, x, y, seed * 0x9E3779u + x * 0x10203u + y * 0x30201u);
        }
    return frame;
}

// A w x h frame with every pixel set, hot spot at the upper-left corner.
inline CFrame* NewSolidFrame(uint32_t w, uint32_t h, uint32_t depth, uint32_t seed) {
    CFrame* frame = new CFrame;
    frame->Initialize(w, h, depth);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            PutPixel(frame, x, y, seed * 0x9E3779u + x * 0x10203u + y * 0x30201u);
    return frame;
}

// A sequence of count disc frames; frame i is (w + 2i) x (h + 2i), so frames differ.
inline CSequence* NewSequence(uint32_t count, uint32_t w, uint32_t h, uint32_t depth = 32, uint32_t seed = 1) {
    CSequence* sequence = new CSequence;
    for (uint32_t i = 0; i < count; ++i)
        sequence->AddFrame(NewDiscFrame(w + 2 * i, h + 2 * i, depth, seed + i));
    return sequence;
}

// The same, run-length encoded as the game builds sprites for a 16-bit screen.
inline CSequence* NewRunLengthSequence(uint32_t count, uint32_t w, uint32_t h, uint32_t seed = 1) {
    DefaultDepth depth(16);
    CSequence* sequence = new CSequence;
    for (uint32_t i = 0; i < count; ++i) {
        CFrame* frame = NewDiscFrame(w + 2 * i, h + 2 * i, 32, seed + i);
        CFrameFilter chain;
        chain.Add(CFrameFilter::kChangeBitDepth);
        chain.Add(CFrameFilter::kRLE);
        chain.Filter(frame);
        sequence->AddFrame(frame);
    }
    return sequence;
}

// Keeps every checked value, as text of its kind, in order.
class CKeptSyncValues : public CSyncCheckSink {
public:
    CKeptSyncValues() : m_pPrevious(CSyncCheckSink::Install(this)) {}
    ~CKeptSyncValues() override { CSyncCheckSink::Install(m_pPrevious); }

    void CheckSync(float value) override    { m_Kinds.push_back('f'); m_Floats.push_back(value); }
    void CheckSync(uint32_t value) override { m_Kinds.push_back('u'); m_Floats.push_back(float(value)); }
    void CheckSync(int32_t value) override  { m_Kinds.push_back('i'); m_Floats.push_back(float(value)); }

    std::string         m_Kinds;
    std::vector<float>  m_Floats;

private:
    CSyncCheckSink*     m_pPrevious;
};

// A demo host of the test's own: recording into its stream while m_Recording
// is set, replaying onto m_pSurface.
class CTestDemoHost : public CDemoStreamHost {
public:
    CTestDemoHost() : m_pPrevious(CDemoStreamHost::Install(this)) { m_Stream.RegisterAllBlockReaders(0); }
    ~CTestDemoHost() override { CDemoStreamHost::Install(m_pPrevious); }

    CNetworkMessageStream* GetRecordingStream() override { return m_Recording ? &m_Stream : nullptr; }
    CFrameInterface*       GetPlaybackSurface() override { return m_pSurface; }

    // Reads every block written since the last reset; the number read.
    uint32_t ReplayAll() {
        uint32_t blocks = 0;
        while (m_Stream.BlockReady()) {
            m_Stream.ReadNextBlock();
            ++blocks;
        }
        return blocks;
    }

    CNetworkMessageStream   m_Stream;
    bool                    m_Recording = false;
    CFrameInterface*        m_pSurface = nullptr;

private:
    CDemoStreamHost*        m_pPrevious;
};

} // namespace SpriteFixtures
