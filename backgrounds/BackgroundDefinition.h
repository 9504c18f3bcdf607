#pragma once
// A background theme: everything a round shows behind, between and in front of
// its bricks (background, midground and foreground images, shadows, whether the
// scoreboard shows), its music, bricks present in every round that uses it, and
// generators of ambient creatures. A round names its theme by its index in
// CBackgroundDefinitionList.

#include <cstdint>

#include "foundation/Array.h"
#include "foundation/JString.h"
#include "foundation/List.h"
#include "foundation/Point.h"
#include "objects/Object.h"
#include "bricks/ObjectDefaults.h"

class CBrickBase;
class CFrameInterface;
class CMusicMixerData;
class CSpriteAIBackground;
struct CPlayfieldBackgroundArt;
class CCodeTableList;

// Which of the playfield's ambient lists a generator fills.
enum CBackgroundLayer : uint32_t {
    kLayerForegroundSprites = 0,                            // the front list
    kLayerBackgroundSprites = 1                             // the back list
};
extern CCodeTableList       LayerTable;

// Spawns Count clones of its Type creature into one ambient list.
class CBackgroundSpriteGenerator : public CObject {
    DECLARE_CLASS_INFO(CBackgroundSpriteGenerator)
public:
                        CBackgroundSpriteGenerator()        { InitProperties(); ResetThisLevelsProperties(this); }
                        CBackgroundSpriteGenerator(const CBackgroundSpriteGenerator& other) : CObject()
                                                            { InitProperties(); Copy(&other); }
                        ~CBackgroundSpriteGenerator() override { FreeProperties(); }
    CBackgroundSpriteGenerator& operator=(const CBackgroundSpriteGenerator& other) { Copy(&other); return *this; }

    uint32_t            GetCount() const                    { return m_Count; }
    uint32_t            GetLayer() const                    { return m_Layer; }
    CSpriteAIBackground* GetType() const                    { return m_pType; }
    void                Set(uint32_t count, uint32_t layer, CSpriteAIBackground* type);   // type owned

private:
    uint32_t            m_Count;                            // "Count"
    uint32_t            m_Layer;                            // "Layer"
    CSpriteAIBackground* m_pType;                           // "Type"; owned, may be null
};

class CBackgroundSpriteGeneratorList : public CList<CBackgroundSpriteGenerator> {};

class CBackgroundDefinition : public CObject {
    DECLARE_CLASS_INFO(CBackgroundDefinition)
public:
                        CBackgroundDefinition();            // the defaults
                        ~CBackgroundDefinition() override   { FreeProperties(); }

    static const char*  GetSourceDataFileMask()             { return "Background"; }

    void                PostReadCleanUp(CGenericTypedCObjectPointer* owner) override;  // the folder names
    // The two names style sheets find their theme by: the folder the theme's
    // file lies in (with the old folder names of four themes mapped to their
    // brick colours) and the file's own name. Only for a theme of the list.
    void                AutoSelectBrickFolderName();

    // Applies the theme to the playfield's round: the art, and unless artOnly the
    // every-level bricks and, at detail level 2, the generators' creatures.
    void                ApplyToPlayfield(bool artOnly, uint32_t detailLevel) const;
    bool                GetPlayfieldArt(CPlayfieldBackgroundArt* art) const;  // the layers resolved; the scoreboard shown
    void                EditorDraw(CFrameInterface* frame, uint32_t layer) const;

    // Whether a layer is static enough to live in the pre-composed background.
    bool                GetMidGroundSequenceCanBeDirtyRectOptimized() const;
    bool                GetForegroundSequenceCanBeDirtyRectOptimized() const   { return m_ShowScoreboard; }
    bool                GetForeground2SequenceCanBeDirtyRectOptimized() const  { return true; }

    bool                GetDrawShadows() const              { return m_DrawShadows; }
    const CPoint&       GetShadowOffset() const             { return m_ShadowOffset; }
    // Off, the playfield takes the whole screen and the ball's right wall moves from x 626 to 800.
    bool                GetShowScoreboard() const           { return m_ShowScoreboard; }
    uint32_t            GetForegroundImage2() const         { return m_ForegroundImage2; }
    uint32_t            GetForegroundImage() const          { return m_ForegroundImage; }
    uint32_t            GetMidgroundImage() const           { return m_MidgroundImage; }
    uint32_t            GetBackgroundImage() const          { return m_BackgroundImage; }
    CMusicMixerData*    GetMusicTracks() const              { return m_pMusicTracks; }
    const CJString&     GetBrickFolderName() const          { return m_BrickFolderName; }
    const CJString&     GetBackgroundFileName() const       { return m_BackgroundFileName; }
    const CBackgroundSpriteGeneratorList& GetSpriteGenerators() const { return m_SpriteGenerators; }
    uint32_t            GetNumEveryLevelBricks() const      { return m_EveryLevelBricks.GetCount(); }
    CBrickBase*         GetEveryLevelBrick(uint32_t i) const { return m_EveryLevelBricks[i]; }

private:
    CJString            m_BrickFolderName;                  // filled after reading
    CJString            m_BackgroundFileName;               // filled after reading
    bool                m_DrawShadows;                      // "Draw Shadows"
    CPoint              m_ShadowOffset;                     // "Shadow Offset"
    uint32_t            m_ForegroundImage2;                 // "Layers/Foreground Image2"
    uint32_t            m_ForegroundImage;                  // "Layers/Foreground Image"
    [[maybe_unused]] bool m_PlayfieldMarker;                // "Layers/Playfield"
    [[maybe_unused]] bool m_ForegroundSpritesMarker;        // "Layers/Foreground Sprites"
    uint32_t            m_MidgroundImage;                   // "Layers/Midground Image"
    [[maybe_unused]] bool m_BackgroundSpritesMarker;        // "Layers/Background Sprites"
    uint32_t            m_BackgroundImage;                  // "Layers/Background Image"
    bool                m_ShowScoreboard;                   // "Layers/Show Scoreboard"
    CMusicMixerData*    m_pMusicTracks;                     // "Music Tracks"; owned
    CBackgroundSpriteGeneratorList m_SpriteGenerators;      // "Sprites/Sprite Generators"
    CArrayPOD<CBrickBase*> m_EveryLevelBricks;              // "Bricks/Every Level Brick"; owned
};
