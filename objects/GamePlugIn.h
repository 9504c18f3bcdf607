#pragma once
// Engine message handlers. A plug-in registers itself with the one manager for
// its whole life; the manager offers each message to every plug-in in turn.

#include "foundation/Array.h"

class CMessage;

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

    void                Register(CGamePlugIn* plugIn);
    void                Unregister(CGamePlugIn* plugIn);
    // Offers the message to every plug-in in registration order, with no early
    // stop; true when at least one handled it.
    bool                HandleMessage(CMessage* message);
    uint32_t            GetNumPlugIns() const       { return m_PlugIns.GetCount(); }

private:
    CArrayPOD<CGamePlugIn*> m_PlugIns;
};
