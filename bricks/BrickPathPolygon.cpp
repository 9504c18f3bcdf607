/*
 * Implements two script-only brick kinds, a path polygon and a position marker, with their style
 * sheets. Both style sheets clear their outline and grid polygons and store only a primary
 * sequence index. CBrickScriptOnly::InitializeBrick adds that sequence as a sprite layer when
 * markers are to be shown. The path brick keeps its own polygon relative to the sprite and clears
 * the sprite's solid flag. GetPointOnPolygon walks that polygon's edges to a fraction of its
 * length, straight or through BSpline, and DrawPath and EditorDraw use it to plot the path.
 */
#include "bricks/BrickPathPolygon.h"

#include <cmath>
#include <cstddef>

#include "images/Color.h"
#include "foundation/LocalizedText.h"
#include "framework/GeometryProperty.h"
#include "framework/LayeredSprite.h"
#include "framework/Sequence.h"
#include "images/FrameInterface.h"
#include "objects/IntProperty.h"
#include "objects/ListProperty.h"
#include "playfield/Playfield.h"

// Also returned as the prefix for the automatic scripting names of each kind.
const char PathString[]   = "Path";
const char MarkerString[] = "Marker";

namespace {

const CTranslatedJString& PathFriendlyName()    { static CTranslatedJString s("Path Polygon"); return s; }
const CTranslatedJString& MarkerFriendlyName()  { static CTranslatedJString s("Position Marker"); return s; }

// Both style sheets store this index into DefaultSequenceList under the same property name; only
// the field offset differs.
CListProperty* NewPrimarySequence(unsigned offset) {
    return new CListProperty("Primary Sequence", offset, sizeof(uint32_t), nullptr, &DefaultSequenceList,
                             CProperty::kEditable, nullptr, nullptr, false);
}

// std::lround rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
int32_t ToPixel(float value) {
    return int32_t(std::lround(value));
}

} // namespace

// Works in double and blends the four points with the uniform cubic B-spline weights. At t 0 the
// result is (p0 + 4 p1 + p2) / 6, and at t 1 it is (p1 + 4 p2 + p3) / 6. For evenly spaced x
// values 0, 6, 12, 18 these are exactly 6 and 12; in general the curve passes near p1 and p2, not
// through them.
void BSpline(const CFPoint& p0, const CFPoint& p1, const CFPoint& p2, const CFPoint& p3, float t, CFPoint* out) {
    const double sixth = 1.0 / 6.0;
    const double t1 = t, t2 = t1 * t1, t3 = t2 * t1;
    auto axis = [&](double a, double b, double c, double d) {
        return float(sixth * ((-a + 3.0 * b - 3.0 * c + d) * t3 + (3.0 * a - 6.0 * b + 3.0 * c) * t2 +
                              (-3.0 * a + 3.0 * c) * t1 + (a + 4.0 * b + c)));
    };
    out->x = axis(p0.x, p1.x, p2.x, p3.x);
    out->y = axis(p0.y, p1.y, p2.y, p3.y);
}

// ---- Style sheets -----------------------------------------------------------------------------

DEFINE_CLASS_INFO(CBrickStyleSheetPathPolygon, CBrickStyleSheet, 0.0f, false)
void CBrickStyleSheetPathPolygon::AddProperties() {
    AddProperty2(NewPrimarySequence(offsetof(CBrickStyleSheetPathPolygon, m_PrimarySequence)), __FILE__, __LINE__);
}

CBrickStyleSheetPathPolygon::CBrickStyleSheetPathPolygon() : m_PrimarySequence(0) {
    InitProperties();
    // Emptied so the style sheet carries no outline or grid shape of its own.
    GetCollisionPolygon().DeleteAllPoints();
    GetGridPolygon().DeleteAllPoints();
}

CClassInfo* CBrickStyleSheetPathPolygon::GetBrickClass() const { return CBrickPathPolygon::SGetClassInfo(); }

DEFINE_CLASS_INFO(CBrickStyleSheetPositionMarker, CBrickStyleSheet, 0.0f, false)
void CBrickStyleSheetPositionMarker::AddProperties() {
    AddProperty2(NewPrimarySequence(offsetof(CBrickStyleSheetPositionMarker, m_PrimarySequence)), __FILE__, __LINE__);
}

CBrickStyleSheetPositionMarker::CBrickStyleSheetPositionMarker() : m_PrimarySequence(0) {
    InitProperties();
    // As for the path style sheet, no outline and no grid shape.
    GetCollisionPolygon().DeleteAllPoints();
    GetGridPolygon().DeleteAllPoints();
}

CClassInfo* CBrickStyleSheetPositionMarker::GetBrickClass() const { return CBrickPositionMarker::SGetClassInfo(); }

// ---- Both kinds ---------------------------------------------------------------------------------

void CBrickScriptOnly::InitializeBrick() {
    CLayeredSprite* sprite = GetLayeredSprite();
    CBrickStyleSheet* style = GetBaseStyleSheet();
    if (!sprite || !style)
        return;
    CPlayfield* playfield = CPlayfield::Instance();
    // A null playfield counts as markers hidden. Unless either flag asks for the art, the sprite
    // gets no layer here.
    const bool shown = CSpriteLayer::s_RandomFrameSelectionDisabled || (playfield && playfield->GetShowMarkers());
    if (!shown)
        return;
    // When AddLayer returns null, no layer is added and no frame is randomized.
    if (CSpriteLayer* layer = sprite->AddLayer(DefaultSequenceList.GetObject(style->GetPrimarySequenceIndex())))
        layer->SetCurFrameToRandom();
}

// ---- The path -----------------------------------------------------------------------------------

DEFINE_CLASS_INFO(CBrickPathPolygon, CBrickBase, 0.0f, false)
void CBrickPathPolygon::AddProperties() {
    AddProperty2(new CPolygon2DProperty("m_Polygon", offsetof(CBrickPathPolygon, m_Polygon), sizeof(CPolygon2D), nullptr,
                                        CProperty::kNotEditable, nullptr, nullptr),
                 __FILE__, __LINE__);
    // Left out of the text file while at its default of false.
    CBoolProperty* curved = new CBoolProperty("Curved Path", offsetof(CBrickPathPolygon, m_CurvedPath), sizeof(bool),
                                              nullptr, CProperty::kEditable, false, nullptr);
    curved->SetLegacyName("Experimental Curved Path");
    curved->SetOmmitFromAsciiFileIfDefaultValue(true);
    AddProperty2(curved, __FILE__, __LINE__);
}

const char* CBrickPathPolygon::GetFriendlyName() const                { return PathFriendlyName().GetCharPtr(); }
const char* CBrickPathPolygon::GetPrefixForAutoScriptingName() const  { return PathString; }
CClassInfo* CBrickPathPolygon::GetClassInfoForStyleSheet() const {
    return CBrickStyleSheetPathPolygon::SGetClassInfo();
}

// Clears the solid flag on every query made with a sprite, and hands back the path itself as the
// collision polygon.
CPolygon2D* CBrickPathPolygon::GetCollisionPolygon(CSprite* sprite) {
    if (sprite)
        sprite->m_Flags &= ~uint32_t(kSpriteSolid);
    return &m_Polygon;
}

// Adds the marker art first, then clears the solid flag, as GetCollisionPolygon also does.
void CBrickPathPolygon::InitializeBrick() {
    CBrickScriptOnly::InitializeBrick();
    if (CSprite* sprite = GetOwnerSprite())
        sprite->m_Flags &= ~uint32_t(kSpriteSolid);
}

CFPoint CBrickPathPolygon::GetSpritePosition() const {
    const CSprite* sprite = GetOwnerSprite();
    // Before a sprite exists, the brick's start position in screen space is used instead.
    return sprite ? sprite->m_Position : GetStartPositionInScreenSpace();
}

// With P points, the walk uses P - 1 edges, or P - 2 with leaveOutLastEdge, and none when there
// are fewer points; a path with no points returns the sprite position. Passing a length avoids
// measuring again, as DrawPath does for each dot. Fractions past 1 end at the last point in use.
void CBrickPathPolygon::GetPointOnPolygon(float fraction, bool leaveOutLastEdge, CFPoint* out, float length) const {
    const uint32_t points = m_Polygon.GetNumPoints();
    const CFPoint at = GetSpritePosition();
    if (!points) {
        *out = at;
        return;
    }
    const uint32_t cut = leaveOutLastEdge ? 2 : 1;
    const uint32_t edges = points > cut ? points - cut : 0;
    if (length < 0.0f)
        length = edges ? m_Polygon.GetCircumference(edges) : 0.0f;
    float d = fraction * length;
    // The walk covers the edges in use only, and skips edges without length:
    // beyond them the answer is the last point they reach.
    CFPoint point = m_Polygon.GetPoint(edges ? edges : points - 1);
    for (uint32_t i = 0; i < edges; ++i) {
        const float side = m_Polygon.GetSideLength(i);
        // A zero-length edge is skipped even when d is 0, so a point never lands on it.
        if (d > side || side <= 0.0f) {
            d -= side;
            continue;
        }
        // Three points or fewer stay straight even with m_CurvedPath set.
        if (!m_CurvedPath || points <= 3) {
            m_Polygon.GetPointOnLine(i, d, &point);
        } else {
            // Neighbours wrap within the edges in use. With 5 points and 4 edges, edge 0 blends
            // points 3, 0, 1, 2 and edge 3 blends points 2, 3, 0, 1, which closes the curve.
            const uint32_t previous = i ? i - 1 : edges - 1;
            const uint32_t next = i + 1 < edges ? i + 1 : 0;
            const uint32_t after = next + 1;            // at most E, a point of the polygon
            // t is d over the straight edge length, so progress along a curved segment follows the
            // straight edges, not the curve's own length.
            BSpline(m_Polygon.GetPoint(previous), m_Polygon.GetPoint(i), m_Polygon.GetPoint(next),
                    m_Polygon.GetPoint(after), d / side, &point);
        }
        break;
    }
    *out = CFPoint(point.x + at.x, point.y + at.y);
}

void CBrickPathPolygon::DrawPath(CFrameInterface* frame, bool leaveOutLastEdge, const CColor& colour) const {
    const uint32_t points = m_Polygon.GetNumPoints();
    const CFPoint at = GetSpritePosition();
    // Straight paths go to the polygon's own Draw at the sprite position.
    if (!m_CurvedPath) {
        m_Polygon.Draw(frame, at.x, at.y, colour, false, leaveOutLastEdge ? 1 : 0);
        return;
    }
    if (points < 2)
        return;
    const uint32_t cut = leaveOutLastEdge ? 2 : 1;
    const uint32_t edges = points > cut ? points - cut : 0;
    const float length = edges ? m_Polygon.GetCircumference(edges) : 0.0f;
    if (length <= 0.0f)
        return;
    // About one dot per pixel of straight length.
    for (float f = 0.0f; f <= 1.0f; f += 1.0f / length) {
        CFPoint dot;
        GetPointOnPolygon(f, leaveOutLastEdge, &dot, length);
        frame->PSet(ToPixel(dot.x), ToPixel(dot.y), colour);
    }
}

void CBrickPathPolygon::EditorDraw(CBrickBaseEditorDrawParams* params) {
    EditorDrawPlugIns(params);
    // Plug-ins are drawn first. The path is drawn only for a selected brick with a frame, and
    // always with the last edge included.
    if (params->m_Selected && params->m_pFrame)
        DrawPath(params->m_pFrame, false, CColor(200, 255, 255, 255));
}

// ---- The marker ---------------------------------------------------------------------------------

DEFINE_CLASS_INFO(CBrickPositionMarker, CBrickBase, 0.0f, false)
void CBrickPositionMarker::AddProperties() {}

// The marker adds nothing beyond CBrickScriptOnly except its names and its style sheet class.
const char* CBrickPositionMarker::GetFriendlyName() const                { return MarkerFriendlyName().GetCharPtr(); }
const char* CBrickPositionMarker::GetPrefixForAutoScriptingName() const  { return MarkerString; }
CClassInfo* CBrickPositionMarker::GetClassInfoForStyleSheet() const {
    return CBrickStyleSheetPositionMarker::SGetClassInfo();
}
