#pragma once
// Brick plug-ins: small reflected behaviours hung in a tree under each brick
// (move, wait, trigger, remove). A composite forwards every call to its
// children in index order, asking for the count before each visit, skipping
// empty entries, and hands each child the same parameter record, in which a
// child reports back by setting a flag. The root of every brick's tree is an
// embedded CBrickPlugInSimultaneous, whose children all run every frame; a
// CBrickPlugInSequence runs one step at a time and moves on when the step
// reports that it is done.
// The names of the messages that travel through plug-in trees live here too.

#include <cstdint>

#include "foundation/Array.h"
#include "objects/Message.h"
#include "objects/Object.h"

class CCodeTableList;

class CBrickBase;
class CBrickBaseEditorDrawParams;
class CFrameInterface;
class CHitterOfBricks;

class CBrickPlugIn : public CObject {
    DECLARE_CLASS_INFO(CBrickPlugIn)
public:
    struct CUpdateParams            { float m_Step; uint32_t m_Done; };     // done: set by a finished plug-in
    struct CSelfDestructiveParams   { uint32_t m_Destroyed; };              // set when the brick went away
    struct CRestartParams           {};
    struct CDrawParams              { CFrameInterface* m_pSurface; };
    struct CEditorDrawParams        { CBrickBaseEditorDrawParams* m_pBrickParams; };

                        CBrickPlugIn() : m_pBrick(nullptr)  { InitProperties(); }
                        ~CBrickPlugIn() override            { FreeProperties(); }

    virtual void        HandleMessage(CMessage*)            {}
    virtual void        AttachToBrick(CBrickBase* brick)    { m_pBrick = brick; }
    virtual void        Update(CUpdateParams*)              {}
    virtual void        RestartFromBegining(CRestartParams*) {}
    virtual void        DoSelfDestructiveBehavior(CSelfDestructiveParams*) {}
    virtual void        EditorDraw(CEditorDrawParams*)      {}
    virtual void        Draw(CDrawParams*)                  {}

    CBrickBase*         GetBrick() const                    { return m_pBrick; }

private:
    CBrickBase*         m_pBrick;                           // not owned; null until attached
};

// A plug-in made of plug-ins: every call goes to the active children too.
class CBrickPlugInProxy : public CBrickPlugIn {
    DECLARE_CLASS_INFO(CBrickPlugInProxy)
public:
                        CBrickPlugInProxy()                 { InitProperties(); }
                        ~CBrickPlugInProxy() override       { FreeProperties(); }

    void                HandleMessage(CMessage* message) override;
    void                AttachToBrick(CBrickBase* brick) override;          // all children
    void                Update(CUpdateParams* params) override;
    void                RestartFromBegining(CRestartParams* params) override;
    void                DoSelfDestructiveBehavior(CSelfDestructiveParams* params) override;  // stops at the first that went
    void                EditorDraw(CEditorDrawParams* params) override;     // all children
    void                Draw(CDrawParams* params) override;

    virtual uint32_t    GetTotalNumberOfTargets() const = 0;
    virtual CBrickPlugIn* GetTarget(uint32_t index) const = 0;              // may be null
    virtual uint32_t    GetNumberOfActiveTargets() const    { return GetTotalNumberOfTargets(); }
    virtual CBrickPlugIn* GetActiveTarget(uint32_t index) const { return GetTarget(index); }
};

// Runs all its children every frame; the root of a brick's tree.
class CBrickPlugInSimultaneous : public CBrickPlugInProxy {
    DECLARE_CLASS_INFO(CBrickPlugInSimultaneous)
public:
                        CBrickPlugInSimultaneous()          { InitProperties(); }
                        ~CBrickPlugInSimultaneous() override { FreeProperties(); }   // the children too

    uint32_t            GetTotalNumberOfTargets() const override    { return m_PlugIns.GetCount(); }
    CBrickPlugIn*       GetTarget(uint32_t index) const override    { return m_PlugIns[index]; }

    void                AddPlugIn(CBrickPlugIn* plugIn);    // owned from now on, attached to the root's brick
    // The current children are destroyed; a simultaneous block hands over its
    // children and is destroyed, anything else (null too) becomes the one child.
    void                ReplaceAllPlugIns(CBrickPlugIn* plugIn);
    void                DetachPlugIns(CBrickPlugIn* plugIn);    // the first entry equal to it; not destroyed

private:
    CArrayPOD<CBrickPlugIn*> m_PlugIns;                     // "Simultaneous PlugIns"; owned, entries may be null
};

// Runs one step at a time: the step is updated until it raises the done flag,
// which the sequence takes for itself, then the next step is restarted (and
// first updated in the following frame). After the last step it starts over
// or stays past the end, reporting done on every update.
class CBrickPlugInSequence : public CBrickPlugInProxy {
    DECLARE_CLASS_INFO(CBrickPlugInSequence)
public:
    enum : uint32_t { kRepeatSequence = 0, kStop = 1 };    // "When Done", rows of DoneOptionsArray

                        CBrickPlugInSequence() : m_WhenDone(kRepeatSequence), m_CurrentStepIndex(0) { InitProperties(); }
                        ~CBrickPlugInSequence() override    { FreeProperties(); }   // the steps too

    void                HandleMessage(CMessage* message) override;  // the step first, then an advance
    void                Update(CUpdateParams* params) override;
    void                RestartFromBegining(CRestartParams* params) override;   // step 0 only

    uint32_t            GetTotalNumberOfTargets() const override    { return m_PlugIns.GetCount(); }
    CBrickPlugIn*       GetTarget(uint32_t index) const override    { return m_PlugIns[index]; }
    uint32_t            GetNumberOfActiveTargets() const override   { return IsExhausted() ? 0 : 1; }
    CBrickPlugIn*       GetActiveTarget(uint32_t) const override    { return IsExhausted() ? nullptr : m_PlugIns[m_CurrentStepIndex]; }

    void                AdvanceToNextItemInSequence();      // restarts the step it reaches
    void                AddStep(CBrickPlugIn* step)         { m_PlugIns.Add(step); }   // owned; may be null
    uint32_t            GetCurrentStepIndex() const         { return m_CurrentStepIndex; }
    uint32_t            GetWhenDone() const                 { return m_WhenDone; }
    void                SetWhenDone(uint32_t code)          { m_WhenDone = code; }

private:
    bool                IsExhausted() const                 { return m_CurrentStepIndex >= m_PlugIns.GetCount(); }

    CArrayPOD<CBrickPlugIn*> m_PlugIns;                     // "Steps"; owned, entries may be null
    uint32_t            m_WhenDone;                         // "When Done"
    uint32_t            m_CurrentStepIndex;                 // "Current Step Index", 0-based
};

extern CCodeTableList   DoneOptionsArray;                   // "Repeat Sequence", "Stop"

// Tells a brick's plug-ins which ball or shot hit it.
class CBrickHitByBallOrShotMessage : public CMessage {
public:
    explicit            CBrickHitByBallOrShotMessage(CHitterOfBricks* hitter) : CMessage(MessageID), m_pHitter(hitter) {}

    CHitterOfBricks*    GetHitter() const                   { return m_pHitter; }

    static uint32_t     MessageID;                          // "CBrickHitByBallOrShotMessage"

private:
    CHitterOfBricks*    m_pHitter;                          // not owned
};

extern uint32_t         s_BrickDestroyedMessageID;          // "BrickDestroyed"
extern uint32_t         s_TriggeredMessageID;               // "Triggered"
extern uint32_t         AdvanceToNextItemInSequenceMessageID;   // "AdvanceToNextItemInSequence"
extern uint32_t         s_BallOutOfPlayMessageID;           // "BallOutOfPlay"
