/*
 * Defines reflected action objects that run when triggered: a base whose CallExecute caps nested
 * runs, a sound player, composites holding arrays of actions, and an action that messages bricks
 * found by scripting name. The composites differ only in which entries Execute runs: every entry,
 * one drawn from NetRand, or the next one by a stored index. The shuffled sequence reorders its
 * array whenever that index is back at zero. Fields are registered as properties by byte offset so
 * the editor can read and write them. Translators turn a single action into a simultaneous
 * composite, or unwrap a composite of at most one entry.
 */
#include "bricks/Action.h"

#include <cstddef>

#include "bricks/BrickBase.h"
#include "bricks/BrickPlugIn.h"
#include "foundation/PerformanceMonitor.h"
#include "foundation/Rand.h"
#include "foundation/VirtualArray.h"
#include "objects/ArrayProperty.h"
#include "objects/ClassInfo.h"
#include "objects/IntProperty.h"
#include "objects/ListProperty.h"
#include "objects/ObjectProperty.h"
#include "playfield/Playfield.h"
#include "sound/SoundList.h"

namespace {

// Nested CallExecute calls each open a scope on this one monitor, which is why it is created as
// recursive.
CPerformanceMonitor ActionExecuteMonitor("Action_Execute", kPMonRecursive);

// The rows map the sequence's When Done codes to names for its list property; the all-null last
// row ends the table.
const CCodeStringTable SeriesDoneOptionTable[] = {
    {CActionSequence::kRepeatSequence, "Repeat Sequence", nullptr},
    {CActionSequence::kRepeatLastAction, "Repeat Last Action", nullptr},
    {CActionSequence::kDoNothing, "Do Nothing", nullptr},
    {0, nullptr, nullptr},
};

} // namespace

// Defined outside the unnamed namespace so code elsewhere can refer to the list.
CCodeTableList SeriesDoneOptionList(SeriesDoneOptionTable);

// ---- The base -----------------------------------------------------------------------------

DEFINE_CLASS_INFO(CAction, CObject, 1.0f, true)
void CAction::AddProperties() {
    SGetClassInfo()->SetGroupToPutThisIn("Miscellaneous");
}

void CAction::CallExecute(CExecuteParams* params) {
    CMonitorScope monitor(ActionExecuteMonitor);
    // Triggers that lead back to this very action stop at the fourth nested run.
    if (m_ReentryDepth >= kMaxNestedExecutions)
        return;
    // The depth is kept per action object, so separate actions nested inside one another each have
    // their own limit, and the count drops again once Execute returns.
    ++m_ReentryDepth;
    Execute(params);
    --m_ReentryDepth;
}

// ---- Sound ----------------------------------------------------------------------------------

DEFINE_CLASS_INFO(CActionPlaySound, CAction, 1.0f, false)
void CActionPlaySound::AddProperties() {
    AddProperty2(new CListProperty("Sound", offsetof(CActionPlaySound, m_Sound), sizeof(uint32_t), nullptr, &SoundList,
                                   CProperty::kEditable, nullptr, nullptr, false),
                 __FILE__, __LINE__);
}

void CActionPlaySound::Execute(CExecuteParams*) {
    // m_Sound holds the index that the list property chose from SoundList.
    SoundList.Play(m_Sound);
}

// ---- Composites -----------------------------------------------------------------------------

DEFINE_CLASS_INFO(CActionMultipleActions, CAction, 1.0f, true)
void CActionMultipleActions::AddProperties() {
    SGetClassInfo()->SetGroupToPutThisIn("Script");
    typedef CArrayPOD<CAction*> CActions;
    // Each array property field is given as the member's offset plus the CArrayPOD's internal
    // offset of its count, capacity or items, so the editor reaches them directly; each element
    // property sits at offset 0 of its slot.
    const unsigned actions = offsetof(CActionMultipleActions, m_pActions);
    AddProperty2(new CPropertyArrayProperty("Action", unsigned(actions + CActions::CountOffset()), sizeof(uint32_t),
                                            nullptr, unsigned(actions + CActions::CapacityOffset()), sizeof(uint32_t),
                                            nullptr, unsigned(actions + CActions::ItemsOffset()), sizeof(CAction**),
                                            nullptr, actions, sizeof(CActions), nullptr, "m_pActions",
                                            CActions::ContainsPOD(),
                                            new CPObjectProperty("Action", 0, sizeof(CAction*), nullptr,
                                                                 CAction::SGetClassInfo(), CProperty::kEditable,
                                                                 nullptr, nullptr),
                                            CProperty::kEditable, nullptr),
                 __FILE__, __LINE__);
}

// Leaves a null hole instead of removing the entry, so the count and every other index stay the
// same and the returned action is no longer held in the array. Out of range returns null.
CAction* CActionMultipleActions::DetachAction(uint32_t index) {
    if (index >= m_pActions.GetCount())
        return nullptr;
    CAction* action = m_pActions[index];
    m_pActions[index] = nullptr;
    return action;
}

// With non-null entries whose names are A and B, this yields the class's friendly name followed by
// "(A,B)". Null entries are skipped, and a comma goes only between names, so an empty or all-null
// array gives "()".
void CActionMultipleActions::GetDescription(CJString& out, const char* wordToRemove) {
    GetClassInfo()->GetFriendlyName(out, wordToRemove);
    out += "(";
    bool first = true;
    for (uint32_t i = 0; i < m_pActions.GetCount(); ++i) {
        CAction* action = m_pActions[i];
        if (!action)
            continue;
        CJString name;
        action->GetClassInfo()->GetFriendlyName(name, "Action");
        if (!first)
            out += ",";
        out += name.GetCharPtr();
        first = false;
    }
    out += ")";
}

void CActionMultipleActions::EditorDraw(CEditorDrawParams* params) {
    for (uint32_t i = 0; i < m_pActions.GetCount(); ++i)
        if (CAction* action = m_pActions[i])
            action->EditorDraw(params);
}

DEFINE_CLASS_INFO(CActionSimultaneousActions, CActionMultipleActions, 1.0f, false)
void CActionSimultaneousActions::AddProperties() {
    SGetClassInfo()->SetClassDescription(
        "Execute two or more action in any spot that normally allows only a single action to be executed.");
}

// Every non-null entry runs in array order through CallExecute, so the nesting limit applies to
// each one.
void CActionSimultaneousActions::Execute(CExecuteParams* params) {
    const uint32_t count = m_pActions.GetCount();
    for (uint32_t i = 0; i < count; ++i)
        if (CAction* action = m_pActions[i])
            action->CallExecute(params);
}

DEFINE_CLASS_INFO(CActionRandomAction, CActionMultipleActions, 1.0f, false)
void CActionRandomAction::AddProperties() {
    SGetClassInfo()->SetClassDescription(
        "Pick which action to execute at random.  Each time this action is executed it randomly decides with action to "
        "execute next.  It is posable for the once action to be execute twice in a row or more and another action never "
        "executed.");
}

void CActionRandomAction::Execute(CExecuteParams* params) {
    const uint32_t count = m_pActions.GetCount();
    if (!count)
        return;                                         // no draw: demos stay in step
    // A null entry still uses up the draw, so the random stream advances the same way whichever
    // entry is picked.
    if (CAction* action = m_pActions[NetRand.Rand(count)])
        action->CallExecute(params);
}

DEFINE_CLASS_INFO(CActionSequence, CActionMultipleActions, 2.0f, false)
void CActionSequence::AddProperties() {
    SGetClassInfo()->SetClassDescription(
        "Execute a different action each time this action is executed.  The action are done in sequential order");
    AddProperty2(new CListProperty("When Done", offsetof(CActionSequence, m_WhenDone), sizeof(uint32_t), nullptr,
                                   &SeriesDoneOptionList, CProperty::kEditable, "Repeat Sequence", nullptr, false),
                 __FILE__, __LINE__);
    AddProperty2(new CUintProperty("Debug/Next Action Index", offsetof(CActionSequence, m_NextActionIndex),
                                   sizeof(uint32_t), nullptr, CProperty::kReadOnly, 0, nullptr, 0, 0),
                 __FILE__, __LINE__);
}

// With 3 entries and the index at 3: Repeat Last Action sets it to 2, runs entry 2 and moves it
// back to 3, so the last entry repeats on every later call. Repeat Sequence sets it to 0 and
// reorders first. Do Nothing returns without running anything.
void CActionSequence::Execute(CExecuteParams* params) {
    const uint32_t count = m_pActions.GetCount();
    if (m_NextActionIndex >= count) {
        if (m_WhenDone == kDoNothing)
            return;
        if (m_WhenDone == kRepeatLastAction) {
            if (!count)
                return;
            m_NextActionIndex = count - 1;
        } else {
            m_NextActionIndex = 0;
        }
    }
    // An empty array returns here after the reset, so AtTopOfList never runs on it.
    if (!count)
        return;
    // Runs on the very first execution too, because the index starts at 0.
    if (m_NextActionIndex == 0)
        AtTopOfList();
    CAction* action = m_pActions[m_NextActionIndex];
    if (action)
        action->CallExecute(params);
    ++m_NextActionIndex;                                // an empty entry uses up the execution too
}

DEFINE_CLASS_INFO(CActionShuffledSequence, CActionSequence, 2.0f, false)
void CActionShuffledSequence::AddProperties() {
    SGetClassInfo()->SetClassDescription(
        "Execute a different action each time this action is executed.  The action are done in RANDOM order.  An "
        "action is never called twice in a row and no action is called a second time until all the action have been "
        "called at least once.  This does not truely pick any action at random.  Instead it does each action in a "
        "random order.");
}

void CActionShuffledSequence::AtTopOfList() {
    // Every entry swapped with one drawn over all of them: not an even shuffle,
    // but the one recorded demos replay.
    const uint32_t count = m_pActions.GetCount();
    // Because only swaps inside the array are made, every entry still runs exactly once per pass
    // through the sequence; a draw where j equals i leaves that slot as it was.
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t j = NetRand.Rand(count);
        CAction* swapped = m_pActions[i];
        m_pActions[i] = m_pActions[j];
        m_pActions[j] = swapped;
    }
}

// ---- Advancing named bricks' sequences --------------------------------------------------------

DEFINE_CLASS_INFO(CAdvanceToNextItemInSequence, CAction, 1.0f, false)
void CAdvanceToNextItemInSequence::AddProperties() {
    AddProperty2(new CObjectProperty("Brick With Sequence", offsetof(CAdvanceToNextItemInSequence, m_Target),
                                     sizeof(CScriptReferenceToTarget), nullptr,
                                     CScriptReferenceToTarget::SGetClassInfo(), CProperty::kEditable),
                 __FILE__, __LINE__);
}

void CAdvanceToNextItemInSequence::Execute(CExecuteParams* params) {
    CPlayfield* playfield = CPlayfield::Instance();
    if (!playfield)
        return;
    // Each brick found gets its own fresh message. m_Result is set to 1 if any of them handles it
    // and is never cleared here, so an earlier value stays when none do.
    CArrayPOD<CBrickBase*> bricks;
    playfield->FindBricksByScriptingName(m_Target, &bricks);
    for (uint32_t i = 0; i < bricks.GetCount(); ++i) {
        CMessage advance(AdvanceToNextItemInSequenceMessageID);
        bricks[i]->HandleMessage(&advance);
        if (advance.WasHandled())
            params->m_Result = 1;
    }
}

// ---- Translators ----------------------------------------------------------------------------

CGenericTranslator<CActionMultipleActions, CActionSimultaneousActions> MultiToSimultaneousActionTranslator(
    "Simultaneous Actions");
CGenericTranslator<CActionMultipleActions, CActionSequence> MultiToSeriesActionTranslator;
CGenericTranslator<CActionMultipleActions, CActionShuffledSequence> MultiToShuffledSeriesActionTranslator;
CGenericTranslator<CActionMultipleActions, CActionRandomAction> MultiToRandomActionTranslator;
CActionToSimultaneousActionsTranslator ActionToMultiActionTranslator;
CMultiActionToActionTranslator MultiActionToActionTranslator;

// Offers any action except one that is already simultaneous. The text is kept in m_Offer so the
// returned pointer stays valid until the next call.
const char* CActionToSimultaneousActionsTranslator::CanTranslate(const CObject* object, CClassInfo** target) {
    if (!object || !object->IsA(CAction::SGetClassInfo()) ||
        object->GetClassInfo() == CActionSimultaneousActions::SGetClassInfo())
        return nullptr;
    if (target)
        *target = CActionMultipleActions::SGetClassInfo();
    m_Offer.Format("Simultaneous Actions(%s, ...)", object->GetClassInfo()->GetNameNoC());
    return m_Offer.GetCharPtr();
}

// A non-action is returned unchanged. Otherwise a new composite is reset to its defaults and given
// the original object as its single entry.
CObject* CActionToSimultaneousActionsTranslator::DoTranslate(CObject* object) {
    CAction* action = TemplateSafeCast<CAction>(object);
    if (!action)
        return object;
    CActionSimultaneousActions* together = new CActionSimultaneousActions;
    together->ResetToDefault();
    together->AddAction(action);
    return together;
}

const char* CMultiActionToActionTranslator::CanTranslate(const CObject* object, CClassInfo** target) {
    const CActionMultipleActions* multiple = TemplateSafeCast<CActionMultipleActions>(object);
    // Only composites of zero or one entry qualify. An empty one offers the base CAction class,
    // and a single null entry also reads as "Single Action".
    if (!multiple || multiple->GetNumActions() > 1)
        return nullptr;
    const CAction* only = multiple->GetNumActions() ? multiple->GetAction(0) : nullptr;
    if (target)
        *target = only ? only->GetClassInfo() : CAction::SGetClassInfo();
    if (!only) {
        m_Offer = "Single Action";
    } else {
        CJString kind;
        only->GetClassInfo()->GetFriendlyName(kind, "Action");
        m_Offer.Format("Single %s action", kind.GetCharPtr());
    }
    return m_Offer.GetCharPtr();
}

CObject* CMultiActionToActionTranslator::DoTranslate(CObject* object) {
    CActionMultipleActions* multiple = TemplateSafeCast<CActionMultipleActions>(object);
    if (!multiple)
        return object;
    // The slot is emptied before the composite is deleted, so the returned action is no longer
    // held by it; an empty composite yields null.
    CAction* only = multiple->GetNumActions() ? multiple->DetachAction(0) : nullptr;
    delete multiple;
    return only;
}
