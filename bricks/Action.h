#pragma once
// Scripted actions: small reflected objects that do one thing when executed
// (play a sound, advance the sequences of named bricks) or run other actions
// together, at random or one after another. The trigger plug-ins run them;
// they are stored with the brick in the round file. Actions are only ever
// run through CallExecute, which refuses a fifth nested run of one object,
// so triggers that lead back to their own action cannot recurse for ever.

#include <cstdint>

#include "bricks/ScriptReferenceToTarget.h"
#include "foundation/Array.h"
#include "objects/Object.h"
#include "objects/Translator.h"

class CCodeTableList;
class CFrameInterface;

class CAction : public CObject {
    DECLARE_CLASS_INFO(CAction)
public:
    struct CExecuteParams       { uint32_t m_Result; };         // 0 on entry; 1: the action took effect
    struct CEditorDrawParams    { CFrameInterface* m_pSurface; };

    static constexpr uint32_t kMaxNestedExecutions = 4;

                        CAction() : m_ReentryDepth(0)       { InitProperties(); }
                        ~CAction() override                 { FreeProperties(); }

    virtual void        Execute(CExecuteParams* params) = 0;
    virtual void        CallExecute(CExecuteParams* params);
    virtual void        EditorDraw(CEditorDrawParams*)      {}

private:
    uint32_t            m_ReentryDepth;                     // runs of this object in progress
};

// Plays one sound of the sound list.
class CActionPlaySound : public CAction {
    DECLARE_CLASS_INFO(CActionPlaySound)
public:
                        CActionPlaySound() : m_Sound(0)     { InitProperties(); }
                        ~CActionPlaySound() override        { FreeProperties(); }

    void                Execute(CExecuteParams* params) override;
    void                SetSound(uint32_t index)            { m_Sound = index; }

private:
    uint32_t            m_Sound;                            // "Sound", of SoundList
};

// The composites own their actions; entries may be empty.
class CActionMultipleActions : public CAction {
    DECLARE_CLASS_INFO(CActionMultipleActions)
public:
                        CActionMultipleActions()            { InitProperties(); }
                        ~CActionMultipleActions() override  { FreeProperties(); }

    uint32_t            GetNumActions() const               { return m_pActions.GetCount(); }
    void                AddAction(CAction* action)          { m_pActions.Add(action); }    // owned; may be null
    CAction*            GetAction(uint32_t index) const     { return m_pActions[index]; }
    CAction*            DetachAction(uint32_t index);       // no longer owned; an empty entry stays
    void                GetDescription(CJString& out, const char* wordToRemove = nullptr) override;
    void                EditorDraw(CEditorDrawParams* params) override;

protected:
    CArrayPOD<CAction*> m_pActions;                         // "Action"
};

// Runs every entry, in order.
class CActionSimultaneousActions : public CActionMultipleActions {
    DECLARE_CLASS_INFO(CActionSimultaneousActions)
public:
                        CActionSimultaneousActions()        { InitProperties(); }
                        ~CActionSimultaneousActions() override { FreeProperties(); }

    void                Execute(CExecuteParams* params) override;
};

// Runs one entry drawn from NetRand; an empty entry drawn does nothing.
class CActionRandomAction : public CActionMultipleActions {
    DECLARE_CLASS_INFO(CActionRandomAction)
public:
                        CActionRandomAction()               { InitProperties(); }
                        ~CActionRandomAction() override     { FreeProperties(); }

    void                Execute(CExecuteParams* params) override;
};

// Runs the next entry on each execution; "When Done" decides what follows the last.
class CActionSequence : public CActionMultipleActions {
    DECLARE_CLASS_INFO(CActionSequence)
public:
    enum : uint32_t { kRepeatSequence = 0, kRepeatLastAction = 1, kDoNothing = 2 };   // SeriesDoneOptionList

                        CActionSequence() : m_NextActionIndex(0), m_WhenDone(kRepeatSequence) { InitProperties(); }
                        ~CActionSequence() override         { FreeProperties(); }

    void                Execute(CExecuteParams* params) override;
    virtual void        AtTopOfList()                       {}  // a pass over the entries begins

    void                SetWhenDone(uint32_t code)          { m_WhenDone = code; }
    uint32_t            GetNextActionIndex() const          { return m_NextActionIndex; }

private:
    uint32_t            m_NextActionIndex;                  // "Debug/Next Action Index"
    uint32_t            m_WhenDone;                         // "When Done"
};

// A sequence whose entries are shuffled (with NetRand) at the top of every pass.
class CActionShuffledSequence : public CActionSequence {
    DECLARE_CLASS_INFO(CActionShuffledSequence)
public:
                        CActionShuffledSequence()           { InitProperties(); }
                        ~CActionShuffledSequence() override { FreeProperties(); }

    void                AtTopOfList() override;
};

// Sends "AdvanceToNextItemInSequence" to every brick of a name; the result is
// 1 when any brick's sequence took it.
class CAdvanceToNextItemInSequence : public CAction {
    DECLARE_CLASS_INFO(CAdvanceToNextItemInSequence)
public:
                        CAdvanceToNextItemInSequence()      { InitProperties(); }
                        ~CAdvanceToNextItemInSequence() override { FreeProperties(); }

    void                Execute(CExecuteParams* params) override;
    CScriptReferenceToTarget* GetTarget()                   { return &m_Target; }

private:
    CScriptReferenceToTarget m_Target;                      // "Brick With Sequence"
};

// The object editor's conversions of an action where it stands (registered at
// start-up with the other translators). The two below keep their offered text
// each in a string of its own, so two offers shown together read right.
class CActionToSimultaneousActionsTranslator : public CTranslator {
public:
    const char*         CanTranslate(const CObject* object, CClassInfo** target) override;
    CObject*            DoTranslate(CObject* object) override;  // the action becomes the only entry

private:
    CJString            m_Offer;                            // "Simultaneous Actions(<class>, ...)"
};

class CMultiActionToActionTranslator : public CTranslator {
public:
    const char*         CanTranslate(const CObject* object, CClassInfo** target) override;  // at most one entry
    CObject*            DoTranslate(CObject* object) override;  // the entry, detached; may be null

private:
    CJString            m_Offer;                            // "Single Action" or "Single <kind> action"
};

extern CActionToSimultaneousActionsTranslator ActionToMultiActionTranslator;
extern CMultiActionToActionTranslator MultiActionToActionTranslator;
extern CCodeTableList   SeriesDoneOptionList;               // "Repeat Sequence", "Repeat Last Action", "Do Nothing"
