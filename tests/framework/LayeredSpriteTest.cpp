// Layered sprites: the normalised frame position of a layer, animation
// advance, random frames, bounds, the last position, drawing and recording
// per layer, the level editor's marks, and sounds played and recorded.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "drawing/BlitTypes.h"
#include "foundation/File.h"
#include "foundation/LevelEditorHook.h"
#include "foundation/Rand.h"
#include "framework/LayeredSprite.h"
#include "framework/Sequence.h"
#include "sound/SoundList.h"
#include "tests/common/FakeSurface.h"
#include "tests/common/SpriteFixtures.h"
#include "tests/sound/FakeSoundDevice.h"

using namespace SpriteFixtures;

namespace {

// A fake surface that records each blit as "Blit" or "Shadow" followed by its target rectangle, so
// the tests compare what was drawn as strings; each blit returns 1.
class CBlitLog : public CFakeSurface {
public:
    CBlitLog() : CFakeSurface(0x40, 16, 800, 600) {}
    int Blit(const CFrameInterface*, CRect*, CRect* d, const CBlitType* type) override {
        // Shadow blits are told apart by the address of the blit type, compared with
        // BlitAsShadowBlit.
        Record(std::string(type == &BlitAsShadowBlit ? "Shadow " : "Blit ") + Rect(*d));
        return 1;
    }
};

} // namespace

TEST(SpriteLayer, FramePositionIsNormalisedOverTheSequence) {
    std::unique_ptr<CSequence> ten(NewSequence(10, 2, 2));
    std::unique_ptr<CSequence> four(NewSequence(4, 2, 2));
    CSpriteLayer layer(ten.get());
    EXPECT_EQ(layer.m_Flags, 3u);
    // The frame index is the position times 10, dropped to a whole number and capped at 9: 0.5
    // gives 5 and 0.999 gives 9.99, so 9; 1.0 and 1.7 are capped at 9. The position itself is
    // stored without the cap.
    const struct { float position; uint32_t frame; } cases[] = {
        {0.0f, 0}, {0.5f, 5}, {0.999f, 9}, {1.0f, 9}, {1.7f, 9},
    };
    for (const auto& c : cases) {
        layer.SetCurFrame(c.position);
        EXPECT_EQ(layer.m_FrameIndex, c.frame) << c.position;
        EXPECT_EQ(layer.m_FramePosition, c.position);
    }
    layer.SetCurFrame(0.5f);
    // SetSequence keeps the position 0.5, so in the four-frame sequence the frame is index 2.
    layer.SetSequence(four.get());                      // the middle of the new one
    EXPECT_EQ(layer.m_FrameIndex, 2u);
    layer.SetCurFrameInt(3);
    // SetCurFrameInt marks the position as -1.
    EXPECT_EQ(layer.m_FramePosition, -1.0f);
    EXPECT_EQ(layer.GetCurFrame(), four->GetpFrame(3));
    // When the position is -1, a new sequence starts at its first frame and the position becomes
    // 0.
    layer.SetSequence(ten.get());                       // set directly: the new one's first frame
    EXPECT_EQ(layer.m_FrameIndex, 0u);
    EXPECT_EQ(layer.m_FramePosition, 0.0f);
}

TEST(SpriteLayer, AdvancingEndsOnTheLastFrameOrLoops) {
    std::unique_ptr<CSequence> ten(NewSequence(10, 2, 2));
    ten->SetFPS(30.0f);
    CSpriteLayer layer(ten.get());
    // 0.05 matches 30 frames per second spread over 10 frames at 60 updates a second.
    EXPECT_FLOAT_EQ(layer.GetDefaultFrameAdvance(), 0.05f);
    int updates = 0;
    // AdvanceFrame returns true on the update that reaches the end; the cap of 100 ends the loop
    // if that never happens.
    while (!layer.AdvanceFrame() && updates < 100)
        ++updates;
    EXPECT_EQ(updates + 1, 20);                         // 10 frames at 30 per second: 20 updates
    EXPECT_EQ(layer.m_FrameIndex, 9u);
    EXPECT_TRUE(layer.AdvanceFrame(0.1f));              // stays on the last frame
    EXPECT_EQ(layer.m_FrameIndex, 9u);

    layer.SetCurFrame(0.9f);
    // 0.9 + 0.25 = 1.15 wraps around to 0.15, which is frame 1 of 10.
    layer.AdvanceFrameLooped(0.25f);
    EXPECT_FLOAT_EQ(layer.m_FramePosition, 0.15f);
    EXPECT_EQ(layer.m_FrameIndex, 1u);
    layer.SetCurFrame(0.75f);
    // 0.75 + 0.25 = 1.0 does not wrap, so it shows frame 9.
    layer.AdvanceFrameLooped(0.25f);                    // exactly 1.0 shows the last frame once
    EXPECT_EQ(layer.m_FrameIndex, 9u);
}

TEST(SpriteLayer, RandomFramesComeFromTheGameGeneratorUnlessDisabled) {
    std::unique_ptr<CSequence> ten(NewSequence(10, 2, 2));
    CSpriteLayer layer(ten.get());
    NetRand.Seed(1234);
    CRand same;
    // A second generator with the same seed gives the value that SetCurFrameToRandom should draw
    // from NetRand.
    same.Seed(1234);
    layer.SetCurFrameToRandom();
    EXPECT_EQ(layer.m_FramePosition, same.Rand(0.0f, 1.0f));

    // The flag is static and shared by all layers, so the test sets it back to 0 at the end.
    CSpriteLayer::s_RandomFrameSelectionDisabled = 1;
    const uint32_t draws = NetRand.GetSync();
    layer.SetCurFrameToRandom();
    EXPECT_EQ(layer.m_FrameIndex, 0u);
    EXPECT_EQ(NetRand.GetSync(), draws);                 // nothing drawn from it
    CSpriteLayer::s_RandomFrameSelectionDisabled = 0;
}

TEST(LayeredSprite, BoundsLastPositionAndLayerQueries) {
    std::unique_ptr<CSequence> small(NewSequence(1, 4, 4));       // hot spot centred: -2..2
    std::unique_ptr<CSequence> wide(NewSequence(1, 10, 2));       // -5..5, -1..1
    CLayeredSprite sprite;
    // -9999 in both coordinates is the last position before any Update.
    EXPECT_EQ(sprite.GetLastPosition(), CFPoint(-9999.0f, -9999.0f));
    EXPECT_EQ(sprite.GetCurFrame(), nullptr);
    CRect bounds;
    sprite.GetBoundingRect(&bounds);
    // With no layers the bounds are empty.
    EXPECT_EQ(bounds, CRect(0, 0, 0, 0));

    sprite.AddLayer(small.get());
    CSpriteLayer* second = sprite.AddLayer(wide.get(), 99);
    second->m_Offset.Set(30, 40);                       // not part of the bounds
    CSpriteLayer* hidden = sprite.AddLayer(NewSequence(1, 50, 50));
    // With only the collidable flag this layer is not drawn, and its 50 x 50 frame is left out of
    // the bounds.
    hidden->m_Flags = kLayerCollidable;
    EXPECT_EQ(sprite.GetNumLayers(), 3u);
    sprite.GetBoundingRect(&bounds);
    // The union of -2..2 square and -5..5 by -1..1; the second layer's offset is not applied.
    EXPECT_EQ(bounds, CRect(-5, -2, 5, 2));
    EXPECT_EQ(sprite.GetCurFrame(), small->GetpFrame(0));
    EXPECT_EQ(sprite.GetCurFrame(1), wide->GetpFrame(0));
    EXPECT_EQ(sprite.GetCurFrame(3), nullptr);
    EXPECT_EQ(sprite.GetLayerPosOffset(1), CPoint(30, 40));
    EXPECT_TRUE(sprite.CheckFlag(2, kLayerCollidable));
    // CheckFlag is true only when every bit asked for is set.
    EXPECT_FALSE(sprite.CheckFlag(2, kLayerDrawn | kLayerCollidable));
    // The test made this sequence itself and deletes it here.
    delete hidden->m_pSequence;

    sprite.SetPosition(3.0f, 4.0f);
    sprite.m_Velocity.Set(1.0f, 1.0f);
    sprite.Update();
    // Update stores the position from before the move as the last position.
    EXPECT_EQ(sprite.GetLastPosition(), CFPoint(3.0f, 4.0f));
    sprite.CopyPositionToLastPosition();
    EXPECT_EQ(sprite.GetLastPosition(), sprite.m_Position);
}

TEST(LayeredSprite, DrawsAndRecordsEachDrawnLayerAndTheEditorsMarksAroundThem) {
    DefaultSequenceList.DeleteAll();
    DefaultSequenceList.Add(NewSequence(2, 4, 4));
    DefaultSequenceList.Add(NewSequence(1, 6, 6));
    CSequence* withHole = NewSequence(1, 4, 4);
    // Adds a null frame to this one-frame sequence, so index 1 has no frame.
    withHole->AddFrame(nullptr);                        // a frame that failed to build
    DefaultSequenceList.Add(withHole);
    CLayeredSprite sprite;
    sprite.SetPosition(100.0f, 100.0f);
    sprite.AddLayer(DefaultSequenceList.GetObject(0u))->SetCurFrameInt(1);
    sprite.AddLayer(DefaultSequenceList.GetObject(1u))->m_Offset.Set(10, 0);
    sprite.AddLayer(withHole)->SetCurFrameInt(1);       // no frame: recorded only
    // Index 5 is past this two-frame sequence.
    sprite.AddLayer(DefaultSequenceList.GetObject(0u))->SetCurFrameInt(5);     // past the end: neither
    sprite.AddLayer(DefaultSequenceList.GetObject(1u))->m_Flags = 0;           // neither drawn nor recorded

    // The hooks are lambdas with no captures so they can be used as function pointers; a static
    // string can be reached without a capture.
    static std::string s_Marks;
    s_Marks.clear();
    CSpriteEditorMarkHook underlay, overlay;
    // Saves the current hooks so they can be put back at the end.
    GetLevelEditorSpriteMarkHooks(&underlay, &overlay);
    SetLevelEditorSpriteMarkHooks([](CFrameInterface*, CSprite*) { s_Marks += "under "; },
                                  [](CFrameInterface*, CSprite*) { s_Marks += "over"; });
    // An active editor is needed for the marks to be drawn; the previous hook is kept to put back.
    const CLevelEditorActiveHook active = SetLevelEditorActiveHook([] { return true; });

    CTestDemoHost host;
    host.m_Recording = true;
    CBlitLog live;
    sprite.Draw(&live);
    sprite.DrawShadow(&live);
    // One underlay mark and one overlay mark result from the Draw and DrawShadow calls together.
    EXPECT_EQ(s_Marks, "under over");
    const std::vector<std::string> drawn = {
        "Blit 97,97,103,103", "Blit 107,97,113,103",
        "Shadow 107,107,113,113", "Shadow 117,107,123,113",
    };
    EXPECT_EQ(live.m_Calls, drawn);

    host.m_Recording = false;
    CBlitLog replay;
    host.m_pSurface = &replay;
    EXPECT_EQ(host.ReplayAll(), 3u);                    // two drawn layers and one without a frame
    const std::vector<std::string> replayed = { "Blit 97,97,103,103", "Blit 107,97,113,103" };
    // Replay gives only the plain blits; no shadows were recorded.
    EXPECT_EQ(replay.m_Calls, replayed);

    // Not recorded, invisible.
    host.m_Stream.Reset();
    host.m_Recording = true;
    sprite.m_Flags |= kSpriteNotRecorded;
    sprite.Draw(&live);
    EXPECT_FALSE(host.m_Stream.BlockReady());
    // Replacing the flags with kSpriteSolid alone makes the sprite invisible, so neither call
    // blits anything.
    sprite.m_Flags = kSpriteSolid;
    const size_t before = live.m_Calls.size();
    sprite.Draw(&live);
    sprite.DrawShadow(&live);
    EXPECT_EQ(live.m_Calls.size(), before);

    // Puts back the hooks and clears the list so later tests are not affected.
    SetLevelEditorActiveHook(active);
    SetLevelEditorSpriteMarkHooks(underlay, overlay);
    DefaultSequenceList.DeleteAll();
}

TEST(LayeredSprite, SoundsPlayThroughTheSoundListAndAreRecorded) {
    CScopedFakeSoundDevice device;
    const std::filesystem::path data = std::getenv("BRIX_DATA_DIR");
    CFile::CloseDataPath();
    // The data path is split into its parent folder and folder name, with no dat file used.
    CFile::SetDataPathFrom(data.parent_path().c_str(), "", data.filename().c_str(), CFile::kDontUseDatFile);
    ASSERT_GT(SoundList.BuildFileList("Sounds", "Sounds", ".wav", ".ogg"), 2u);
    const int bounce = SoundList.Find("Bounce.wav");
    // Index 0 plays nothing, so the sound found must have a positive index.
    ASSERT_GT(bounce, 0);
    CFakeSound* sound = static_cast<CFakeSound*>(SoundList.GetSound(uint32_t(bounce)));

    CTestDemoHost host;
    host.m_Recording = true;
    CLayeredSprite sprite;
    // None of these three calls plays a sound or writes a block.
    sprite.PlaySound(0u);                               // index 0 and unknown names: nothing at all
    sprite.PlaySound(0xFFFFFFFFu);
    sprite.PlaySound("No Such Sound.wav");
    EXPECT_FALSE(host.m_Stream.BlockReady());
    sprite.PlaySound("Bounce.wav");
    EXPECT_EQ(sound->m_Starts, 1);
    ASSERT_TRUE(host.m_Stream.BlockReady());

    // Marks the sound as stopped before replaying the recorded block.
    sound->m_Playing = false;
    host.m_Recording = false;
    EXPECT_EQ(host.ReplayAll(), 1u);
    EXPECT_EQ(sound->m_Starts, 2);                      // played again from the block
    SoundList.FreeList();
    CFile::CloseDataPath();
}
