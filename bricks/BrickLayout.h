#pragma once

#include "objects/Object.h"

// One round: the layout of its bricks and its settings.
class CBrickLayout : public CObject {
    DECLARE_CLASS_INFO(CBrickLayout)
public:
                        CBrickLayout()                      { InitProperties(); }
                        ~CBrickLayout() override            { FreeProperties(); }

    static const char*  GetSourceDataFileMask()             { return "Brixelon"; }
};
