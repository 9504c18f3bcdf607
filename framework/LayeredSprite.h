#pragma once
// The sprite of the playfield's main actors: a stack of layers, each showing
// its own sequence at its own frame and offset (a ship's hull with shield,
// thrusters and guns; a brick's body with its overlay), drawn bottom first. It
// keeps its position of the previous update as the start of swept collision
// moves. The sound helpers sprites play their effects with, and the demo block
// that records a played sound, live here too.

#include <cstdint>

#include "foundation/List.h"
#include "foundation/MemoryPool.h"
#include "foundation/Point.h"
#include "framework/Sprite.h"

class CNetworkMessageStream;

// Layer flags.
enum : uint32_t {
    kLayerDrawn             = 1,
    kLayerCollidable        = 2,
    kLayerDefaultFlags      = kLayerDrawn | kLayerCollidable
};

class CSpriteLayer : public CPooledClassBase {
public:
    explicit                CSpriteLayer(CSequence* sequence);

    void                    SetSequence(CSequence* sequence);   // the same fraction of the new animation
    void                    SetCurFrame(float position);        // 0 first .. 1 last frame
    void                    SetCurFrameInt(uint32_t index);     // position -1: set directly
    void                    SetCurFrameToRandom();              // from NetRand, unless disabled
    CFrame*                 GetCurFrame() const;
    uint32_t                GetSequenceIndex() const;           // in DefaultSequenceList; 0xFFFFFFFF absent
    float                   GetDefaultFrameAdvance() const;     // one update at the sequence's own rate
    bool                    AdvanceFrame(float delta);          // true once the end is reached; stays there
    bool                    AdvanceFrame()              { return AdvanceFrame(GetDefaultFrameAdvance()); }
    void                    AdvanceFrameLooped(float delta);
    void                    AdvanceFrameLooped()        { AdvanceFrameLooped(GetDefaultFrameAdvance()); }

    static int32_t          s_RandomFrameSelectionDisabled;     // the editor's bricks all show frame 0

    CSequence*              m_pSequence;                // shared, not owned
    uint32_t                m_FrameIndex;
    float                   m_FramePosition;            // normalised; -1 after SetCurFrameInt
    uint32_t                m_Flags;                    // kLayerDrawn | kLayerCollidable at construction
    CFPoint                 m_FloatOffset;              // for callers; drawing does not use it
    CPoint                  m_Offset;                   // from the sprite's integer position
};

class CLayeredSprite : public CSprite {
public:
                            CLayeredSprite();
                            ~CLayeredSprite() override; // the layers, then the sprite

    void                    Draw(CFrameInterface* surface) override;
    void                    DrawShadow(CFrameInterface* surface) override;
    void                    Update() override;          // the last position first
    void                    GetBoundingRect(CRect* out) const override;    // union of the drawn layers
    CFPoint                 GetLastPosition() const override        { return m_LastPosition; }
    void                    SetLastPosition(const CFPoint* position) override { m_LastPosition = *position; Moved(); }
    CFrame*                 GetCurFrame() const override;           // layer 0's
    uint32_t                GetNumLayers() const override           { return m_Layers.GetCount(); }
    CFrame*                 GetCurFrame(uint32_t layer) const override;    // null past the last layer
    const CPoint&           GetLayerPosOffset(uint32_t layer) const override;
    bool                    CheckFlag(uint32_t layer, uint32_t flags) const override;
    virtual void            CopyPositionToLastPosition()            { m_LastPosition = m_Position; Moved(); }

    CSpriteLayer*           AddLayer(CSequence* sequence);
    CSpriteLayer*           AddLayer(CSequence* sequence, uint32_t)  { return AddLayer(sequence); }
    CSpriteLayer*           GetLayer(uint32_t i) const  { return m_Layers[i]; }
    void                    DrawToStream(CNetworkMessageStream* stream, const CSpriteLayer* layer) const;

    // Sound effects through the game's sound list; index 0 and 0xFFFFFFFF play nothing.
    // Sounds are not placed by the sprite, so anything may play them.
    static void             PlaySound(uint32_t index);
    static void             PlaySound(const char* name);

private:
    CList<CSpriteLayer*>    m_Layers;                   // owned; index 0 at the bottom
    CFPoint                 m_LastPosition;             // (-9999, -9999) until the first update
};

// The reader of a recorded sound block: plays the sound again.
void                        PlaySoundFromStream(const CNetworkMessageStream* stream);

// The level editor's marks under and over a layered sprite. The editors
// install them at start-up; with none installed nothing is drawn.
typedef void                (*CSpriteEditorMarkHook)(CFrameInterface* surface, CSprite* sprite);
void                        SetLevelEditorSpriteMarkHooks(CSpriteEditorMarkHook underlay, CSpriteEditorMarkHook overlay);
void                        GetLevelEditorSpriteMarkHooks(CSpriteEditorMarkHook* underlay, CSpriteEditorMarkHook* overlay);
