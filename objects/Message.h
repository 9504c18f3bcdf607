#pragma once
// Messages passed to plug-ins, bricks and windows. A message's type id is
// assigned at run time from its type name (ignoring case), in the order the
// names are first asked for, so any part of the system can make and recognise
// message types by name. Ids are not stable between runs; nothing stores them.

#include <cstdint>

class CDynamicList;
class CVirtualArray;

class CMessage {
public:
    explicit            CMessage(const char* typeName);
    explicit            CMessage(uint32_t id) : m_TypeID(id), m_Handled(0) {}
    virtual             ~CMessage() {}

    uint32_t            GetTypeID() const           { return m_TypeID; }
    bool                IsType(const char* typeName) const;     // ignoring case
    bool                WasHandled() const          { return m_Handled != 0; }
    void                SetHandled(bool handled)    { m_Handled = handled ? 1 : 0; }

    static uint32_t     GetMessageTypeID(const char* name);     // appended when new
    static const char*  GetMessageTypeName(uint32_t id);        // null for an id never assigned
    static CDynamicList* GetMessageTypeList();

private:
    uint32_t            m_TypeID;
    int32_t             m_Handled;                              // 0 when made
};

// Sent by a list when it announces an added item.
class CItemAddedToVirtualArrayMessage : public CMessage {
public:
                        CItemAddedToVirtualArrayMessage(CVirtualArray* list, uint32_t i)
                            : CMessage(s_MessageID), m_pList(list), m_Index(i) {}

    CVirtualArray*      GetList() const             { return m_pList; }
    uint32_t            GetIndex() const            { return m_Index; }

    static uint32_t     s_MessageID;

private:
    CVirtualArray*      m_pList;
    uint32_t            m_Index;
};
