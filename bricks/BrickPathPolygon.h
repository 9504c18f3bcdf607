#pragma once
// Two brick kinds that serve scripts only: a path polygon carries a path
// (optionally smoothed into a closed B-spline curve) along which plug-ins
// move other bricks; a position marker is an empty brick whose scripting name
// gives scripts a place to aim at. Both are laid before the brick layer
// starts, are invisible in play unless markers are shown (or the level editor
// shows the round), let balls and shots pass, never collide with bricks,
// refuse destruction and are immune to acid.

#include "bricks/BrickBase.h"
#include "bricks/BrickStyleSheet.h"
#include "framework/Polygon2D.h"

class CColor;

// One segment of a uniform cubic B-spline through p0 .. p3 at t (0: near p1, 1: near p2).
void                        BSpline(const CFPoint& p0, const CFPoint& p1, const CFPoint& p2, const CFPoint& p3, float t,
                                    CFPoint* out);

class CBrickStyleSheetPathPolygon : public CBrickStyleSheet {
    DECLARE_CLASS_INFO(CBrickStyleSheetPathPolygon)
public:
                            CBrickStyleSheetPathPolygon();      // empty outline and grid polygon
                            ~CBrickStyleSheetPathPolygon() override { FreeProperties(); }

    CClassInfo*             GetBrickClass() const override;
    uint32_t                GetPrimarySequenceIndex() const override { return m_PrimarySequence; }

private:
    uint32_t                m_PrimarySequence;          // "Primary Sequence", shown while markers are
};

class CBrickStyleSheetPositionMarker : public CBrickStyleSheet {
    DECLARE_CLASS_INFO(CBrickStyleSheetPositionMarker)
public:
                            CBrickStyleSheetPositionMarker();
                            ~CBrickStyleSheetPositionMarker() override { FreeProperties(); }

    CClassInfo*             GetBrickClass() const override;
    uint32_t                GetPrimarySequenceIndex() const override { return m_PrimarySequence; }

private:
    uint32_t                m_PrimarySequence;          // "Primary Sequence"
};

// What both kinds answer alike; not a class of its own in files (both kinds
// derive from the brick base there), so it holds no properties.
class CBrickScriptOnly : public CBrickBase {
public:

    void                    AboutToInfect(CInfectParams* params) override  { params->m_Refuse = 1; }
    bool                    ShouldBePreSpawnedBeforeBrickLayerStarts() override { return true; }
    bool                    HitterShouldPass(const CHitterOfBricks*) override  { return true; }
    bool                    NeedToDestroyToWin() override                   { return false; }
    void                    InitializeBrick() override; // the art only while markers are shown
    bool                    CollidesWithBricks() override                   { return false; }
    int                     DoDestroy(CDestroyParams*) override             { return kDestroyRefused; }
    int                     DoDestroy() override                            { return kDestroyRefused; }
};

class CBrickPathPolygon : public CBrickScriptOnly {
    DECLARE_CLASS_INFO(CBrickPathPolygon)
public:
                            CBrickPathPolygon() : m_CurvedPath(false) { InitProperties(); }
                            ~CBrickPathPolygon() override { FreeProperties(); }

    CPolygon2D*             GetCollisionPolygon(CSprite* sprite) override;  // the path; never solid
    void                    EditorDraw(CBrickBaseEditorDrawParams* params) override;
    const char*             GetFriendlyName() const override;
    const char*             GetPrefixForAutoScriptingName() const override;
    void                    SetCollisionPolygon(const CPolygon2D* polygon) override { m_Polygon = *polygon; }
    CPolygon2D*             GetGridPolygon() override                       { return &m_Polygon; }
    CClassInfo*             GetClassInfoForStyleSheet() const override;
    void                    InitializeBrick() override;

    // The point at a fraction (0 .. 1) of the path's length, in sprite
    // coordinates; leaveOutLastEdge drops a closed path's closing edge; a
    // negative length is measured.
    void                    GetPointOnPolygon(float fraction, bool leaveOutLastEdge, CFPoint* out,
                                              float length = -1.0f) const;
    void                    DrawPath(CFrameInterface* frame, bool leaveOutLastEdge, const CColor& colour) const;

    CPolygon2D&             GetPolygon()                { return m_Polygon; }
    void                    SetCurvedPath(bool curved)  { m_CurvedPath = curved; }

private:
    CFPoint                 GetSpritePosition() const;

    CPolygon2D              m_Polygon;                  // "m_Polygon", relative to the sprite
    bool                    m_CurvedPath;               // "Curved Path"
};

class CBrickPositionMarker : public CBrickScriptOnly {
    DECLARE_CLASS_INFO(CBrickPositionMarker)
public:
                            CBrickPositionMarker()      { InitProperties(); }
                            ~CBrickPositionMarker() override { FreeProperties(); }

    const char*             GetFriendlyName() const override;
    const char*             GetPrefixForAutoScriptingName() const override;
    CClassInfo*             GetClassInfoForStyleSheet() const override;
};

extern const char           PathString[];               // "Path"
extern const char           MarkerString[];             // "Marker"
