#pragma once
// The timing, trigger and self-removal words of brick scripts: two waits
// (for a time, or for named bricks to go), three plug-ins that remove their
// brick (destroying it with its effects, destroying it once it has left the
// playfield, or deleting it silently) and three that run a scripted action
// (when the brick is destroyed, when it is hit, every so often). Their timers
// count the fixed step of 1/60 s themselves, in single precision.

#include "bricks/BrickPlugIn.h"
#include "bricks/ScriptReferenceToTarget.h"

class CAction;

// Done from the update on which its time has run out, until restarted.
class CBrickPlugInWaitXSeconds : public CBrickPlugIn {
    DECLARE_CLASS_INFO(CBrickPlugInWaitXSeconds)
public:
                        CBrickPlugInWaitXSeconds() : m_TimeToWait(2.0f), m_TimeLeft(0.0f) { InitProperties(); }
                        ~CBrickPlugInWaitXSeconds() override { FreeProperties(); }

    void                RestartFromBegining(CRestartParams* params) override;
    void                Update(CUpdateParams* params) override;
    void                GetDescription(CJString& out, const char* wordToRemove = nullptr) override;

    void                SetTimeToWait(float seconds)        { m_TimeToWait = seconds; }
    float               GetTimeLeft() const                 { return m_TimeLeft; }

private:
    float               m_TimeToWait;                       // "Time To Wait", seconds
    float               m_TimeLeft;
};

// Destroys its brick, with all that destruction does; a brick that refuses
// is tried again on every update.
class CBrickPlugInDestroySelf : public CBrickPlugIn {
    DECLARE_CLASS_INFO(CBrickPlugInDestroySelf)
public:
                        CBrickPlugInDestroySelf()           { InitProperties(); }
                        ~CBrickPlugInDestroySelf() override { FreeProperties(); }

    void                Update(CUpdateParams* params) override;
};

// Destroys its brick once its outline has left the playfield.
class CBrickPlugInDestroySelfIfOffScreen : public CBrickPlugIn {
    DECLARE_CLASS_INFO(CBrickPlugInDestroySelfIfOffScreen)
public:
                        CBrickPlugInDestroySelfIfOffScreen() { InitProperties(); }
                        ~CBrickPlugInDestroySelfIfOffScreen() override { FreeProperties(); }

    void                Update(CUpdateParams* params) override;
};

// Removes its brick silently: no sound, effects, power-up, score or message.
class CBrickPlugInDeleteSelf : public CBrickPlugIn {
    DECLARE_CLASS_INFO(CBrickPlugInDeleteSelf)
public:
                        CBrickPlugInDeleteSelf()            { InitProperties(); }
                        ~CBrickPlugInDeleteSelf() override  { FreeProperties(); }

    void                Update(CUpdateParams* params) override;
};

// Done once no brick in play carries the "Trigger Brick" name (at once for an empty name).
class CBrickPlugInWaitForBrickToBeDestroyed : public CBrickPlugIn {
    DECLARE_CLASS_INFO(CBrickPlugInWaitForBrickToBeDestroyed)
public:
                        CBrickPlugInWaitForBrickToBeDestroyed() { InitProperties(); }
                        ~CBrickPlugInWaitForBrickToBeDestroyed() override { FreeProperties(); }

    void                Update(CUpdateParams* params) override;
    void                ReadCustomPropertyAscii(const char* name, const char* value, CObjectStream* stream) override;
    CScriptReferenceToTarget* GetTriggerBrick()             { return &m_TriggerBrick; }

private:
    CScriptReferenceToTarget m_TriggerBrick;                // "Trigger Brick"; old files: "Trigger Brick Name"
};

// Runs its action when its brick is destroyed.
class CBrickPlugInTriggerActionWhenDestroyed : public CBrickPlugIn {
    DECLARE_CLASS_INFO(CBrickPlugInTriggerActionWhenDestroyed)
public:
                        CBrickPlugInTriggerActionWhenDestroyed() : m_pAction(nullptr) { InitProperties(); }
                        ~CBrickPlugInTriggerActionWhenDestroyed() override { FreeProperties(); }   // the action too

    void                HandleMessage(CMessage* message) override;
    void                EditorDraw(CEditorDrawParams* params) override;
    void                SetAction(CAction* action)          { m_pAction = action; }   // owned; the old one is not freed

private:
    CAction*            m_pAction;                          // "Action"; owned, may be null
};

// Runs its action when its brick is hit, then tells the brick "Triggered";
// hits within the retrigger window after that are ignored.
class CBrickPlugInTriggerActionWhenHit : public CBrickPlugIn {
    DECLARE_CLASS_INFO(CBrickPlugInTriggerActionWhenHit)
public:
                        CBrickPlugInTriggerActionWhenHit()
                            : m_pAction(nullptr), m_RetriggerDisallowTime(0.5f), m_FramesLeft(0) { InitProperties(); }
                        ~CBrickPlugInTriggerActionWhenHit() override { FreeProperties(); }

    void                HandleMessage(CMessage* message) override;
    void                Update(CUpdateParams* params) override;
    void                EditorDraw(CEditorDrawParams* params) override;
    void                SetAction(CAction* action)          { m_pAction = action; }
    void                SetRetriggerDisallowTime(float seconds) { m_RetriggerDisallowTime = seconds; }
    uint32_t            GetFramesLeft() const               { return m_FramesLeft; }

private:
    CAction*            m_pAction;                          // "Action"; owned, may be null
    float               m_RetriggerDisallowTime;            // "Retrigger Disallow Time", seconds
    uint32_t            m_FramesLeft;                       // of the window; 0: a hit triggers
};

// Runs its action every "Time To Wait" seconds, "Repeat Limit" times (0:
// without end), then reports done. Finished, and so silent, until restarted.
class CBrickPlugInTriggerActionEveryXSeconds : public CBrickPlugIn {
    DECLARE_CLASS_INFO(CBrickPlugInTriggerActionEveryXSeconds)
public:
    static constexpr uint32_t kUnlimited = 0;

                        CBrickPlugInTriggerActionEveryXSeconds()
                            : m_pAction(nullptr), m_TimeToWait(2.0f), m_TimeLeft(0.0f), m_RepeatLimit(1),
                              m_RepeatsLeft(0), m_Finished(1) { InitProperties(); }
                        ~CBrickPlugInTriggerActionEveryXSeconds() override { FreeProperties(); }

    void                RestartFromBegining(CRestartParams* params) override;
    void                Update(CUpdateParams* params) override;
    void                EditorDraw(CEditorDrawParams* params) override;
    void                GetDescription(CJString& out, const char* wordToRemove = nullptr) override;
    void                SetAction(CAction* action)          { m_pAction = action; }
    void                SetTimeToWait(float seconds)        { m_TimeToWait = seconds; }
    void                SetRepeatLimit(uint32_t limit)      { m_RepeatLimit = limit; }

private:
    CAction*            m_pAction;                          // "Action"; owned, may be null
    float               m_TimeToWait;                       // "Time To Wait", seconds
    float               m_TimeLeft;
    uint32_t            m_RepeatLimit;                      // "Repeat Limit"; 0 "Unlimited"
    uint32_t            m_RepeatsLeft;
    uint32_t            m_Finished;
};
