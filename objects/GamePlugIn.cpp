#include "objects/GamePlugIn.h"

#include "foundation/Platform.h"
#include "foundation/VirtualArray.h"
#include "objects/Message.h"

namespace {

// A list's "item added" notice becomes a message offered to every plug-in.
void SendItemAdded(CVirtualArray* list, uint32_t i) {
    CItemAddedToVirtualArrayMessage message(list, i);
    CGamePlugInManager::Instance()->HandleMessage(&message);
}

void InstallItemAddedSink() { CVirtualArray::SetItemAddedSink(SendItemAdded); }

CKickStart InstallItemAddedSinkAtStartUp(InstallItemAddedSink);

} // namespace

#include "objects/Message.h"

CGamePlugIn::CGamePlugIn() {
    CGamePlugInManager::Instance()->RegisterPlugIn(this);
}

CGamePlugIn::~CGamePlugIn() {
    CGamePlugInManager::Instance()->UnRegisterPlugIn(this);
}

// Never destroyed: plug-ins that are statics unregister during exit, after any
// function-local static would be gone.
CGamePlugInManager* CGamePlugInManager::Instance() {
    static CGamePlugInManager* s_pManager = new CGamePlugInManager;
    return s_pManager;
}

void CGamePlugInManager::RegisterPlugIn(CGamePlugIn* plugIn) {
    m_PlugIns.Add(plugIn);
}

void CGamePlugInManager::UnRegisterPlugIn(CGamePlugIn* plugIn) {
    const uint32_t i = m_PlugIns.Find(plugIn);
    if (i != kArrayAbsent)
        m_PlugIns.RemoveByIndex(i);
}

bool CGamePlugInManager::HandleMessage(CMessage* message) {
    bool handled = false;
    // By index and against the live count: a handler may register or remove plug-ins.
    for (uint32_t i = 0; i < m_PlugIns.GetCount(); ++i)
        if (m_PlugIns[i]->HandleMessage(message))
            handled = true;
    return handled;
}

CGamePlugInFunctionPointer::CGamePlugInFunctionPointer(Function function, const char* typeName)
    : m_pFunction(function), m_TypeID(typeName ? CMessage::GetMessageTypeID(typeName) : kAnyMessage) {}

CGamePlugInFunctionPointer::CGamePlugInFunctionPointer(Function function, uint32_t typeId)
    : m_pFunction(function), m_TypeID(typeId) {}

bool CGamePlugInFunctionPointer::HandleMessage(CMessage* message) {
    if (message->GetTypeID() != m_TypeID)
        return false;
    return m_pFunction(message);
}
