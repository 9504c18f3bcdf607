#pragma once
// The list of legacy brick definitions, "Brick Info" under "Resources".

#include "objects/ObjectArrayTemplate.h"
#include "bricks/BrickInfo.h"

class CBrickInfoList : public CObjectArrayTemplate<CBrickInfo> {
public:
                        CBrickInfoList() {}
                        CBrickInfoList(const char* listName, const char* autoBuildPath)
                            : CObjectArrayTemplate<CBrickInfo>(listName, autoBuildPath) {}
};

extern CBrickInfoList   BrickInfoList;                      // lives for the whole run
