/*
 * Gives each message type name an id, its position in one shared list of names that grows when a
 * name is first asked for; IsType turns the id back into its name and compares without regard to
 * case.
 */
#include "objects/Message.h"

#include <strings.h>

#include "foundation/TypedDynamicList.h"

uint32_t CItemAddedToVirtualArrayMessage::s_MessageID = CMessage::GetMessageTypeID("CItemAddedToVirtualArrayMessage");

CMessage::CMessage(const char* typeName) : m_TypeID(GetMessageTypeID(typeName)), m_Handled(0) {}

bool CMessage::IsType(const char* typeName) const {
    const char* name = GetMessageTypeName(m_TypeID);
    return name && typeName && strcasecmp(name, typeName) == 0;
}

// A function-local static, so the list exists even when a static initialiser such as s_MessageID's
// asks for an id first.
CDynamicList* CMessage::GetMessageTypeList() {
    static CDynamicList s_List;
    return &s_List;
}

uint32_t CMessage::GetMessageTypeID(const char* name) {
    CDynamicList* list = GetMessageTypeList();
    const int found = list->Find(name);
    return uint32_t(found != -1 ? found : list->Add(name));
}

const char* CMessage::GetMessageTypeName(uint32_t id) {
    return GetMessageTypeList()->GetString(id);
}
