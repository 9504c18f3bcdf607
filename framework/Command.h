#pragma once
// A command packages one action so that whoever holds it (the game loop's
// scheduled commands, the timed queue, a button, a menu item) can run it later
// without knowing what it does. The holder owns it and deletes it. Commands
// come from the pooled allocator.
//
// The game loop is the lowest user of commands, so the base lives here; the
// window toolkit's family of commands derives from it.

#include "foundation/MemoryPool.h"

class CCommand : public CPooledClassBase {
public:
                        CCommand() {}
    virtual             ~CCommand() {}
                        CCommand(const CCommand&) = delete;
    CCommand&           operator=(const CCommand&) = delete;

    virtual void        Execute() = 0;
};
