#include "objects/ObjectSaveHooks.h"

#include "foundation/List.h"

namespace {

CList<CObjectPathNameFunc>& GetPathNameFuncList() {
    static CList<CObjectPathNameFunc> s_Functions;
    return s_Functions;
}

} // namespace

void RegisterObjectPathNameFunc(CObjectPathNameFunc function) { GetPathNameFuncList().Add(function); }

bool GetObjectPathName(const CObject* object, CJString* path) {
    CList<CObjectPathNameFunc>& functions = GetPathNameFuncList();
    for (uint32_t i = 0; i < functions.GetCount(); ++i)
        if (functions[i](object, path))
            return true;
    return false;
}
