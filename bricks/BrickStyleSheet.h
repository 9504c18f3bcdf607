#pragma once
// A brick style sheet: the shared, file-backed look and numbers of the bricks
// of one style (name, points, collision and grid polygons, tutorials, editor
// button, break particles); each brick keeps only the index of its style in
// CBrickStyleSheetArray. Every brick kind has a style sheet class of its own,
// which names the brick class it makes (GetBrickClass).

#include <cstdint>

#include "foundation/LocalizedText.h"
#include "framework/ParticleGeneratorInfo.h"
#include "framework/Polygon2D.h"
#include "objects/Object.h"
#include "bricks/ObjectDefaults.h"

class CBrickInfo;
class CFrame;

class CBrickStyleSheet : public CObject {
    DECLARE_CLASS_INFO(CBrickStyleSheet)
public:
                        CBrickStyleSheet()                  { InitProperties(); ResetThisLevelsProperties(this); m_BackgroundSet = 0; }
                        ~CBrickStyleSheet() override        { FreeProperties(); }

    static const char*  GetSourceDataFileMask()             { return "BrickStyleSheet"; }

    // Fills the style from a legacy brick definition; true when this class is the definition's type.
    virtual bool        ConvertFromBrickInfo(const CBrickInfo* info);
    virtual CClassInfo* GetBrickClass() const               { return nullptr; }   // each kind names its brick
    virtual uint32_t    GetPrimarySequenceIndex() const     { return 0; }
    void                PostReadCleanUp(CGenericTypedCObjectPointer* owner) override;

    void                AutoSelectBackgroundSetBasedOnFolder();     // a set once found stays
    CFrame*             GetEditorButtonImage() const;       // frame 0 of the button sequence; null when none

    const CLocalizedStringProperty& GetName() const         { return m_Name; }
    using CObject::GetDescription;
    const CLocalizedStringProperty& GetDescription() const  { return m_Description; }
    uint32_t            GetBackgroundSet() const            { return m_BackgroundSet; }
    void                SetBackgroundSet(uint32_t set)      { m_BackgroundSet = set; }
    uint32_t            GetEditorButtonSequence() const     { return m_EditorButtonSequence; }
    CPolygon2D&         GetCollisionPolygon()               { return m_CollisionPoly; }
    CPolygon2D&         GetGridPolygon()                    { return m_GridPolygon; }
    int                 GetScore() const                    { return m_Score; }
    void                SetScore(int score)                 { m_Score = score; }
    uint32_t            GetHitTutorial() const              { return m_HitTutorial; }
    uint32_t            GetDestroyedTutorial() const        { return m_DestroyedTutorial; }
    const CParticleTypesList& GetBreakParticleTypes() const { return m_BreakParticleTypes; }

private:
    CLocalizedStringProperty m_Name;                        // "Name"
    CLocalizedStringProperty m_Description;                 // "Description"
    uint32_t            m_BackgroundSet;                    // the theme of the folder the file lies in
    uint32_t            m_EditorButtonSequence;             // "Editor Button Sequence"
    CPolygon2D          m_CollisionPoly;                    // "Collision Poly"
    CPolygon2D          m_GridPolygon;                      // "Grid Polygon"
    int                 m_Score;                            // "Score"
    uint32_t            m_HitTutorial;                      // "Hit Tutorial"
    uint32_t            m_DestroyedTutorial;                // "Destroyed Tutorial"
    CParticleTypesList  m_BreakParticleTypes;               // "Particles/Break Particle Types"
};

void                    CopyBreakParticleTypes(CBrickStyleSheet* style, const CBrickInfo* info);
// A class's own defaults for the inherited outlines (null keeps the inherited one):
// called from its AddProperties; its constructor then applies them.
void                    SetOutlineDefaults(CClassInfo* classInfo, CPolygon2D* collision, CPolygon2D* grid);
void                    ResetOutlinesToDefaults(CBrickStyleSheet* style);
CPolygon2D*             NewRectanglePolygon(float halfWidth, float halfHeight);   // closed, about the centre
