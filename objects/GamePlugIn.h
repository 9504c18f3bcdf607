#pragma once
// Engine message handlers. A plug-in registers itself with the one manager for
// its whole life; the manager offers each message to every plug-in in turn.
// Two ready-made plug-ins route a message type to a free function or to a
// member function of an object.

#include <cstdint>

#include "foundation/Array.h"
#include "objects/Message.h"

class CGamePlugIn {
public:
                        CGamePlugIn();              // registers with the manager
    virtual             ~CGamePlugIn();             // unregisters
                        CGamePlugIn(const CGamePlugIn&) = delete;
    CGamePlugIn&        operator=(const CGamePlugIn&) = delete;

    virtual bool        HandleMessage(CMessage* message) = 0;  // true when it dealt with the message
};

class CGamePlugInManager {
public:
    static CGamePlugInManager* Instance();          // made on first use, never destroyed

    void                RegisterPlugIn(CGamePlugIn* plugIn);    // appended; no check for a second entry
    void                UnRegisterPlugIn(CGamePlugIn* plugIn);  // the first equal entry; nothing when absent
    // Offers the message to every plug-in in registration order, with no early
    // stop; true when at least one handled it.
    bool                HandleMessage(CMessage* message);
    uint32_t            GetNumPlugIns() const       { return m_PlugIns.GetCount(); }

private:
    CArrayPOD<CGamePlugIn*> m_PlugIns;              // not owned
};

// Answers one message type with a free function.
class CGamePlugInFunctionPointer : public CGamePlugIn {
public:
    typedef bool        (*Function)(CMessage*);
    static constexpr uint32_t kAnyMessage = 0xFFFFFFFFu;

                        CGamePlugInFunctionPointer(Function function, const char* typeName);  // null name: answers nothing
                        CGamePlugInFunctionPointer(Function function, uint32_t typeId);
    bool                HandleMessage(CMessage* message) override;  // the function's answer for its type, else false

private:
    Function            m_pFunction;
    uint32_t            m_TypeID;                   // kAnyMessage when made without a name
};

// Answers one message type, or every message when the id is kAnyMessage, with
// a member function of an object (virtual members go through the object's table).
template <class T>
class CGamePlugInObjectFunction : public CGamePlugIn {
public:
    typedef bool        (T::*Member)(CMessage*);
    static constexpr uint32_t kAnyMessage = 0xFFFFFFFFu;

                        CGamePlugInObjectFunction(T* object, Member member, uint32_t typeId)
                            : m_pObject(object), m_pMember(member), m_TypeID(typeId) {}

    bool                HandleMessage(CMessage* message) override;

private:
    T*                  m_pObject;
    Member              m_pMember;
    uint32_t            m_TypeID;
};

template <class T>
bool CGamePlugInObjectFunction<T>::HandleMessage(CMessage* message) {
    if (m_TypeID != kAnyMessage && m_TypeID != message->GetTypeID())
        return false;
    return (m_pObject->*m_pMember)(message);
}
