#include "bricks/BrickPlugIn.h"

#include <cstddef>

#include "objects/ArrayProperty.h"
#include "objects/ObjectProperty.h"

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
    BRICK_PLUGIN_FOR_EACH(GetNumberOfActiveTargets, GetActiveTarget, HandleMessage(message));
}

void CBrickPlugInProxy::AttachToBrick(CBrickBase* brick) {
    CBrickPlugIn::AttachToBrick(brick);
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
    BRICK_PLUGIN_FOR_EACH(GetTotalNumberOfTargets, GetTarget, EditorDraw(params));
}

void CBrickPlugInProxy::Draw(CDrawParams* params) {
    CBrickPlugIn::Draw(params);
    BRICK_PLUGIN_FOR_EACH(GetNumberOfActiveTargets, GetActiveTarget, Draw(params));
}

#undef BRICK_PLUGIN_FOR_EACH

// ---- The simultaneous block --------------------------------------------------------

DEFINE_CLASS_INFO(CBrickPlugInSimultaneous, CBrickPlugInProxy, 1.0f, false)
void CBrickPlugInSimultaneous::AddProperties() {
    typedef CArrayPOD<CBrickPlugIn*> CPlugIns;
    const unsigned plugIns = offsetof(CBrickPlugInSimultaneous, m_PlugIns);
    AddProperty2(new CPropertyArrayProperty("Simultaneous PlugIns", unsigned(plugIns + CPlugIns::CountOffset()),
                                            sizeof(uint32_t), nullptr,
                                            unsigned(plugIns + CPlugIns::CapacityOffset()), sizeof(uint32_t), nullptr,
                                            unsigned(plugIns + CPlugIns::ItemsOffset()), sizeof(CBrickPlugIn**),
                                            nullptr, plugIns, sizeof(CPlugIns), nullptr, "m_PlugIns",
                                            CPlugIns::ContainsPOD(),
                                            new CPObjectProperty("Simultaneous PlugIn", 0, sizeof(CBrickPlugIn*),
                                                                 nullptr, CBrickPlugIn::SGetClassInfo(),
                                                                 CProperty::kEditable, nullptr, nullptr),
                                            CProperty::kEditable, nullptr),
                 __FILE__, __LINE__);
}

void CBrickPlugInSimultaneous::AddPlugIn(CBrickPlugIn* plugIn) {
    m_PlugIns.Add(plugIn);
    if (plugIn)
        plugIn->AttachToBrick(GetBrick());
}

void CBrickPlugInSimultaneous::ReplaceAllPlugIns(CBrickPlugIn* plugIn) {
    m_PlugIns.DestroyAll();
    if (CBrickPlugInSimultaneous* block = TemplateSafeCast<CBrickPlugInSimultaneous>(plugIn)) {
        for (uint32_t i = 0; i < block->m_PlugIns.GetCount(); ++i)
            m_PlugIns.Add(block->m_PlugIns[i]);
        block->m_PlugIns.RemoveAll();
        delete block;
        return;
    }
    m_PlugIns.Add(plugIn);
}

void CBrickPlugInSimultaneous::DetachPlugIns(CBrickPlugIn* plugIn) {
    const uint32_t at = m_PlugIns.Find(plugIn);
    if (at != kArrayAbsent)
        m_PlugIns.RemoveByIndex(at);
}
