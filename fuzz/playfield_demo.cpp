// A demo file from outside: the bytes played back frame by frame onto a small
// surface through the demo recorder, as "Demo.Demo" is. A demo that cannot be
// read stops its playback quietly; nothing here may crash, read past the data
// or leave the recorder playing.

#include <cstdint>

#include "foundation/Platform.h"
#include "fuzz/FuzzDemo.h"
#include "fuzz/FuzzMemoryFile.h"
#include "fuzz/FuzzRefusal.h"
#include "images/Frame.h"
#include "objects/NetworkMessageStream.h"
#include "playfield/DemoRecorder.h"
#include "playfield/EffectSpriteAI.h"
#include "playfield/Playfield.h"

namespace {

const uint32_t kMaxFrames = 2048;

// Reachable from here while the demo plays, so a refusal abandons nothing.
CPlayfield*             g_pPlayfield = nullptr;
CFrame*                 g_pSurface = nullptr;
BrixFuzz::CExactFile*   g_pFile = nullptr;

void PlayDemo() {
    CDemoRecorder* recorder = CDemoRecorder::Instance();
    recorder->StartPlayback(g_pSurface, &g_pFile->m_File);
    for (uint32_t i = 0; i < kMaxFrames && recorder->IsPlayingBack(); ++i)
        recorder->MarkBeginingOfFrame();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    BrixFuzzDemo::AddDemoItems();
    g_pPlayfield = new CPlayfield;
    g_pSurface = new CFrame;
    g_pSurface->Initialize(BrixFuzzDemo::kSurfaceSize, BrixFuzzDemo::kSurfaceSize, 32);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0xFFFFFu)
        return 0;
    g_pFile = new BrixFuzz::CExactFile(data, size);
    BRIX_FUZZ_GUARDED(PlayDemo());
    CDemoRecorder* recorder = CDemoRecorder::Instance();
    if (recorder->IsPlayingBack())
        recorder->StopPlayback();               // a long demo is cut at the frame limit
    recorder->GetStream()->Reset();
    delete g_pFile;
    g_pFile = nullptr;
    g_pPlayfield->DestryAllSprites();
    CEffectSpriteAI::s_SpriteCount = 0;
    return 0;
}
