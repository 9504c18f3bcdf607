/*
 * Animates and draws stacked sprite layers, each holding a shared sequence, a normalised frame
 * position, flags and a pixel offset. Frame positions run from 0 to 1 and SetCurFrame turns them
 * into frame indices, so the advance helpers and sequence swaps work in fractions of an animation.
 * Drawing walks the layers bottom first at the sprite's integer position and also writes each
 * drawn layer to the demo recording stream, with the editor's mark hooks drawn before and after.
 * Sounds go through the global sound list, and a recorded sound block replays through
 * PlaySoundFromStream.
 */
#include "framework/LayeredSprite.h"

#include "drawing/BlitTypes.h"
#include "foundation/LevelEditorHook.h"
#include "foundation/Rand.h"
#include "framework/DemoStreamHost.h"
#include "framework/Sequence.h"
#include "framework/SpriteAI.h"
#include "images/Frame.h"
#include "objects/NetworkMessageStream.h"
#include "sound/SoundList.h"

// Nonzero makes SetCurFrameToRandom pick frame 0 without drawing from NetRand.
int32_t CSpriteLayer::s_RandomFrameSelectionDisabled = 0;

namespace {

// Registers the reader that recorded sound blocks are read back with, so a replay calls
// PlaySoundFromStream.
CBlockReaderFunction PlaySoundFromStreamBlockReader("!PlaySoundFromStream", 3, &PlaySoundFromStream);

CSpriteEditorMarkHook s_UnderlayHook = nullptr;
CSpriteEditorMarkHook s_OverlayHook = nullptr;

} // namespace

void SetLevelEditorSpriteMarkHooks(CSpriteEditorMarkHook underlay, CSpriteEditorMarkHook overlay) {
    s_UnderlayHook = underlay;
    s_OverlayHook = overlay;
}

void GetLevelEditorSpriteMarkHooks(CSpriteEditorMarkHook* underlay, CSpriteEditorMarkHook* overlay) {
    *underlay = s_UnderlayHook;
    *overlay = s_OverlayHook;
}

// ---- Layers ------------------------------------------------------------------------

CSpriteLayer::CSpriteLayer(CSequence* sequence)
    : m_pSequence(sequence), m_FrameIndex(0), m_FramePosition(0.0f), m_Flags(kLayerDefaultFlags),
      m_FloatOffset(0.0f, 0.0f), m_Offset(0, 0) {}

void CSpriteLayer::SetSequence(CSequence* sequence) {
    m_pSequence = sequence;
    // A position of -1 comes from SetCurFrameInt; it restarts at the first frame instead of being
    // used as a fraction.
    if (m_FramePosition == -1.0f)
        m_FramePosition = 0.0f;
    SetCurFrame(m_FramePosition);
}

void CSpriteLayer::SetCurFrame(float position) {
    m_FramePosition = position;
    const uint32_t frames = m_pSequence ? m_pSequence->GetTotalFrames() : 0;
    // 1 or more selects the last frame. Below that the index is truncated: 8 frames at 0.5 give
    // index 4, at 0.99 index 7, and 0 frames give 0.
    if (position >= 1.0f)
        m_FrameIndex = frames ? frames - 1 : 0;
    else
        m_FrameIndex = uint32_t(int32_t(float(frames) * position));
}

void CSpriteLayer::SetCurFrameInt(uint32_t index) {
    m_FrameIndex = index;
    // -1 marks the index as set directly, so SetSequence restarts at frame 0 instead of carrying a
    // fraction over.
    m_FramePosition = -1.0f;
}

// The shared game generator keeps recorded games reproducible.
void CSpriteLayer::SetCurFrameToRandom() {
    SetCurFrame(s_RandomFrameSelectionDisabled ? 0.0f : NetRand.Rand(0.0f, 1.0f));
}

CFrame* CSpriteLayer::GetCurFrame() const {
    return m_pSequence ? m_pSequence->GetpFrame(m_FrameIndex) : nullptr;
}

uint32_t CSpriteLayer::GetSequenceIndex() const {
    return m_pSequence ? uint32_t(DefaultSequenceList.GetObjectIndexU(m_pSequence)) : 0xFFFFFFFFu;
}

float CSpriteLayer::GetDefaultFrameAdvance() const {
    const uint32_t frames = m_pSequence ? m_pSequence->GetTotalFrames() : 0;
    // The step per call: 8 frames at 15 fps give 15 / 480 = 0.03125, so each frame is shown for 4
    // calls.
    return frames ? m_pSequence->GetFPS() / (float(frames) * 60.0f) : 0.0f;
}

bool CSpriteLayer::AdvanceFrame(float delta) {
    const float position = m_FramePosition + delta;
    if (position < 1.0f) {
        SetCurFrame(position);
        return false;
    }
    // At or past the end, the layer clamps to the last frame and keeps returning true on later
    // calls.
    SetCurFrame(1.0f);
    return true;
}

void CSpriteLayer::AdvanceFrameLooped(float delta) {
    float position = m_FramePosition + delta;
    // Exactly 1.0 is kept and shows the last frame; 0.9 + 0.3 = 1.2 wraps to 0.2.
    while (position > 1.0f)
        position -= 1.0f;
    SetCurFrame(position);
}

// ---- Layered sprite ----------------------------------------------------------------

CLayeredSprite::CLayeredSprite() : m_LastPosition(-9999.0f, -9999.0f) {}

CLayeredSprite::~CLayeredSprite() {
    // The layers are owned and deleted here.
    m_Layers.DestroyAll();
}

CSpriteLayer* CLayeredSprite::AddLayer(CSequence* sequence) {
    CSpriteLayer* layer = new CSpriteLayer(sequence);
    m_Layers.Add(layer);
    return layer;
}

CFrame* CLayeredSprite::GetCurFrame() const {
    return m_Layers.GetCount() ? m_Layers[0]->GetCurFrame() : nullptr;
}

CFrame* CLayeredSprite::GetCurFrame(uint32_t layer) const {
    return layer < m_Layers.GetCount() ? m_Layers[layer]->GetCurFrame() : nullptr;
}

const CPoint& CLayeredSprite::GetLayerPosOffset(uint32_t layer) const {
    // No range check: layer must be below GetNumLayers.
    return m_Layers[layer]->m_Offset;
}

bool CLayeredSprite::CheckFlag(uint32_t layer, uint32_t flags) const {
    // True only when every requested bit is set: asking for kLayerDefaultFlags fails on a drawn
    // layer that is not collidable.
    return (m_Layers[layer]->m_Flags & flags) == flags;
}

void CLayeredSprite::GetBoundingRect(CRect* out) const {
    out->SetRect(0, 0, 0, 0);
    // Frames' own clipping rectangles are merged without the layer offsets or the sprite position
    // added; hidden or frameless layers are skipped.
    for (const CSpriteLayer* layer : m_Layers) {
        const CFrame* frame = (layer->m_Flags & kLayerDrawn) ? layer->GetCurFrame() : nullptr;
        if (!frame)
            continue;
        CRect bounds;
        frame->GetClippingRect(&bounds);
        out->GrowToIncludeSupportEmpty(&bounds);
    }
}

void CLayeredSprite::Update() {
    // Copied before CSprite::Update, so it holds where the sprite stood before this update.
    m_LastPosition = m_Position;
    CSprite::Update();
}

void CLayeredSprite::Draw(CFrameInterface* surface) {
    // Sprites marked kSpriteNotRecorded write nothing to the stream; invisible ones return before
    // anything is written.
    CNetworkMessageStream* stream = (m_Flags & kSpriteNotRecorded) ? nullptr : GetDemoRecordingStream();
    if (!(m_Flags & kSpriteVisible))
        return;
    const bool editor = LevelEditorIsActive();
    if (editor && s_UnderlayHook)
        s_UnderlayHook(surface, this);
    const uint32_t layers = m_Layers.GetCount();
    for (uint32_t i = 0; i < layers; ++i) {
        const CSpriteLayer* layer = m_Layers[i];
        if (!(layer->m_Flags & kLayerDrawn))
            continue;
        if (const CFrame* frame = layer->GetCurFrame())
            surface->Blit(frame, m_IntPosition.x + layer->m_Offset.x, m_IntPosition.y + layer->m_Offset.y,
                          m_pBlitType);
        // Recorded also without a frame, so a replay sees every drawn layer.
        if (stream)
            DrawToStream(stream, layer);
    }
    // The sprite's AI chain draws over the layers and under the editor's overlay mark.
    if (m_pFirstAI)
        m_pFirstAI->Draw(this, surface);
    if (editor && s_OverlayHook)
        s_OverlayHook(surface, this);
}

void CLayeredSprite::DrawShadow(CFrameInterface* surface) {
    // Needs kSpriteVisible set and kSpriteNoShadow clear.
    if ((m_Flags & (kSpriteVisible | kSpriteNoShadow)) != kSpriteVisible)
        return;
    const uint32_t layers = m_Layers.GetCount();
    for (uint32_t i = 0; i < layers; ++i) {
        const CSpriteLayer* layer = m_Layers[i];
        const CFrame* frame = (layer->m_Flags & kLayerDrawn) ? layer->GetCurFrame() : nullptr;
        if (frame)
            surface->Blit(frame, m_IntPosition.x + layer->m_Offset.x + s_GlobalShadowOffset.x,
                          m_IntPosition.y + layer->m_Offset.y + s_GlobalShadowOffset.y, &BlitAsShadowBlit);
    }
    if (m_pFirstAI)
        m_pFirstAI->DrawShadow(this, surface);
}

void CLayeredSprite::DrawToStream(CNetworkMessageStream* stream, const CSpriteLayer* layer) const {
    CSprite::DrawToStream(stream, layer->GetSequenceIndex(), layer->m_FrameIndex, m_IntPosition.x + layer->m_Offset.x,
                          m_IntPosition.y + layer->m_Offset.y);
}

// ---- Sounds ------------------------------------------------------------------------

// Sounds are neither placed nor panned by the sprite: only the index is kept.
void CLayeredSprite::PlaySound(uint32_t index) {
    // Index 0 and anything past the list, such as 0xFFFFFFFF from a failed lookup by name, play
    // nothing and are not recorded.
    if (index == 0 || index >= SoundList.GetNumItems())
        return;
    if (CNetworkMessageStream* stream = GetDemoRecordingStream()) {
        // The block is written with guaranteed delivery before the local play, so a replay hears
        // every sound the recording played.
        stream->WriteBlockBegin(&PlaySoundFromStreamBlockReader, CNetworkMessageStream::kDeliveryGuaranteedEvent);
        stream->WriteTranslatableListIndexBits(index, &SoundList);
    }
    SoundList.Play(index);
}

void CLayeredSprite::PlaySound(const char* name) {
    PlaySound(uint32_t(SoundList.Find(name, 0xFFFFFFFFu)));
}

void PlaySoundFromStream(const CNetworkMessageStream* stream) {
    // The recorded index is translated back through the sound list before it is played.
    SoundList.Play(stream->ReadAndTranslateListIndexBits(&SoundList));
}
