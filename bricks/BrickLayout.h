#pragma once
// One round: its name and notes, its background theme, the bricks it starts
// with (complete brick objects with their plug-in trees, owned), its power-up
// rules and a small thumbnail. A round never plays its own bricks: each start
// spawns clones of them into the playfield; the level editor edits them in place.
// Sources: BrickLayout.cpp (properties, spawning, themes, power-up weights,
// read fixes, names, CRC); BrickLayout_Thumbnail.cpp (the thumbnail).

#include <cstdint>

#include "foundation/Array.h"
#include "foundation/JString.h"
#include "foundation/LocalizedText.h"
#include "foundation/Point.h"
#include "objects/Object.h"

class CBrickBase;
class CFrame;
class CFrameInterface;
class CLayeredSprite;
class CNetworkMessageStream;

class CBrickLayout : public CObject {
    DECLARE_CLASS_INFO(CBrickLayout)
public:
    static constexpr uint32_t kThumbnailWidth  = 105;
    static constexpr uint32_t kThumbnailHeight = 80;

                        CBrickLayout();
                        ~CBrickLayout() override;           // the bricks, the thumbnail and its data

    static const char*  GetSourceDataFileMask()             { return "Brixelon"; }

    void                PostReadCleanUp(CGenericTypedCObjectPointer* owner) override;   // the fixes below
    void                ResetToDefault() override;          // and the power-up weights

    // Spawning
    void                SpawnAllBricks(bool hideNotPreSpawned);         // clones, then the theme
    void                SpawnAllBricksForEditing(bool hideNotPreSpawned);   // the round's own bricks, art only
    void                DetachBrickBaseAIFromAllSprites();
    static void         ApplyBackgroundTheme(uint32_t index, bool artOnly);
    static void         ApplyBackgroundThemeFromStream(const CNetworkMessageStream* stream);

    // Power-ups
    void                ResetPowerUpWeightsToDefault();
    void                FixPowerUpWeights()                 { ResetPowerUpWeightsToDefault(); }
    bool                GetPowerUpCanBeSpawnedOnThisLevel(uint32_t type) const;
    uint32_t            GetPowerUpWeightTotal() const;      // types 1 and up
    uint32_t            GetPowerUpWeight(uint32_t type) const;  // 0 past the list
    uint32_t            GetPowerUp(uint32_t value) const;   // the type whose range holds value; 0 when none
    void                GivePlayerAutomaticPowerUps(CLayeredSprite* ship) const;
    void                AddAutomaticPowerUp(uint32_t type)          { m_AutomaticPowerUps.Add(type); }
    void                AddDisallowedPowerUp(uint32_t type)         { m_PowerUpBlackList.Add(type); }
    void                SetDisallowAutomaticPowerUps(bool disallow) { m_DisallowAutomaticPowerUps = disallow; }
    void                SetDisallowAllLevelBreakers(bool disallow)  { m_DisallowAllLevelBreakers = disallow; }
    void                SetAdditionalExtraLifeChance(uint32_t chance) { m_AdditionalExtraLifeChance = chance; }

    // Fixes made after reading
    void                FixBrickTypes();                    // no null, no style 0, each brick of its style's kind
    void                FixOffScreenBricks();               // bricks wholly outside the play area moved to its edge

    // Bricks and names
    uint32_t            GetNumBricks() const                { return m_InitialBrickLayout.GetCount(); }
    CBrickBase*         GetBrick(uint32_t i) const          { return m_InitialBrickLayout[i]; }
    void                AddBrick(CBrickBase* brick)         { m_InitialBrickLayout.Add(brick); }   // owned
    // The bricks in drawing order (the last in front), for the level editor to reorder and remove.
    CArrayPOD<CBrickBase*>& GetBrickArray()                 { return m_InitialBrickLayout; }
    CBrickBase*         FindBrickWithScriptingName(const CJString& name) const;
    CJString            GenerateUniqueBrickName(CJString prefix);   // "Brick#101" first in a new round
    uint32_t            GetBackgroundType() const           { return m_BackgroundType; }
    void                SetBackgroundType(uint32_t index)   { m_BackgroundType = index; }
    const CLocalizedStringProperty& GetDisplayName() const  { return m_DisplayName; }
    void                SetDisplayName(const char* english);
    uint32_t            GetAdditionalExtraLifeChance() const { return m_AdditionalExtraLifeChance; }
    const CJString&     GetNote(uint32_t i) const           { return m_Notes[i]; }     // 0 .. 4: "Note 1" ..
    void                SetNote(uint32_t i, const char* text) { m_Notes[i] = text; }
    const CJString&     GetAuthor() const                   { return m_Author; }
    void                SetAuthor(const char* author)       { m_Author = author; }
    const CJString&     GetSource() const                   { return m_Source; }    // where the round came from
    void                SetSource(const char* source)       { m_Source = source; }

    // The file that holds the round
    CObject*            GetRootParentObject() const;        // null when no active round set owns it
    bool                Save();
    bool                GetIsWriteable() const;

    // Thumbnail (BrickLayout_Thumbnail.cpp)
    CFrame*             GetThumbnail();                     // never null: "Large Folder" without data
    void                CaptureThumbnail(bool force);
    void                CompressThumbnail();
    void                DecompressThumbnail();
    void                GetThumbnailCaptureRect(CRect* rect) const;
    void                ShowThumbnailCaptureArea(CFrameInterface* frame) const;
    uint32_t            CaulculateCRCForBrickLayout() const;
    uint32_t            GetCompressedThumbnailSize() const  { return m_CompressedThumbnailSize; }
    bool                GetAutomaticThumbnail() const       { return m_AutomaticThumbnail; }
    void                SetAutomaticThumbnail(bool automatic) { m_AutomaticThumbnail = automatic; }
    void                SetCapture(const CPoint& centre, uint32_t width) { m_CaptureCenter = centre; m_CaptureWidth = width; }

private:
    void                DeleteThumbnailFrame();             // and off the message board, when shown there

    CLocalizedStringProperty m_DisplayName;                 // "Display Name"
    CJString            m_Author;                           // "Author"
    CJString            m_Notes[5];                         // "Note 1" .. "Note 5"
    CJString            m_Source;                           // "Source"
    CArrayPOD<uint32_t> m_PowerUpWeights;                   // per power-up type; not stored
    CArrayPOD<uint32_t> m_AutomaticPowerUps;                // "Power-Ups/Automatic Power Ups"
    bool                m_DisallowAutomaticPowerUps;        // "Power-Ups/Disallow Automatic Power-Ups"
    bool                m_DisallowAllLevelBreakers;         // "Power-Ups/Disallow All Level Breakers"
    CArrayPOD<uint32_t> m_PowerUpBlackList;                 // "Power-Ups/Disallowed Power-Ups"
    uint32_t            m_AdditionalExtraLifeChance;        // "Power-Ups/Additional Chance Of Getting Conditional Extra Life"
    uint32_t            m_BackgroundType;                   // "Background Type"
    CArrayPOD<CBrickBase*> m_InitialBrickLayout;            // "Bricks"; owned
    uint32_t            m_LastBrickIDAssigned;              // "Last Brick ID Assigned"
    CPoint              m_CaptureCenter;                    // "Thumbnail/Capture Center"
    uint32_t            m_CaptureWidth;                     // "Thumbnail/Capture Width"
    bool                m_ShowCaptureRect;                  // "Thumbnail/Show Capture Rect"
    bool                m_AutomaticThumbnail;               // "Thumbnail/Automatic Thumbnail"
    uint32_t            m_ThumbnailQuality;                 // "Thumbnail/Thumbnail Quality"
    uint32_t            m_CRCAtLastCapture;                 // "Thumbnail/CRCOfLayoutAtTimeOfLastCatupre"
    CFrame*             m_pThumbnailFrame;                  // built on demand; owned
    unsigned char*      m_pCompressedThumbnail;             // "Thumbnail/Compressed Thumbnail": JPEG data
    uint32_t            m_CompressedThumbnailSize;
};

