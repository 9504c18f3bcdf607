/*
 * Implements the composite plug-ins that carry a brick's behaviour tree, and registers the message
 * type IDs that plug-ins exchange. The proxy forwards each call first to its own base and then to
 * its children. A sequence narrows the active children to its current step and moves on either
 * when the step's done flag is raised or when an advance message arrives. The simultaneous block
 * is the plain owning list at a tree's root. Both composites publish their child arrays to the
 * property system through NewPlugInArray, so the editor and ASCII files see them as editable lists
 * of plug-in objects.
 */
#include "bricks/BrickPlugIn.h"

#include <cstddef>

#include "foundation/VirtualArray.h"
#include "objects/ArrayProperty.h"
#include "objects/IntProperty.h"
#include "objects/ListProperty.h"
#include "objects/ObjectProperty.h"

// Each ID is obtained by name from GetMessageTypeID while statics are initialised. Any code that
// compares message types depends on that having happened first.
uint32_t CBrickHitByBallOrShotMessage::MessageID   = CMessage::GetMessageTypeID("CBrickHitByBallOrShotMessage");
uint32_t s_BrickDestroyedMessageID                 = CMessage::GetMessageTypeID("BrickDestroyed");
uint32_t s_TriggeredMessageID                      = CMessage::GetMessageTypeID("Triggered");
uint32_t AdvanceToNextItemInSequenceMessageID      = CMessage::GetMessageTypeID("AdvanceToNextItemInSequence");
uint32_t s_BallOutOfPlayMessageID                  = CMessage::GetMessageTypeID("BallOutOfPlay");

DEFINE_CLASS_INFO(CBrickPlugIn, CObject, 1.0f, true)
void CBrickPlugIn::AddProperties() {}

// ---- Composites --------------------------------------------------------------------

DEFINE_CLASS_INFO(CBrickPlugInProxy, CBrickPlugIn, 1.0f, true)
void CBrickPlugInProxy::AddProperties() {
    SGetClassInfo()->SetGroupToPutThisIn("Script");
}

// The count is asked again before every visit: a child may take itself out.
#define BRICK_PLUGIN_FOR_EACH(count, target, call)                                   \
    for (uint32_t i = 0; i < count(); ++i)                                           \
        if (CBrickPlugIn* child = target(i))                                         \
            child->call

void CBrickPlugInProxy::HandleMessage(CMessage* message) {
    CBrickPlugIn::HandleMessage(message);
    // Messages reach only the active children, so the idle steps of a sequence never see them.
    BRICK_PLUGIN_FOR_EACH(GetNumberOfActiveTargets, GetActiveTarget, HandleMessage(message));
}

void CBrickPlugInProxy::AttachToBrick(CBrickBase* brick) {
    CBrickPlugIn::AttachToBrick(brick);
    // Attaching goes to every child, not just the active ones, so a step that becomes active later
    // already knows its brick.
    BRICK_PLUGIN_FOR_EACH(GetTotalNumberOfTargets, GetTarget, AttachToBrick(brick));
}

void CBrickPlugInProxy::Update(CUpdateParams* params) {
    CBrickPlugIn::Update(params);
    BRICK_PLUGIN_FOR_EACH(GetNumberOfActiveTargets, GetActiveTarget, Update(params));
}

void CBrickPlugInProxy::RestartFromBegining(CRestartParams* params) {
    CBrickPlugIn::RestartFromBegining(params);
    BRICK_PLUGIN_FOR_EACH(GetNumberOfActiveTargets, GetActiveTarget, RestartFromBegining(params));
}

void CBrickPlugInProxy::DoSelfDestructiveBehavior(CSelfDestructiveParams* params) {
    CBrickPlugIn::DoSelfDestructiveBehavior(params);
    // Unlike the macro loops, this one stops at the first child that reports the brick destroyed,
    // so no later child runs against a brick that has gone.
    for (uint32_t i = 0; i < GetNumberOfActiveTargets(); ++i) {
        CBrickPlugIn* child = GetActiveTarget(i);
        if (!child)
            continue;
        child->DoSelfDestructiveBehavior(params);
        if (params->m_Destroyed)
            return;
    }
}

void CBrickPlugInProxy::EditorDraw(CEditorDrawParams* params) {
    CBrickPlugIn::EditorDraw(params);
    // The editor visits every child, so all the steps of a sequence draw their overlays, not only
    // the current one.
    BRICK_PLUGIN_FOR_EACH(GetTotalNumberOfTargets, GetTarget, EditorDraw(params));
}

void CBrickPlugInProxy::Draw(CDrawParams* params) {
    CBrickPlugIn::Draw(params);
    BRICK_PLUGIN_FOR_EACH(GetNumberOfActiveTargets, GetActiveTarget, Draw(params));
}

#undef BRICK_PLUGIN_FOR_EACH

// An owned array of plug-ins, as both composites store their children.
static CPropertyArrayProperty* NewPlugInArray(const char* name, const char* elementName, unsigned plugIns) {
    typedef CArrayPOD<CBrickPlugIn*> CPlugIns;
    // The array property is described by the byte offsets of the CArrayPOD's count, capacity and
    // item pointer within the owner, plus the array's own offset and size. Each element is an
    // editable pointer to a CBrickPlugIn object.
    return new CPropertyArrayProperty(name, unsigned(plugIns + CPlugIns::CountOffset()), sizeof(uint32_t), nullptr,
                                      unsigned(plugIns + CPlugIns::CapacityOffset()), sizeof(uint32_t), nullptr,
                                      unsigned(plugIns + CPlugIns::ItemsOffset()), sizeof(CBrickPlugIn**), nullptr,
                                      plugIns, sizeof(CPlugIns), nullptr, "m_PlugIns", CPlugIns::ContainsPOD(),
                                      new CPObjectProperty(elementName, 0, sizeof(CBrickPlugIn*), nullptr,
                                                           CBrickPlugIn::SGetClassInfo(), CProperty::kEditable,
                                                           nullptr, nullptr),
                                      CProperty::kEditable, nullptr);
}

// ---- The sequence ------------------------------------------------------------------

namespace {
// The rows map When Done codes to their names, and the row with null strings ends the table.
const CCodeStringTable DoneOptionsTable[] = {
    {CBrickPlugInSequence::kRepeatSequence, "Repeat Sequence", nullptr},
    {CBrickPlugInSequence::kStop, "Stop", nullptr},
    {0, nullptr, nullptr},
};
}

CCodeTableList DoneOptionsArray(DoneOptionsTable);

DEFINE_CLASS_INFO(CBrickPlugInSequence, CBrickPlugInProxy, 1.0f, false)
void CBrickPlugInSequence::AddProperties() {
    typedef CBrickPlugInSequence C;
    AddProperty2(NewPlugInArray("Steps", "Step", unsigned(offsetof(C, m_PlugIns))), __FILE__, __LINE__);
    // The step index is saved but cannot be edited, and it is left out of ASCII files while it is
    // 0.
    CUintProperty* index = new CUintProperty("Current Step Index", "0 based", offsetof(C, m_CurrentStepIndex),
                                             sizeof(uint32_t), nullptr, CProperty::kNotEditable, 0, nullptr, 0, 0);
    index->SetOmmitFromAsciiFileIfDefaultValue(true);
    AddProperty2(index, __FILE__, __LINE__);
    CListProperty* whenDone = new CListProperty("When Done", offsetof(C, m_WhenDone), sizeof(uint32_t), nullptr,
                                                &DoneOptionsArray, CProperty::kEditable, "Repeat Sequence", nullptr,
                                                false);
    whenDone->SetOmmitFromAsciiFileIfDefaultValue(true);
    AddProperty2(whenDone, __FILE__, __LINE__);
}

void CBrickPlugInSequence::RestartFromBegining(CRestartParams* params) {
    // Resetting the index before forwarding makes the proxy restart only step 0. Later steps are
    // restarted when the sequence reaches them.
    m_CurrentStepIndex = 0;
    CBrickPlugInProxy::RestartFromBegining(params);     // the active step: step 0 only
}

void CBrickPlugInSequence::Update(CUpdateParams* params) {
    CBrickPlugInProxy::Update(params);
    // The flag is the step's (or an earlier sibling's): taken, it moves the
    // sequence on, and the step reached is first updated next frame.
    if (params->m_Done) {
        // Clearing the flag keeps a single step's finish from reaching the parent as if the whole
        // sequence had ended.
        params->m_Done = 0;
        AdvanceToNextItemInSequence();
    }
    // For example, take 3 steps with Stop: once step 2 finishes the index is 3, so this update and
    // every later one report done. With Repeat, the index returns to 0 instead and done is not
    // raised.
    if (IsExhausted())
        params->m_Done = 1;
}

void CBrickPlugInSequence::HandleMessage(CMessage* message) {
    // Innermost first: a nested sequence takes the advance before this one sees it.
    CBrickPlugInProxy::HandleMessage(message);
    // Only an advance that no nested plug-in has handled is taken here. Marking it handled keeps
    // outer sequences from advancing as well.
    if (message->GetTypeID() == AdvanceToNextItemInSequenceMessageID && !message->WasHandled()) {
        AdvanceToNextItemInSequence();
        message->SetHandled(true);
    }
}

void CBrickPlugInSequence::AdvanceToNextItemInSequence() {
    ++m_CurrentStepIndex;
    // Repeat wraps an index past the end back to 0. With no steps at all, the index is still
    // exhausted after the wrap, so nothing is restarted.
    if (IsExhausted() && m_WhenDone == kRepeatSequence)
        m_CurrentStepIndex = 0;
    if (IsExhausted())
        return;
    // A null step is skipped here and also by the proxy loops as the active target. Since nothing
    // from it can report done, the sequence waits on it until an advance message arrives.
    if (CBrickPlugIn* step = m_PlugIns[m_CurrentStepIndex]) {
        CRestartParams restart;
        step->RestartFromBegining(&restart);
    }
}

// ---- The simultaneous block --------------------------------------------------------

DEFINE_CLASS_INFO(CBrickPlugInSimultaneous, CBrickPlugInProxy, 1.0f, false)
void CBrickPlugInSimultaneous::AddProperties() {
    AddProperty2(NewPlugInArray("Simultaneous PlugIns", "Simultaneous PlugIn",
                                unsigned(offsetof(CBrickPlugInSimultaneous, m_PlugIns))),
                 __FILE__, __LINE__);
}

void CBrickPlugInSimultaneous::AddPlugIn(CBrickPlugIn* plugIn) {
    // A null plug-in is stored but not attached. A real one is attached to this block's brick,
    // which is still null if the block itself has not been attached.
    m_PlugIns.Add(plugIn);
    if (plugIn)
        plugIn->AttachToBrick(GetBrick());
}

void CBrickPlugInSimultaneous::ReplaceAllPlugIns(CBrickPlugIn* plugIn) {
    // plugIn must not be one of the current children, because they are destroyed first.
    m_PlugIns.DestroyAll();
    if (CBrickPlugInSimultaneous* block = TemplateSafeCast<CBrickPlugInSimultaneous>(plugIn)) {
        for (uint32_t i = 0; i < block->m_PlugIns.GetCount(); ++i)
            m_PlugIns.Add(block->m_PlugIns[i]);
        // Emptying the block's array before deleting it keeps its destructor from destroying the
        // children that were just moved over. Neither path attaches the new children to the brick.
        block->m_PlugIns.RemoveAll();
        delete block;
        return;
    }
    m_PlugIns.Add(plugIn);
}

void CBrickPlugInSimultaneous::DetachPlugIns(CBrickPlugIn* plugIn) {
    // Only the first matching entry is removed. A pointer that is absent leaves the list
    // unchanged.
    const uint32_t at = m_PlugIns.Find(plugIn);
    if (at != kArrayAbsent)
        m_PlugIns.RemoveByIndex(at);
}
