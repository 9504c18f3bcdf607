#pragma once
// Places named in brick scripts, in sprite coordinates: a point relative to
// where the scripted brick was laid, a fixed point, or wherever a brick of a
// scripting name is now (its last known place once it is gone).

#include "bricks/ScriptReferenceToTarget.h"
#include "foundation/Point.h"
#include "objects/Object.h"

class CBrickBase;

class CScriptPosition : public CObject {
    DECLARE_CLASS_INFO(CScriptPosition)
public:
                        CScriptPosition()                   { InitProperties(); }
                        ~CScriptPosition() override         { FreeProperties(); }

    virtual void        AdjustRelativePosition(const CFPoint*) {}   // the editor moved the brick by minus this
    virtual CFPoint     GetPosition(CBrickBase* brick) = 0;         // for the brick whose script asks
};

// "Relative Point": the brick's starting place plus "Position"; it does not follow the brick.
class CScriptPositionPointRelativeToBrickStartingPosition : public CScriptPosition {
    DECLARE_CLASS_INFO(CScriptPositionPointRelativeToBrickStartingPosition)
public:
                        CScriptPositionPointRelativeToBrickStartingPosition() : m_Position(0.0f, 0.0f) { InitProperties(); }
                        CScriptPositionPointRelativeToBrickStartingPosition(float x, float y);
                        ~CScriptPositionPointRelativeToBrickStartingPosition() override { FreeProperties(); }

    void                AdjustRelativePosition(const CFPoint* delta) override;
    CFPoint             GetPosition(CBrickBase* brick) override;

private:
    CFPoint             m_Position;                         // "Position"
};

class CScriptPositionAbsolutePoint : public CScriptPosition {
    DECLARE_CLASS_INFO(CScriptPositionAbsolutePoint)
public:
                        CScriptPositionAbsolutePoint() : m_Position(0.0f, 0.0f) { InitProperties(); }
                        ~CScriptPositionAbsolutePoint() override { FreeProperties(); }

    CFPoint             GetPosition(CBrickBase*) override   { return m_Position; }
    void                SetPosition(const CFPoint& at)      { m_Position = at; }

private:
    CFPoint             m_Position;                         // "Position"
};

// Follows the first brick of the name in the brick list, through the name cache.
class CScriptPositionNamedObject : public CScriptPosition {
    DECLARE_CLASS_INFO(CScriptPositionNamedObject)
public:
                        CScriptPositionNamedObject() : m_LastKnownPosition(-1.0f, -1.0f) { InitProperties(); }
                        ~CScriptPositionNamedObject() override { FreeProperties(); }

    CFPoint             GetPosition(CBrickBase* brick) override;
    void                ReadCustomPropertyAscii(const char* name, const char* value, CObjectStream* stream) override;
    CScriptReferenceToTarget* GetTarget()                   { return &m_Target; }

private:
    CScriptReferenceToTarget m_Target;                      // "Position"; old files: "Position Name"
    CFPoint             m_LastKnownPosition;                // not stored; (-1, -1) until found
};
