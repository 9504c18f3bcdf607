#pragma once
// The movement words of brick scripts, the editor group "Move": a glide to a
// point, a shuttle between two points, a fixed place between two (possibly
// moving) positions, a walk along a path polygon and an orbit. All count the
// fixed step of 1/60 s themselves, in single precision, so a move of T
// seconds takes about 60 T updates whatever the frame rate; all leave a brick
// that plug-ins may not move alone; all place their brick through
// MoveToPosition without shoving or colliding. The point-to-point moves land
// on whole pixels, path and orbit do not. Script positions are asked afresh
// every update, so a named position carries its followers along.

#include <cstdint>

#include "bricks/BrickPlugIn.h"
#include "bricks/ScriptReferenceToTarget.h"
#include "foundation/Point.h"

class CBrickPathPolygon;
class CCodeTableList;
class CScriptPosition;

// Glides once from wherever the brick is to "End Point", then reports done.
class CBrickPlugInMoveToPoint : public CBrickPlugIn {
    DECLARE_CLASS_INFO(CBrickPlugInMoveToPoint)
public:
                        CBrickPlugInMoveToPoint();
                        ~CBrickPlugInMoveToPoint() override { FreeProperties(); }

    void                ResetToDefault() override;          // the end point: relative (100, 0)
    void                RestartFromBegining(CRestartParams* params) override;
    void                Update(CUpdateParams* params) override;
    void                EditorDraw(CEditorDrawParams* params) override;

    CScriptPosition*    GetEndPoint() const                 { return m_pEndPoint; }
    void                SetEndPoint(CScriptPosition* point); // owned; the old one is deleted
    float               GetTimeToComplete() const           { return m_TimeToComplete; }
    void                SetTimeToComplete(float seconds)    { m_TimeToComplete = seconds; }
    void                SetEaseInOut(float percent)         { m_EaseInOut = percent; }
    float               GetProgress() const                 { return m_Progress; }

private:
    CScriptPosition*    m_pEndPoint;                        // "End Point"; owned, may be null
    float               m_TimeToComplete;                   // "Time To Complete", seconds
    float               m_EaseInOut;                        // "Ease InOut", %
    float               m_Progress;                         // 0 .. 1
    CFPoint             m_StartPosition;
};

// Shuttles between "Point 1" and "Point 2", a leg every "Time To Complete One
// Leg" seconds, until "Stop" legs of time have passed (0 and "Never": never)
// or, with "At End", until it first reaches an end.
class CBrickPlugInMoveBetweenPoints : public CBrickPlugIn {
    DECLARE_CLASS_INFO(CBrickPlugInMoveBetweenPoints)
public:
    enum : uint32_t {                                       // "Start Type", rows of StartTypeArray
        kStartAlongLine = 0,                                // from the point of the line nearest to it
        kStartInSync    = 1,                                // from point 1, keeping its offset from it
        kStartAtPoint1  = 2                                 // snapped onto point 1
    };
    static constexpr float kStopAtEnd = -1.0f;              // "Stop" special values
    static constexpr float kStopNever = -2.0f;

                        CBrickPlugInMoveBetweenPoints();
                        ~CBrickPlugInMoveBetweenPoints() override { FreeProperties(); }

    void                ResetToDefault() override;          // relative (0, 0) and (100, 0)
    void                RestartFromBegining(CRestartParams* params) override;
    void                Update(CUpdateParams* params) override;
    void                EditorDraw(CEditorDrawParams* params) override;

    void                SetPoints(CScriptPosition* point1, CScriptPosition* point2);   // owned; old ones deleted
    void                SetTimeToCompleteOneLeg(float seconds) { m_TimeToCompleteOneLeg = seconds; }
    void                SetStop(float legs)                 { m_Stop = legs; }
    void                SetEaseInOut(float percent)         { m_EaseInOut = percent; }
    void                SetStartType(uint32_t code)         { m_StartType = code; }
    float               GetLegsDone() const                 { return m_LegsDone; }
    float               GetRatio() const                    { return m_Ratio; }

private:
    CScriptPosition*    m_pPoint1;                          // "Point 1"; owned, may be null
    CScriptPosition*    m_pPoint2;                          // "Point 2"
    float               m_TimeToCompleteOneLeg;             // "Time To Complete One Leg", seconds
    float               m_Stop;                             // "Stop", legs; kStopAtEnd, kStopNever
    float               m_EaseInOut;                        // "Ease InOut", %
    uint32_t            m_StartType;                        // "Start Type"
    float               m_LegsDone;                         // in legs of time; -1 once stopped at an end
    float               m_Ratio;                            // 0 at point 1, 1 at point 2
    float               m_Direction;                        // +1 or -1
    CFPoint             m_Offset;                           // from the line
};

extern CCodeTableList   StartTypeArray;

// Keeps its brick at a fixed place relative to "Point 1" and "Point 2", with
// "Rotate" turning that place with the line between them. Never done.
class CBrickPlugInBlendPositions : public CBrickPlugIn {
    DECLARE_CLASS_INFO(CBrickPlugInBlendPositions)
public:
                        CBrickPlugInBlendPositions();
                        ~CBrickPlugInBlendPositions() override { FreeProperties(); }

    void                RestartFromBegining(CRestartParams* params) override;
    void                Update(CUpdateParams* params) override;
    void                EditorDraw(CEditorDrawParams* params) override;   // only for the selected brick

    void                SetPoints(CScriptPosition* point1, CScriptPosition* point2);   // owned; old ones deleted
    void                SetRotate(bool rotate)              { m_Rotate = rotate; }
    float               GetRatio() const                    { return m_Ratio; }

    // Where p lies along the segment from p1 to p2, 0 to 1 (0 for a segment of
    // a pixel or less); the segment's angle in [0, 2 pi) goes to angle when asked.
    static float        CalculateBlendRatio(const CFPoint& p1, const CFPoint& p2, const CFPoint& p, float* angle);

private:
    CScriptPosition*    m_pPoint1;                          // "Point 1"; owned, may be null
    CScriptPosition*    m_pPoint2;                          // "Point 2"
    bool                m_Rotate;                           // "Rotate"
    CFPoint             m_Offset;
    float               m_Ratio;
    float               m_ReferenceAngle;                   // the line's angle at the restart, radians
    bool                m_PointsIdentical;                  // both points are the same position
};

// Walks its brick along the path of the path polygon brick "Path" names, a
// pass from end to end every "Time To Complete One Loop" seconds, looping or
// turning back at the ends. Starts from the point of the path nearest to it.
class CBrickPlugInMoveAlongPath : public CBrickPlugIn {
    DECLARE_CLASS_INFO(CBrickPlugInMoveAlongPath)
public:
    enum : uint32_t {                                       // "Loop Type", rows of LoopTypeArray
        kLoopForward    = 0,
        kLoopBackwards  = 1,
        kBackAndForth   = 2,                                // these two leave the closing edge out
        kForthAndBack   = 3
    };
    static constexpr float kStopAtEnd = -1.0f;
    static constexpr float kStopNever = -2.0f;

                        CBrickPlugInMoveAlongPath();
                        ~CBrickPlugInMoveAlongPath() override { FreeProperties(); }

    void                RestartFromBegining(CRestartParams* params) override;
    void                Update(CUpdateParams* params) override;
    void                EditorDraw(CEditorDrawParams* params) override;   // only for the selected brick
    void                ReadCustomPropertyAscii(const char* name, const char* value, CObjectStream* stream) override;

    CScriptReferenceToTarget* GetPath()                     { return &m_Path; }
    float               GetTimeToCompleteOneLoop() const    { return m_TimeToCompleteOneLoop; }
    void                SetTimeToCompleteOneLoop(float seconds) { m_TimeToCompleteOneLoop = seconds; }
    void                SetStop(float loops)                { m_Stop = loops; }
    void                SetLoopType(uint32_t code)          { m_LoopType = code; }
    void                SetEaseInOut(float percent)         { m_EaseInOut = percent; }
    float               GetPosition() const                 { return m_Position; }
    float               GetLoopsDone() const                { return m_LoopsDone; }

private:
    bool                TurnsBack() const                   { return m_LoopType >= kBackAndForth; }
    CBrickPathPolygon*  FindPath() const;                   // null unless "Path" names a path polygon

    CScriptReferenceToTarget m_Path;                        // "Path"; old files: "Path Name"
    float               m_TimeToCompleteOneLoop;            // "Time To Complete One Loop", seconds
    float               m_Stop;                             // "Stop", loops; kStopAtEnd, kStopNever
    uint32_t            m_LoopType;                         // "Loop Type"
    float               m_EaseInOut;                        // "Ease InOut", %; turning types only
    float               m_Position;                         // 0 .. 1 of the path's length
    float               m_Direction;                        // +1 or -1
    float               m_LoopsDone;                        // in loops of time; -1 once stopped at an end
};

extern CCodeTableList   LoopTypeArray;

// Circles its brick around "Center" at the distance it had at its first
// restart, a turn every "Seconds Per Rotation" seconds (clockwise on screen;
// a negative time turns the other way).
class CBrickPlugInOrbit : public CBrickPlugIn {
    DECLARE_CLASS_INFO(CBrickPlugInOrbit)
public:
    static constexpr float kStopNever = -2.0f;

                        CBrickPlugInOrbit();
                        ~CBrickPlugInOrbit() override       { FreeProperties(); }

    void                ResetToDefault() override;          // the centre: relative (50, 0)
    void                RestartFromBegining(CRestartParams* params) override;
    void                Update(CUpdateParams* params) override;
    void                EditorDraw(CEditorDrawParams* params) override;
    // "Center Point=x,y" of old files: a relative point; a value that is not two numbers is ignored.
    void                ReadCustomPropertyAscii(const char* name, const char* value, CObjectStream* stream) override;

    CScriptPosition*    GetCenter() const                   { return m_pCenter; }
    void                SetCenter(CScriptPosition* center); // owned; the old one is deleted
    float               GetSecondsPerRotation() const       { return m_SecondsPerRotation; }
    void                SetSecondsPerRotation(float seconds) { m_SecondsPerRotation = seconds; }
    void                SetStop(float rotations)            { m_Stop = rotations; }
    float               GetAngle() const                    { return m_Angle; }
    float               GetRadius() const                   { return m_Radius; }
    float               GetRotationsDone() const            { return m_RotationsDone; }

private:
    CScriptPosition*    m_pCenter;                          // "Center"; owned, may be null
    float               m_SecondsPerRotation;               // "Seconds Per Rotation"
    float               m_Stop;                             // "Stop", rotations; kStopNever
    float               m_RotationsDone;
    bool                m_RadiusCaptured;                   // at the first restart only
    float               m_Radius;
    float               m_Angle;                            // radians, [0, 2 pi)
};
