#pragma once
// Brick plug-ins: small reflected behaviours hung in a tree under each brick
// (move, wait, trigger, remove). A composite forwards every call to its
// children in index order, asking for the count before each visit, skipping
// empty entries, and hands each child the same parameter record, in which a
// child reports back by setting a flag. The root of every brick's tree is an
// embedded CBrickPlugInSimultaneous, whose children all run every frame.
// The names of the messages that travel through plug-in trees live here too.

#include <cstdint>

#include "foundation/Array.h"
#include "objects/Message.h"
#include "objects/Object.h"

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
