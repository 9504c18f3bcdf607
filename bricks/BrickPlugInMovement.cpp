/*
 * Implements the movement plug-ins that set a brick's position on each update: toward one point,
 * back and forth between two points, at a fixed place between two moving points, along a path
 * brick found by name, and round a centre. Each one captures its starting state in
 * RestartFromBegining from the brick's current position. Each then advances by a fixed 1/60 s per
 * update, whatever step the record carries, and places the brick through MoveToPosition. A finite
 * stop raises the record's done flag so that an enclosing sequence moves on. None of them moves a
 * brick for which CanMove fails. Helpers in the anonymous namespace build the shared editor
 * properties and draw the red, blue and green editor overlays.
 */
#include "bricks/BrickPlugInMovement.h"

#include <cmath>
#include <cstddef>
#include <cstdio>

#include "bricks/BrickBase.h"
#include "bricks/BrickPathPolygon.h"
#include "bricks/ScriptPosition.h"
#include "drawing/VectorShapes.h"
#include "foundation/JString.h"
#include "foundation/TableMath.h"
#include "foundation/VirtualArray.h"
#include "framework/Polygon2D.h"
#include "framework/Sprite.h"
#include "images/Color.h"
#include "images/FrameInterface.h"
#include "objects/ClassInfo.h"
#include "objects/FloatProperty.h"
#include "objects/IntProperty.h"
#include "objects/ListProperty.h"
#include "objects/ObjectProperty.h"
#include "playfield/Playfield.h"

namespace {

typedef CTemplateValueProperty<float> CFloat;

const float kStepSeconds        = 1.0f / 60.0f;     // 0.016666668: the moves' own step, whatever the record says
const float kTwoPi              = 6.2831855f;
const float kShortestDuration   = 0.0001f;          // what a point-to-point time of 0 becomes
const float kShortestLoop       = 0.1f;             // and a loop's or a turn's
const float kEaseScale          = 0.005f;           // "Ease InOut" % to the share at each end
const float kPathSearchRadius   = 99999.0f;
// This is the radius of the small editor marks at the points.
const float kOverlayCircle      = 2.0f;

const char kEaseDescription[] =
    "The Ease In/Out % defines what percent of the time the brick is accelerating and decelerating.  With the "
    "default value of 20%, the brick quickly accelerates for 10% of the time at the start of the path, moves at a "
    "constant speed 80% of the time, and decelerates the remaining 10% of the time at the end of the path.  A setting "
    "of 0% causes a jerky motion and the end points and a setting of 100% causes the brick to be always either "
    "accelerating or decelerating.";

const char kPathEaseDescription[] =
    "Ignored when looping. Only used for Back and Forth settings.\n\n"
    "The Ease In/Out % defines what percent of the time the brick is accelerating and decelerating.  With the "
    "default value of 20%, the brick quickly accelerates for 10% of the time at the start of the path, moves at a "
    "constant speed 80% of the time, and decelerates the remaining 10% of the time at the end of the path.  A setting "
    "of 0% causes a jerky motion and the end points and a setting of 100% causes the brick to be always either "
    "accelerating or decelerating.";

// The editor's overlay colours, scaled by the overlay alpha (0 for unselected bricks: black).
enum COverlayColour { kOverlayRed, kOverlayBlue, kOverlayGreen };
const uint8_t kOverlayRGB[3][3] = {{255, 100, 100}, {100, 100, 255}, {100, 255, 100}};

CColor OverlayColour(const CBrickBaseEditorDrawParams* params, COverlayColour which) {
    // For example, an alpha of 128 gives a scale of 0.502, so red becomes (128, 50, 50), while an
    // alpha of 255 keeps the table's colour. The colour's own alpha is always 255.
    const double scale = double(params->m_OverlayAlpha) / 255.0;
    const uint8_t* rgb = kOverlayRGB[which];
    return CColor(uint32_t(std::lround(rgb[0] * scale)), uint32_t(std::lround(rgb[1] * scale)),
                  uint32_t(std::lround(rgb[2] * scale)), 255);
}

// The frame and the brick's parameters of an editor draw, or null when there is nothing to draw on.
CBrickBaseEditorDrawParams* EditorTarget(CBrickPlugIn::CEditorDrawParams* params) {
    CBrickBaseEditorDrawParams* brick = params ? params->m_pBrickParams : nullptr;
    return brick && brick->m_pFrame ? brick : nullptr;
}

void OverlayCircle(CBrickBaseEditorDrawParams* params, const CFPoint& at, COverlayColour which, float radius) {
    DrawCircle(params->m_pFrame, at, radius, OverlayColour(params, which));
}

void OverlayLine(CBrickBaseEditorDrawParams* params, const CFPoint& from, const CFPoint& to, COverlayColour which) {
    params->m_pFrame->LineFloat(from, to, OverlayColour(params, which), 1.0f);
}

// Red at the start, blue at the end, a green line between.
void OverlaySegment(CBrickBaseEditorDrawParams* params, const CFPoint& from, const CFPoint& to) {
    OverlayCircle(params, from, kOverlayRed, kOverlayCircle);
    OverlayCircle(params, to, kOverlayBlue, kOverlayCircle);
    OverlayLine(params, from, to, kOverlayGreen);
}

// This falls back to the brick's start position in screen space when it has no sprite, so restarts
// and editor drawing still have a position.
CFPoint SpritePosition(const CBrickBase* brick) {
    const CSprite* sprite = brick->GetOwnerSprite();
    return sprite ? sprite->m_Position : brick->GetStartPositionInScreenSpace();
}

// A null brick counts as unmovable, so every Update can make this test before it uses the brick.
bool CanMove(const CBrickBase* brick) {
    return brick && brick->CanBeMovedByPlugIns();
}

// The brick is moved to an absolute target with both MoveToPosition flags off and no moved report
// requested.
void Place(CBrickBase* brick, const CFPoint& target) {
    brick->MoveToPosition(target, false, false, nullptr);
}

// On whole pixels, halves away from zero.
CFPoint Blend(const CFPoint& a, const CFPoint& b, float t) {
    return CFPoint(BlendValue(a.x, b.x, t), BlendValue(a.y, b.y, t));
}

// Position slots are edited inline and offer no delete button. defaultClass is passed as the
// property's default class.
CPObjectProperty* NewPositionProperty(const char* name, unsigned offset, CClassInfo* defaultClass) {
    CPObjectProperty* property = new CPObjectProperty(name, offset, sizeof(CScriptPosition*), nullptr,
                                                      CScriptPosition::SGetClassInfo(), CProperty::kEditable,
                                                      defaultClass, nullptr);
    property->SetShowEditorInline(true);
    property->ShowDelete(false);
    return property;
}

CClassInfo* RelativePointClass() { return CScriptPositionPointRelativeToBrickStartingPosition::SGetClassInfo(); }

// The ease runs from 0 to 100 % in steps of 1, with a default of 20. omitWhenDefault decides
// whether a value of 20 is left out of ASCII files.
CFloat* NewEaseProperty(unsigned offset, const char* description, bool omitWhenDefault) {
    CFloat* ease = new CFloat("Ease InOut", "%", offset, sizeof(float), nullptr, CProperty::kEditable, 20.0f, nullptr,
                              0.0f, 100.0f, 1.0f);
    ease->SetDescription(description);
    ease->SetOmmitFromAsciiFileIfDefaultValue(omitWhenDefault);
    return ease;
}

// "Stop": 0 and "Never" never finish; the unit names what is counted.
CFloat* NewStopProperty(unsigned offset, const char* units, bool atEnd) {
    // The range is 0 to 999999 in quarter steps. The special values -1 (At End, offered only when
    // atEnd) and -2 (Never) lie outside that range, and a 0 is left out of ASCII files. The
    // updates test only m_Stop > 0 and the At End value, so both 0 and -2 never finish.
    CFloat* stop = new CFloat("Stop", units, offset, sizeof(float), nullptr, CProperty::kEditable, 0.0f, nullptr, 0.0f,
                              999999.0f, 0.25f);
    if (atEnd)
        stop->AddNamedSpecialValue(-1.0f, "At End");
    stop->AddNamedSpecialValue(-2.0f, "Never");
    stop->SetOmmitFromAsciiFileIfDefaultValue(true);
    return stop;
}

// The slot owns its position: the old one is deleted and the new one is kept. Passing the pointer
// already held returns early, so the live position is not deleted.
void ReplacePosition(CScriptPosition*& slot, CScriptPosition* position) {
    if (slot == position)
        return;
    delete slot;
    slot = position;
}

// The rows map Start Type codes to their names, and a null-string row ends each table.
const CCodeStringTable StartTypeTable[] = {
    {CBrickPlugInMoveBetweenPoints::kStartAlongLine, "Start From Relative Position Along Line", nullptr},
    {CBrickPlugInMoveBetweenPoints::kStartInSync, "Stay In Sync With Other Bricks On Same Line", nullptr},
    {CBrickPlugInMoveBetweenPoints::kStartAtPoint1, "Start From Point 1", nullptr},
    {0, nullptr, nullptr},
};

const CCodeStringTable LoopTypeTable[] = {
    {CBrickPlugInMoveAlongPath::kLoopForward, "Loop Forward", nullptr},
    {CBrickPlugInMoveAlongPath::kLoopBackwards, "Loop Backwards", nullptr},
    {CBrickPlugInMoveAlongPath::kBackAndForth, "Back And Forth", nullptr},
    {CBrickPlugInMoveAlongPath::kForthAndBack, "Forth And Back", nullptr},
    {0, nullptr, nullptr},
};

} // namespace

CCodeTableList StartTypeArray(StartTypeTable);
CCodeTableList LoopTypeArray(LoopTypeTable);

// ---- Move to point ------------------------------------------------------------------------

DEFINE_CLASS_INFO(CBrickPlugInMoveToPoint, CBrickPlugIn, 1.0f, false)
void CBrickPlugInMoveToPoint::AddProperties() {
    typedef CBrickPlugInMoveToPoint C;
    SGetClassInfo()->SetGroupToPutThisIn("Move");
    AddProperty2(NewPositionProperty("End Point", offsetof(C, m_pEndPoint), RelativePointClass()), __FILE__, __LINE__);
    AddProperty2(new CFloat("Time To Complete", "Seconds", offsetof(C, m_TimeToComplete), sizeof(float), nullptr,
                            CProperty::kEditable, 2.0f, nullptr, 0.0f, 0.0f, 0.1f),
                 __FILE__, __LINE__);
    AddProperty2(NewEaseProperty(offsetof(C, m_EaseInOut), kEaseDescription, false), __FILE__, __LINE__);
}

// Progress starts at 0 with no end point. ResetToDefault later supplies an end point at (100, 0)
// relative to the brick's start.
CBrickPlugInMoveToPoint::CBrickPlugInMoveToPoint()
    : m_pEndPoint(nullptr), m_TimeToComplete(2.0f), m_EaseInOut(20.0f), m_Progress(0.0f), m_StartPosition(0.0f, 0.0f) {
    InitProperties();
}

void CBrickPlugInMoveToPoint::ResetToDefault() {
    CBrickPlugIn::ResetToDefault();
    SetEndPoint(new CScriptPositionPointRelativeToBrickStartingPosition(100.0f, 0.0f));
}

void CBrickPlugInMoveToPoint::SetEndPoint(CScriptPosition* point) {
    ReplacePosition(m_pEndPoint, point);
}

void CBrickPlugInMoveToPoint::RestartFromBegining(CRestartParams*) {
    // Each restart moves from wherever the brick is now, not from its layout position, so a step
    // in a sequence carries on from where the previous step left the brick.
    m_Progress = 0.0f;
    if (const CBrickBase* brick = GetBrick())
        m_StartPosition = SpritePosition(brick);
}

void CBrickPlugInMoveToPoint::Update(CUpdateParams* params) {
    // Once finished, the move keeps reporting done without placing the brick again.
    if (m_Progress >= 1.0f) {
        params->m_Done = 1;
        return;
    }
    CBrickBase* brick = GetBrick();
    if (!CanMove(brick))
        return;
    // A zero time is replaced in the property itself, so the division below never divides by zero.
    if (m_TimeToComplete == 0.0f)
        m_TimeToComplete = kShortestDuration;
    // For example, with 2 seconds each update adds (1/60) / 2 = 1/120, so the brick arrives after
    // 120 updates.
    m_Progress += kStepSeconds / m_TimeToComplete;
    if (m_Progress >= 1.0f) {
        m_Progress = 1.0f;
        params->m_Done = 1;                             // and placed on the end this update
    }
    // Without an end point, progress still advances and can finish, but the brick is not moved.
    if (!m_pEndPoint)
        return;
    const CFPoint target = m_pEndPoint->GetPosition(brick);
    // The ease share is the percentage times 0.005, so 20 % becomes 0.1 at each end. The eased
    // fraction then blends between the captured start and the target.
    Place(brick, Blend(m_StartPosition, target, EaseInOut(m_Progress, m_EaseInOut * kEaseScale)));
}

void CBrickPlugInMoveToPoint::EditorDraw(CEditorDrawParams* params) {
    CBrickBaseEditorDrawParams* draw = EditorTarget(params);
    CBrickBase* brick = GetBrick();
    if (!draw || !brick || !m_pEndPoint)
        return;
    // The segment is drawn from where the brick is now, not from the captured start.
    OverlaySegment(draw, SpritePosition(brick), m_pEndPoint->GetPosition(brick));
}

// ---- Move between points ------------------------------------------------------------------

DEFINE_CLASS_INFO(CBrickPlugInMoveBetweenPoints, CBrickPlugIn, 1.0f, false)
void CBrickPlugInMoveBetweenPoints::AddProperties() {
    typedef CBrickPlugInMoveBetweenPoints C;
    SGetClassInfo()->SetGroupToPutThisIn("Move");
    AddProperty2(NewPositionProperty("Point 1", offsetof(C, m_pPoint1), RelativePointClass()), __FILE__, __LINE__);
    AddProperty2(NewPositionProperty("Point 2", offsetof(C, m_pPoint2), RelativePointClass()), __FILE__, __LINE__);
    CFloat* leg = new CFloat("Time To Complete One Leg", "Seconds", offsetof(C, m_TimeToCompleteOneLeg), sizeof(float),
                             nullptr, CProperty::kEditable, 2.0f, nullptr, 0.0f, 0.0f, 0.1f);
    // The older spelling is registered as a legacy name for the same property.
    leg->SetLegacyName("Time To Compleat One Leg");
    AddProperty2(leg, __FILE__, __LINE__);
    AddProperty2(NewStopProperty(offsetof(C, m_Stop), "After Leg", true), __FILE__, __LINE__);
    AddProperty2(NewEaseProperty(offsetof(C, m_EaseInOut), kEaseDescription, true), __FILE__, __LINE__);
    CListProperty* start = new CListProperty("Start Type", offsetof(C, m_StartType), sizeof(uint32_t), nullptr,
                                             &StartTypeArray, CProperty::kEditable,
                                             "Start From Relative Position Along Line", nullptr, false);
    start->SetOmmitFromAsciiFileIfDefaultValue(true);
    AddProperty2(start, __FILE__, __LINE__);
}

CBrickPlugInMoveBetweenPoints::CBrickPlugInMoveBetweenPoints()
    : m_pPoint1(nullptr), m_pPoint2(nullptr), m_TimeToCompleteOneLeg(2.0f), m_Stop(0.0f), m_EaseInOut(20.0f),
      m_StartType(kStartAlongLine), m_LegsDone(0.0f), m_Ratio(0.0f), m_Direction(1.0f), m_Offset(-99999.0f, -99999.0f) {
    InitProperties();
}

void CBrickPlugInMoveBetweenPoints::ResetToDefault() {
    CBrickPlugIn::ResetToDefault();
    SetPoints(new CScriptPositionPointRelativeToBrickStartingPosition(0.0f, 0.0f),
              new CScriptPositionPointRelativeToBrickStartingPosition(100.0f, 0.0f));
}

void CBrickPlugInMoveBetweenPoints::SetPoints(CScriptPosition* point1, CScriptPosition* point2) {
    ReplacePosition(m_pPoint1, point1);
    ReplacePosition(m_pPoint2, point2);
}

void CBrickPlugInMoveBetweenPoints::RestartFromBegining(CRestartParams*) {
    m_LegsDone = 0.0f;
    m_Ratio = 0.0f;
    m_Direction = 1.0f;
    CBrickBase* brick = GetBrick();
    // Without a brick or both points, the counters are reset but the offset from before stays.
    if (!brick || !m_pPoint1 || !m_pPoint2)
        return;
    const CFPoint p1 = m_pPoint1->GetPosition(brick);
    const CFPoint p2 = m_pPoint2->GetPosition(brick);
    const CFPoint at = SpritePosition(brick);
    // Along the line projects the brick's position onto the segment, and the offset keeps the rest
    // of the distance, so the brick does not jump. In sync uses ratio 0 with the offset from point
    // 1, so bricks restarted together on one line move in step. From point 1 uses ratio 0 with no
    // offset, so the brick jumps to point 1 on the next update.
    if (m_StartType == kStartAlongLine)
        m_Ratio = CBrickPlugInBlendPositions::CalculateBlendRatio(p1, p2, at, nullptr);
    m_Offset = at - Blend(p1, p2, m_Ratio);
    if (m_StartType == kStartAtPoint1)
        m_Offset = CFPoint(0.0f, 0.0f);
}

void CBrickPlugInMoveBetweenPoints::Update(CUpdateParams* params) {
    // A value of -1 in m_LegsDone marks a move that stopped at an end. It stays done until it is
    // restarted.
    const bool atEnd = m_Stop == kStopAtEnd;
    if (m_LegsDone == -1.0f || (m_Stop > 0.0f && m_LegsDone >= m_Stop)) {
        params->m_Done = 1;
        return;
    }
    CBrickBase* brick = GetBrick();
    if (!CanMove(brick))
        return;
    if (m_TimeToCompleteOneLeg == 0.0f)
        m_TimeToCompleteOneLeg = kShortestDuration;
    // A leg is one pass from one point to the other, so step is the share of a leg covered in one
    // update.
    float step = kStepSeconds / m_TimeToCompleteOneLeg;
    m_LegsDone += step;
    if (m_Stop > 0.0f && m_LegsDone >= m_Stop) {
        params->m_Done = 1;
        // For example, take Stop 1 with 2 s legs, so each step is 1/120. If the total reaches
        // 1.004, the step is cut by 0.004, so the ratio lands exactly where one leg of time ends.
        step -= m_LegsDone - m_Stop;                    // ends exactly where that many legs of time end
    }
    m_Ratio += step * m_Direction;
    // Past an end the overshoot is reflected, so the distance per update is kept.
    if (m_Ratio <= 0.0f) {
        if (atEnd) {
            params->m_Done = 1;
            m_LegsDone = -1.0f;
            m_Ratio = 0.0f;
        } else {
            // For example, a ratio of -0.02 becomes 0.02 and the direction turns to +1. With At
            // End, the ratio is instead clamped to 0 and the move finishes.
            m_Ratio = std::fmod(-m_Ratio, 1.0f);
        }
        m_Direction = -m_Direction;
    }
    if (m_Ratio >= 1.0f) {
        if (atEnd) {
            params->m_Done = 1;
            m_LegsDone = -1.0f;
            m_Ratio = 1.0f;
        } else {
            // For example, 0.98 plus 0.05 gives 1.03, which becomes 0.97 heading back. With At
            // End, the ratio is instead clamped to 1 and the move finishes.
            m_Ratio = 1.0f - std::fmod(m_Ratio, 1.0f);
        }
        m_Direction = -m_Direction;
    }
    // Without both points the counters still run, so the move can finish without moving the brick.
    if (!m_pPoint1 || !m_pPoint2)
        return;
    const CFPoint p1 = m_pPoint1->GetPosition(brick);
    const CFPoint p2 = m_pPoint2->GetPosition(brick);
    // The offset captured at restart is added after easing, so the brick follows the line at that
    // fixed displacement.
    Place(brick, Blend(p1, p2, EaseInOut(m_Ratio, m_EaseInOut * kEaseScale)) + m_Offset);
}

void CBrickPlugInMoveBetweenPoints::EditorDraw(CEditorDrawParams* params) {
    CBrickBaseEditorDrawParams* draw = EditorTarget(params);
    CBrickBase* brick = GetBrick();
    if (!draw || !brick || !m_pPoint1 || !m_pPoint2)
        return;
    OverlaySegment(draw, m_pPoint1->GetPosition(brick), m_pPoint2->GetPosition(brick));
}

// ---- Blend positions ----------------------------------------------------------------------

DEFINE_CLASS_INFO(CBrickPlugInBlendPositions, CBrickPlugIn, 1.0f, false)
void CBrickPlugInBlendPositions::AddProperties() {
    typedef CBrickPlugInBlendPositions C;
    CClassInfo* named = CScriptPositionNamedObject::SGetClassInfo();
    SGetClassInfo()->SetGroupToPutThisIn("Move");
    AddProperty2(NewPositionProperty("Point 1", offsetof(C, m_pPoint1), named), __FILE__, __LINE__);
    AddProperty2(NewPositionProperty("Point 2", offsetof(C, m_pPoint2), named), __FILE__, __LINE__);
    CBoolProperty* rotate = new CBoolProperty("Rotate", offsetof(C, m_Rotate), sizeof(bool), nullptr,
                                              CProperty::kEditable, false, nullptr);
    rotate->SetOmmitFromAsciiFileIfDefaultValue(true);
    AddProperty2(rotate, __FILE__, __LINE__);
}

CBrickPlugInBlendPositions::CBrickPlugInBlendPositions()
    : m_pPoint1(nullptr), m_pPoint2(nullptr), m_Rotate(false), m_Offset(-99999.0f, -99999.0f), m_Ratio(0.0f),
      m_ReferenceAngle(0.0f), m_PointsIdentical(false) {
    InitProperties();
}

void CBrickPlugInBlendPositions::SetPoints(CScriptPosition* point1, CScriptPosition* point2) {
    ReplacePosition(m_pPoint1, point1);
    ReplacePosition(m_pPoint2, point2);
}

// Projects p onto the segment from p1 to p2 as a fraction of its length, clamped to 0..1. A
// segment of at most 1 pixel gives 0 unless the point projects past an end. The line's angle is
// written to *angle when asked for. For example, with p1 (0,0) and p2 (100,0), p (25,10) gives
// 0.25, p (-5,0) gives 0 and p (120,0) gives 1.
float CBrickPlugInBlendPositions::CalculateBlendRatio(const CFPoint& p1, const CFPoint& p2, const CFPoint& p,
                                                      float* angle) {
    CFPoint line = p2 - p1;
    const float turn = line.GetAngle0To2PI();
    if (angle)
        *angle = turn;
    // Turned so that the line lies along +x.
    CFPoint point = p - p1;
    line.Rotate(-turn);
    point.Rotate(-turn);
    const float length = line.x, x = point.x;
    if (x < 0.0f)
        return 0.0f;
    if (x > length)
        return 1.0f;
    if (std::fabs(length) <= 1.0f)
        return 0.0f;
    return x / length;
}

void CBrickPlugInBlendPositions::RestartFromBegining(CRestartParams*) {
    CBrickBase* brick = GetBrick();
    if (!brick || !m_pPoint1 || !m_pPoint2)
        return;
    const CFPoint a = m_pPoint1->GetPosition(brick);
    const CFPoint b = m_pPoint2->GetPosition(brick);
    // The position objects themselves are asked whether they are the same. When they are, Update
    // keeps the brick at a fixed offset from point 1.
    m_PointsIdentical = m_pPoint1->IsSame(m_pPoint2);
    const CFPoint at = SpritePosition(brick);
    m_Ratio = 0.0f;
    // Coinciding coordinates keep ratio 0 and leave the previous reference angle, avoiding a
    // projection onto a line of zero length.
    if (a != b)
        m_Ratio = CalculateBlendRatio(a, b, at, &m_ReferenceAngle);
    // The blend point plus this offset equals the brick's position at restart, so the brick does
    // not jump.
    m_Offset = at - Blend(a, b, m_Ratio);
}

// The ratio is fixed at restart and the done flag is never raised, so inside a sequence this
// plug-in never finishes on its own.
void CBrickPlugInBlendPositions::Update(CUpdateParams*) {
    CBrickBase* brick = GetBrick();
    if (!CanMove(brick) || !m_pPoint1 || !m_pPoint2)
        return;
    const CFPoint a = m_pPoint1->GetPosition(brick);
    if (m_PointsIdentical) {
        Place(brick, a + m_Offset);                     // rides rigidly with point 1
        return;
    }
    const CFPoint b = m_pPoint2->GetPosition(brick);
    CFPoint offset = m_Offset;
    // With Rotate, the offset turns by however far the line's angle has changed since restart, so
    // the brick keeps its place relative to a rotating line.
    if (m_Rotate)
        offset.Rotate((b - a).GetAngle0To2PI() - m_ReferenceAngle);
    Place(brick, Blend(a, b, m_Ratio) + offset);
}

void CBrickPlugInBlendPositions::EditorDraw(CEditorDrawParams* params) {
    CBrickBaseEditorDrawParams* draw = EditorTarget(params);
    CBrickBase* brick = GetBrick();
    // This is drawn only for a selected brick: the line, a green mark at the blend point, and a
    // line from that mark to the brick.
    if (!draw || !draw->m_Selected || !brick || !m_pPoint1 || !m_pPoint2)
        return;
    const CFPoint a = m_pPoint1->GetPosition(brick);
    const CFPoint b = m_pPoint2->GetPosition(brick);
    const CFPoint along = Blend(a, b, m_Ratio);
    OverlaySegment(draw, a, b);
    OverlayCircle(draw, along, kOverlayGreen, kOverlayCircle);
    OverlayLine(draw, along, SpritePosition(brick), kOverlayGreen);
}

// ---- Move along a path --------------------------------------------------------------------

DEFINE_CLASS_INFO(CBrickPlugInMoveAlongPath, CBrickPlugIn, 1.0f, false)
void CBrickPlugInMoveAlongPath::AddProperties() {
    typedef CBrickPlugInMoveAlongPath C;
    SGetClassInfo()->SetGroupToPutThisIn("Move");
    AddProperty2(new CObjectProperty("Path", offsetof(C, m_Path), sizeof(CScriptReferenceToTarget), nullptr,
                                     CScriptReferenceToTarget::SGetClassInfo(), CProperty::kEditable),
                 __FILE__, __LINE__);
    CFloat* loop = new CFloat("Time To Complete One Loop", "Seconds", offsetof(C, m_TimeToCompleteOneLoop),
                              sizeof(float), nullptr, CProperty::kEditable, 5.0f, nullptr, 0.0f, 999999.0f, 0.0f);
    loop->SetLegacyName("Time To Compleat One Loop");
    AddProperty2(loop, __FILE__, __LINE__);
    AddProperty2(NewStopProperty(offsetof(C, m_Stop), "After Loop", true), __FILE__, __LINE__);
    CListProperty* type = new CListProperty("Loop Type", offsetof(C, m_LoopType), sizeof(uint32_t), nullptr,
                                            &LoopTypeArray, CProperty::kEditable, "Loop Forward", nullptr, false);
    type->SetOmmitFromAsciiFileIfDefaultValue(true);
    AddProperty2(type, __FILE__, __LINE__);
    AddProperty2(NewEaseProperty(offsetof(C, m_EaseInOut), kPathEaseDescription, true), __FILE__, __LINE__);
}

CBrickPlugInMoveAlongPath::CBrickPlugInMoveAlongPath()
    : m_TimeToCompleteOneLoop(5.0f), m_Stop(0.0f), m_LoopType(kLoopForward), m_EaseInOut(20.0f), m_Position(0.0f),
      m_Direction(1.0f), m_LoopsDone(0.0f) {
    InitProperties();
}

// A Path Name key, in any letter case, sets the name of the path reference. Every other key goes
// to the base reader.
void CBrickPlugInMoveAlongPath::ReadCustomPropertyAscii(const char* name, const char* value, CObjectStream* stream) {
    if (CJString(name).CompareNoCase(CJString("Path Name")) == 0) {
        m_Path.SetName(value);
        return;
    }
    CBrickPlugIn::ReadCustomPropertyAscii(name, value, stream);
}

// The path is looked up by name on every call and must be a CBrickPathPolygon. Anything else, or
// having no playfield, gives null.
CBrickPathPolygon* CBrickPlugInMoveAlongPath::FindPath() const {
    CPlayfield* playfield = CPlayfield::Instance();
    return playfield ? TemplateSafeCast<CBrickPathPolygon>(playfield->FindBrickByScriptingName(m_Path)) : nullptr;
}

void CBrickPlugInMoveAlongPath::RestartFromBegining(CRestartParams*) {
    // A zero loop time becomes 0.1 s in the property itself.
    if (m_TimeToCompleteOneLoop == 0.0f)
        m_TimeToCompleteOneLoop = kShortestLoop;
    m_LoopsDone = 0.0f;
    // Loop Backwards and Forth And Back start at the path's end heading back. The other loop types
    // start at its beginning heading forward.
    const bool backward = m_LoopType == kLoopBackwards || m_LoopType == kForthAndBack;
    m_Position = backward ? 1.0f : 0.0f;
    m_Direction = backward ? -1.0f : 1.0f;

    // From the point of the path nearest to the brick, whatever the loop type.
    CBrickBase* brick = GetBrick();
    CPlayfield* playfield = CPlayfield::Instance();
    CBrickBase* path = brick && playfield ? playfield->FindBrickByScriptingName(m_Path) : nullptr;
    CSprite* pathSprite = path ? path->GetOwnerSprite() : nullptr;
    const CPolygon2D* polygon = path ? path->GetCollisionPolygon(pathSprite) : nullptr;
    // A missing path, or one with fewer than two points, keeps the loop type's start.
    if (!polygon || polygon->GetNumPoints() < 2)
        return;
    const CFPoint r = SpritePosition(brick) - SpritePosition(path);
    // The search covers one edge fewer than there are points, and one fewer again when TurnsBack()
    // holds. For example, 5 points give 4 edges, or 3.
    const uint32_t edges = polygon->GetNumPoints() - 1 - (TurnsBack() ? 1 : 0);
    float along = 0.0f;
    const int32_t nearest = polygon->FindClosestLine(&r, kPathSearchRadius, nullptr, edges, &along);
    float before = 0.0f, total = 0.0f;
    // This sums the lengths of the edges before the nearest one and the lengths of all the edges
    // searched. For example, with sides 100, 50 and 50, nearest edge 1 and along 25, the position
    // is (100 + 25) / 200 = 0.625.
    for (uint32_t i = 0; i < edges; ++i) {
        if (int32_t(i) < nearest)
            before += polygon->GetSideLength(i);
        total += polygon->GetSideLength(i);
    }
    // A path without length, or none within reach, keeps the loop type's start.
    if (nearest < 0 || total <= 0.0f)
        return;
    m_Position = (before + along) / total;
}

void CBrickPlugInMoveAlongPath::Update(CUpdateParams* params) {
    // Because the path is looked up every update, a path that can no longer be found halts the
    // move.
    CBrickPathPolygon* path = FindPath();
    if (!path)
        return;                                         // neither moves nor finishes
    const bool atEnd = m_Stop == kStopAtEnd;
    if (m_LoopsDone == -1.0f || (m_Stop > 0.0f && m_LoopsDone >= m_Stop)) {
        params->m_Done = 1;
        return;
    }
    CBrickBase* brick = GetBrick();
    if (!CanMove(brick) || path->GetPolygon().GetNumPoints() < 2)
        return;
    if (m_TimeToCompleteOneLoop == 0.0f)
        m_TimeToCompleteOneLoop = kShortestLoop;
    // For example, a 5 s loop advances the position by 1/300 of the path per update.
    const float step = kStepSeconds / m_TimeToCompleteOneLoop;
    m_LoopsDone += step;
    if (m_Stop > 0.0f && m_LoopsDone >= m_Stop)
        params->m_Done = 1;                             // the whole step is still taken
    m_Position += step * m_Direction;
    // Past an end, a path for which TurnsBack() holds is clamped there and reversed. Any other
    // path wraps round, so -0.01 becomes 0.99 and 1.01 becomes 0.01. At End finishes at the first
    // end reached, but the position is still clamped or wrapped and the brick is placed in this
    // update.
    if (m_Position <= 0.0f) {
        if (atEnd) {
            params->m_Done = 1;
            m_LoopsDone = -1.0f;
        }
        if (TurnsBack()) {
            m_Position = 0.0f;
            m_Direction = -m_Direction;
        } else {
            m_Position += 1.0f;
        }
    }
    if (m_Position >= 1.0f) {
        if (atEnd) {
            params->m_Done = 1;
            m_LoopsDone = -1.0f;
        }
        if (TurnsBack()) {
            m_Position = 1.0f;
            m_Direction = -m_Direction;
        } else {
            m_Position -= 1.0f;
        }
    }
    // Easing applies only when TurnsBack() holds and the ease is above 0, so plain loops move at
    // an even rate.
    float fraction = m_Position;
    if (TurnsBack() && m_EaseInOut > 0.0f)
        fraction = EaseInOut(m_Position, m_EaseInOut * kEaseScale);
    CFPoint target;
    path->GetPointOnPolygon(fraction, TurnsBack(), &target);
    Place(brick, target);
}

void CBrickPlugInMoveAlongPath::EditorDraw(CEditorDrawParams* params) {
    CBrickBaseEditorDrawParams* draw = EditorTarget(params);
    // Only a selected brick shows its path.
    if (!draw || !draw->m_Selected)
        return;
    if (const CBrickPathPolygon* path = FindPath())
        path->DrawPath(draw->m_pFrame, TurnsBack(), OverlayColour(draw, kOverlayGreen));
}

// ---- Orbit --------------------------------------------------------------------------------

DEFINE_CLASS_INFO(CBrickPlugInOrbit, CBrickPlugIn, 1.0f, false)
void CBrickPlugInOrbit::AddProperties() {
    typedef CBrickPlugInOrbit C;
    SGetClassInfo()->SetGroupToPutThisIn("Move");
    AddProperty2(NewPositionProperty("Center", offsetof(C, m_pCenter), RelativePointClass()), __FILE__, __LINE__);
    AddProperty2(new CFloat("Seconds Per Rotation", "Seconds", offsetof(C, m_SecondsPerRotation), sizeof(float),
                            nullptr, CProperty::kEditable, 5.0f, nullptr, 0.0f, 0.0f, 0.1f),
                 __FILE__, __LINE__);
    AddProperty2(NewStopProperty(offsetof(C, m_Stop), "After Rotation", false), __FILE__, __LINE__);
}

CBrickPlugInOrbit::CBrickPlugInOrbit()
    : m_pCenter(nullptr), m_SecondsPerRotation(5.0f), m_Stop(0.0f), m_RotationsDone(0.0f), m_RadiusCaptured(false),
      m_Radius(0.0f), m_Angle(0.0f) {
    InitProperties();
}

void CBrickPlugInOrbit::ResetToDefault() {
    CBrickPlugIn::ResetToDefault();
    SetCenter(new CScriptPositionPointRelativeToBrickStartingPosition(50.0f, 0.0f));
}

void CBrickPlugInOrbit::SetCenter(CScriptPosition* center) {
    ReplacePosition(m_pCenter, center);
}

void CBrickPlugInOrbit::ReadCustomPropertyAscii(const char* name, const char* value, CObjectStream* stream) {
    // Reads a Center Point key, in any letter case, written as x,y and turns it into a point
    // relative to the brick's start. Other keys go to the base reader.
    if (CJString(name).CompareNoCase(CJString("Center Point")) != 0) {
        CBrickPlugIn::ReadCustomPropertyAscii(name, value, stream);
        return;
    }
    float x = 0.0f, y = 0.0f;
    // For example, "50,0" gives a centre at (50, 0) relative to the start. A lone "50" or a
    // non-finite number is ignored.
    if (!value || std::sscanf(value, "%f,%f", &x, &y) != 2 || !std::isfinite(x) || !std::isfinite(y))
        return;                                         // not a point: the centre stays
    SetCenter(new CScriptPositionPointRelativeToBrickStartingPosition(x, y));
}

void CBrickPlugInOrbit::RestartFromBegining(CRestartParams*) {
    CBrickBase* brick = GetBrick();
    if (!m_pCenter || !brick)
        return;
    // A time of 0 becomes 0.1 s. A negative time is kept, and it turns the orbit the other way.
    if (m_SecondsPerRotation == 0.0f)
        m_SecondsPerRotation = kShortestLoop;
    m_RotationsDone = 0.0f;
    const CFPoint v = SpritePosition(brick) - m_pCenter->GetPosition(brick);
    // The angle starts at the brick's current bearing from the centre, so the orbit carries on
    // from where the brick is.
    m_Angle = v.GetAngle0To2PI();
    // Later restarts keep the first radius, so a sequence can resume the orbit.
    if (!m_RadiusCaptured) {
        m_Radius = v.GetLength();
        m_RadiusCaptured = true;
    }
}

void CBrickPlugInOrbit::Update(CUpdateParams* params) {
    // The test is strictly greater, so with Stop 1 done is reported on the first update after the
    // count exceeds 1. Stop 0 and Never never finish.
    if (m_Stop > 0.0f && m_RotationsDone > m_Stop) {
        params->m_Done = 1;
        return;
    }
    CBrickBase* brick = GetBrick();
    if (!CanMove(brick) || !m_pCenter)
        return;
    if (m_SecondsPerRotation == 0.0f)
        m_SecondsPerRotation = kShortestLoop;
    // For example, at 5 s per rotation turns is 1/300, so the angle grows by about 0.0209 radians
    // per update. The count adds the magnitude, so a reversed orbit counts up too.
    const float turns = kStepSeconds / m_SecondsPerRotation;
    m_RotationsDone += std::fabs(turns);
    m_Angle += kTwoPi * turns;
    // One correction in each direction keeps the angle within 0 to 2π for any step of less than a
    // full turn.
    if (m_Angle < 0.0f)
        m_Angle += kTwoPi;
    if (m_Angle >= kTwoPi)
        m_Angle -= kTwoPi;
    // The position is rebuilt from the radius and angle on every update, so the brick stays on its
    // circle even when the centre moves.
    CFPoint arm(m_Radius, 0.0f);
    arm.Rotate(m_Angle);
    Place(brick, m_pCenter->GetPosition(brick) + arm);
}

void CBrickPlugInOrbit::EditorDraw(CEditorDrawParams* params) {
    CBrickBaseEditorDrawParams* draw = EditorTarget(params);
    CBrickBase* brick = GetBrick();
    if (!draw || !brick || !m_pCenter)
        return;
    const CFPoint centre = m_pCenter->GetPosition(brick);
    OverlayCircle(draw, centre, kOverlayGreen, kOverlayCircle);
    // The drawn circle uses the brick's current distance from the centre, not the captured radius.
    OverlayCircle(draw, centre, kOverlayGreen, (SpritePosition(brick) - centre).GetLength());
}
