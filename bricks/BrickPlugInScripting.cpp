/*
 * Runs the brick-script plug-ins: waits that report done through m_Done in the update params,
 * removal plug-ins that act on whatever GetBrick returns, and action triggers fired by messages or
 * by a repeating timer. Helpers in the anonymous namespace wrap the shared engine calls
 * (destroying a brick, running or editor-drawing an optional action, building the "Action"
 * property) and skip null inputs. Timers subtract one fixed step per Update and are armed by
 * RestartFromBegining, so until that runs they keep their constructor values. The hit trigger
 * instead counts whole updates, set by HandleMessage.
 */
#include "bricks/BrickPlugInScripting.h"

#include <cmath>
#include <cstddef>

#include "bricks/Action.h"
#include "bricks/BrickBase.h"
#include "foundation/JString.h"
#include "framework/Polygon2D.h"
#include "framework/Sprite.h"
#include "objects/ClassInfo.h"
#include "objects/FloatProperty.h"
#include "objects/IntProperty.h"
#include "objects/ObjectProperty.h"
#include "playfield/Playfield.h"

namespace {

// Each Update subtracts this one step, so a wait of T seconds ends after about T × 60 updates; 2 s
// takes roughly 120.
const float kStepSeconds = 1.0f / 60.0f;           // the timers' own step, whatever the record says

// The playfield spans x 11 to 626 and y 10 to 600.
bool IsOnScreen(const CRect& bounds) {
    // True while the bounds overlap the playfield at all, so a brick that is only partly visible
    // still counts as on screen. For example, bounds with left 630 fail left <= 626 and count as
    // off screen.
    return bounds.right > 10 && bounds.left <= 626 && bounds.bottom > 9 && bounds.top <= 600;
}

// Null bricks are ignored, so callers can pass GetBrick() straight through.
void DestroyBrick(CBrickBase* brick) {
    if (!brick)
        return;
    // Destroys with a null first field and a zero second one. Destroy's result is not checked, so
    // a brick that refuses is simply tried again on the caller's next update.
    CBrickBase::CDestroyParams params = {nullptr, 0};
    brick->Destroy(&params);
}

// Shared by all three trigger plug-ins; a null action is skipped, so an unconfigured trigger does
// nothing.
void RunAction(CAction* action) {
    if (!action)
        return;
    CAction::CExecuteParams params = {0};
    action->CallExecute(&params);
}

// Draws the action only when the brick-level draw params are present, since the action draws into
// their frame.
void DrawAction(CAction* action, CBrickPlugIn::CEditorDrawParams* params) {
    if (!action || !params->m_pBrickParams)
        return;
    CAction::CEditorDrawParams draw = {params->m_pBrickParams->m_pFrame};
    action->EditorDraw(&draw);
}

// Builds the editable "Action" field, a pointer to a CAction-class object stored at the given
// offset, so every trigger class declares that field the same way.
CPObjectProperty* NewActionProperty(unsigned offset) {
    return new CPObjectProperty("Action", offset, sizeof(CAction*), nullptr, CAction::SGetClassInfo(),
                                CProperty::kEditable, nullptr, nullptr);
}

} // namespace

// ---- Waiting ----------------------------------------------------------------------------

DEFINE_CLASS_INFO(CBrickPlugInWaitXSeconds, CBrickPlugIn, 1.0f, false)
void CBrickPlugInWaitXSeconds::AddProperties() {
    typedef CTemplateValueProperty<float> CFloat;
    // The 2.0f default matches the constructor's m_TimeToWait.
    AddProperty2(new CFloat("Time To Wait", "Seconds", offsetof(CBrickPlugInWaitXSeconds, m_TimeToWait), sizeof(float),
                            nullptr, CProperty::kEditable, 2.0f, nullptr, 0.0f, 9999999.0f, 0.1f),
                 __FILE__, __LINE__);
    // Registers "CBrickPlugInWait" as another class name for this plug-in.
    SetClassLegacyName("CBrickPlugInWait");
}

void CBrickPlugInWaitXSeconds::RestartFromBegining(CRestartParams*) {
    // Re-arms the wait. Until this first runs, m_TimeLeft is the constructor's 0, so a wait that
    // was never restarted reports done on its first update.
    m_TimeLeft = m_TimeToWait;
}

void CBrickPlugInWaitXSeconds::Update(CUpdateParams* params) {
    // The time keeps falling after it runs out, so m_Done stays set on every later update until a
    // restart.
    m_TimeLeft -= kStepSeconds;
    if (m_TimeLeft <= 0.0f)
        params->m_Done = 1;
}

void CBrickPlugInWaitXSeconds::GetDescription(CJString& out, const char*) {
    out = "Wait X Seconds";
    // With a zero time the "X" placeholder stays in the text; otherwise the time's text replaces
    // it.
    if (m_TimeToWait != 0.0f) {
        CJString seconds;
        seconds.AppendFloat(m_TimeToWait, 0, 0, 0);
        out.ReplaceAllStrings("X", seconds);
    }
}

// ---- Removing the brick -----------------------------------------------------------------

DEFINE_CLASS_INFO(CBrickPlugInDestroySelf, CBrickPlugIn, 1.0f, false)
void CBrickPlugInDestroySelf::AddProperties() {
    // Puts the plug-in in the editor's "Script" group and gives it help text.
    SGetClassInfo()->SetGroupToPutThisIn("Script");
    SGetClassInfo()->SetClassDescription(
        "This plug-in is most useful when used in a sequence. It will try to destroy the brick it is plugged into and "
        "do whatever is supposed to happen when they brick is destroyed. e.g. A power-up brick will spawn a power-up.  "
        "This plug-in will not be able to destroy indestructible bricks such as ball deflectors and teleporters.  Use "
        "the \"Delete Self\" plug-in to get rid of those types of bricks or to get rid of any brick without doing its "
        "destroyed behavior.");
}

void CBrickPlugInDestroySelf::Update(CUpdateParams*) {
    // Called on every update while the plug-in runs, so a brick that refuses destruction is tried
    // again on the next update.
    DestroyBrick(GetBrick());
}

DEFINE_CLASS_INFO(CBrickPlugInDestroySelfIfOffScreen, CBrickPlugIn, 1.0f, false)
void CBrickPlugInDestroySelfIfOffScreen::AddProperties() {
    SGetClassInfo()->SetGroupToPutThisIn("Script");
    SGetClassInfo()->SetClassDescription(
        "This plug-in is most useful when used simultaneously with a movement that follows other bricks. When this "
        "plug-in is used, this brick will destroy itself if the movement of the leader brick causes this brick to move "
        "off screen. If/When this brick destroys itself, it will do whatever is supposed to happen when the brick is "
        "destroyed. e.g. A power-up brick will spawn a power-up.  This plug-in will not be able to destroy "
        "indestructible bricks such as ball deflectors and teleporters");
}

void CBrickPlugInDestroySelfIfOffScreen::Update(CUpdateParams*) {
    // Needs the brick, its sprite and its collision outline; if any is missing it does nothing
    // this update.
    CBrickBase* brick = GetBrick();
    CSprite* sprite = brick ? brick->GetOwnerSprite() : nullptr;
    CPolygon2D* outline = sprite ? sprite->GetCollisionPolygon() : nullptr;
    if (!outline)
        return;
    CRect bounds;
    // The bounds are those of the outline placed at the sprite's current position, so they follow
    // any move made by a leader brick.
    outline->GetBounds(&sprite->m_Position, &bounds);
    if (!IsOnScreen(bounds))
        DestroyBrick(brick);
}

DEFINE_CLASS_INFO(CBrickPlugInDeleteSelf, CBrickPlugIn, 1.0f, false)
void CBrickPlugInDeleteSelf::AddProperties() {
    SGetClassInfo()->SetGroupToPutThisIn("Script");
    SGetClassInfo()->SetClassDescription(
        "This plug-in is most useful when used in a sequence. It will delete the brick it is plugged into without doing "
        "whatever is supposed to happen when the brick is destroyed. e.g. A power-up brick will NOT spawn a power-up if "
        "it is deleted.  Use the \"Destroy Self\" plug-in to if you want a brick to do its destroyed behavior.");
}

void CBrickPlugInDeleteSelf::Update(CUpdateParams*) {
    // Only flags the sprite for removal. No Destroy call is made, so none of the brick's destroy
    // behaviour runs.
    CBrickBase* brick = GetBrick();
    if (CSprite* sprite = brick ? brick->GetOwnerSprite() : nullptr)
        sprite->m_Flags |= kSpriteDestroy;
}

// ---- Waiting for bricks to go ---------------------------------------------------------------

DEFINE_CLASS_INFO(CBrickPlugInWaitForBrickToBeDestroyed, CBrickPlugIn, 1.0f, false)
void CBrickPlugInWaitForBrickToBeDestroyed::AddProperties() {
    // The target is a script reference to a named brick, stored inline in the plug-in rather than
    // as a pointer.
    AddProperty2(new CObjectProperty("Trigger Brick", offsetof(CBrickPlugInWaitForBrickToBeDestroyed, m_TriggerBrick),
                                     sizeof(CScriptReferenceToTarget), nullptr,
                                     CScriptReferenceToTarget::SGetClassInfo(), CProperty::kEditable),
                 __FILE__, __LINE__);
}

void CBrickPlugInWaitForBrickToBeDestroyed::Update(CUpdateParams* params) {
    // A destroyed brick stays findable until its sprite has left the brick list.
    CPlayfield* playfield = CPlayfield::Instance();
    // Done when there is no playfield; otherwise done only once the lookup by script name fails.
    // The check repeats on every update.
    if (!playfield || !playfield->FindBrickByScriptingName(m_TriggerBrick))
        params->m_Done = 1;
}

void CBrickPlugInWaitForBrickToBeDestroyed::ReadCustomPropertyAscii(const char* name, const char* value,
                                                                     CObjectStream* stream) {
    // A "Trigger Brick Name" field, matched in any letter case, sets the reference's name; every
    // other custom field goes to the base class.
    if (CJString(name).CompareNoCase(CJString("Trigger Brick Name")) == 0) {
        m_TriggerBrick.SetName(value);
        return;
    }
    CBrickPlugIn::ReadCustomPropertyAscii(name, value, stream);
}

// ---- Triggers -------------------------------------------------------------------------------

DEFINE_CLASS_INFO(CBrickPlugInTriggerActionWhenDestroyed, CBrickPlugIn, 1.0f, false)
void CBrickPlugInTriggerActionWhenDestroyed::AddProperties() {
    // Groups the trigger plug-ins together under "Trigger Action" in the editor.
    SGetClassInfo()->SetGroupToPutThisIn("Trigger Action");
    AddProperty2(NewActionProperty(offsetof(CBrickPlugInTriggerActionWhenDestroyed, m_pAction)), __FILE__, __LINE__);
}

void CBrickPlugInTriggerActionWhenDestroyed::HandleMessage(CMessage* message) {
    // Only the brick-destroyed message fires the action.
    if (message->GetTypeID() == s_BrickDestroyedMessageID)
        RunAction(m_pAction);
}

void CBrickPlugInTriggerActionWhenDestroyed::EditorDraw(CEditorDrawParams* params) {
    // Lets the editor show the action alongside the brick.
    DrawAction(m_pAction, params);
}

DEFINE_CLASS_INFO(CBrickPlugInTriggerActionWhenHit, CBrickPlugIn, 1.0f, false)
void CBrickPlugInTriggerActionWhenHit::AddProperties() {
    typedef CTemplateValueProperty<float> CFloat;
    SGetClassInfo()->SetGroupToPutThisIn("Trigger Action");
    AddProperty2(NewActionProperty(offsetof(CBrickPlugInTriggerActionWhenHit, m_pAction)), __FILE__, __LINE__);
    // The 0.5 s default matches the constructor; HandleMessage turns this time into whole updates.
    AddProperty2(new CFloat("Retrigger Disallow Time", "Seconds",
                            offsetof(CBrickPlugInTriggerActionWhenHit, m_RetriggerDisallowTime), sizeof(float), nullptr,
                            CProperty::kEditable, 0.5f, nullptr, 0.0f, 1000000000.0f, 0.1f),
                 __FILE__, __LINE__);
}

void CBrickPlugInTriggerActionWhenHit::HandleMessage(CMessage* message) {
    // Ignores other messages, a missing action, and any hit while the window is still open.
    if (message->GetTypeID() != CBrickHitByBallOrShotMessage::MessageID || !m_pAction || m_FramesLeft)
        return;
    RunAction(m_pAction);
    // For example, 0.5 s gives 30 updates, and 0.125 s gives 7.5, which rounds to 8. A time of 0
    // leaves the window closed, so the next hit triggers again.
    m_FramesLeft = uint32_t(std::lround(m_RetriggerDisallowTime * 60.0f));   // halves away from zero
    // The brick receives a "Triggered" message only after the action has run, so it can react to
    // the firing.
    if (CBrickBase* brick = GetBrick()) {
        CMessage triggered(s_TriggeredMessageID);
        brick->HandleMessage(&triggered);
    }
}

void CBrickPlugInTriggerActionWhenHit::Update(CUpdateParams*) {
    // Counts the window down by one per update and stops at 0.
    if (m_FramesLeft)
        --m_FramesLeft;
}

void CBrickPlugInTriggerActionWhenHit::EditorDraw(CEditorDrawParams* params) {
    DrawAction(m_pAction, params);
}

DEFINE_CLASS_INFO(CBrickPlugInTriggerActionEveryXSeconds, CBrickPlugIn, 1.0f, false)
void CBrickPlugInTriggerActionEveryXSeconds::AddProperties() {
    typedef CBrickPlugInTriggerActionEveryXSeconds C;
    typedef CTemplateValueProperty<float> CFloat;
    SGetClassInfo()->SetGroupToPutThisIn("Trigger Action");
    // Same field and default as the plain wait's "Time To Wait".
    AddProperty2(new CFloat("Time To Wait", "Seconds", offsetof(C, m_TimeToWait), sizeof(float), nullptr,
                            CProperty::kEditable, 2.0f, nullptr, 0.0f, 9999999.0f, 0.1f),
                 __FILE__, __LINE__);
    AddProperty2(NewActionProperty(offsetof(C, m_pAction)), __FILE__, __LINE__);
    // An unsigned field with a default of 1; its special value kUnlimited is shown as "Unlimited".
    CUintProperty* limit = new CUintProperty("Repeat Limit", offsetof(C, m_RepeatLimit), sizeof(uint32_t), nullptr,
                                             CProperty::kEditable, 1, nullptr, 1, 9999999);
    limit->AddNamedSpecialValue(kUnlimited, "Unlimited");
    limit->SetDescription("This is how many times to trigger the action before signaling done (to a "
                          "sequence/simultaneous block)This repeat limit will also cause it to stop triggering if it "
                          "is a root plug-in for a brickIf this value is 0, it will never stop/signal done");
    AddProperty2(limit, __FILE__, __LINE__);
}

void CBrickPlugInTriggerActionEveryXSeconds::RestartFromBegining(CRestartParams*) {
    // Clears m_Finished, which the constructor sets to 1 so that a plug-in never restarted reports
    // done at once, then reloads the repeat count and the timer.
    m_Finished = 0;
    m_RepeatsLeft = m_RepeatLimit;
    m_TimeLeft = m_TimeToWait;
}

// Example with Time To Wait 2 and Repeat Limit 3: after about 120 updates the action runs and
// m_RepeatsLeft drops from 3 to 2. The next run takes it from 2 to 1, and the third run finds 1
// and finishes, so the action runs 3 times.
void CBrickPlugInTriggerActionEveryXSeconds::Update(CUpdateParams* params) {
    if (!m_Finished) {
        m_TimeLeft -= kStepSeconds;
        // A Time To Wait of 0 fires on every update, which makes this a plain repeat counter.
        if (m_TimeLeft <= 0.0f) {
            RunAction(m_pAction);
            // With the limit kUnlimited the count is still decremented, but it is never consulted,
            // so the action keeps firing.
            if (m_RepeatsLeft > 1 || m_RepeatLimit == kUnlimited) {
                --m_RepeatsLeft;
                m_TimeLeft = m_TimeToWait;              // the overshoot is dropped
            } else {
                m_Finished = 1;
            }
        }
    }
    // Done is reported on the finishing update and on every update after it, until a restart.
    if (m_Finished)
        params->m_Done = 1;
}

void CBrickPlugInTriggerActionEveryXSeconds::EditorDraw(CEditorDrawParams* params) {
    DrawAction(m_pAction, params);
}

void CBrickPlugInTriggerActionEveryXSeconds::GetDescription(CJString& out, const char*) {
    CJString value;
    // With a time set, the description shows that time. A zero time fires on every update, so the
    // repeat count describes it instead, as in "Trigger Action 3 Times.".
    if (m_TimeToWait != 0.0f) {
        out = "Trigger Action Every X Sec.";
        value.AppendFloat(m_TimeToWait, 0, 0, 0);
    } else {
        out = "Trigger Action X Times.";
        value.AppendDecimal(int32_t(m_RepeatLimit), 0, 0);
    }
    out.ReplaceAllStrings("X", value);
}
