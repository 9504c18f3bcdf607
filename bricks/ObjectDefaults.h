#pragma once
// For constructors that start their objects at the defaults: like
// CObject::InitProperties, one level at a time, while the object's class is
// that level's, so each level resets exactly the properties it adds.

#include "objects/ClassInfo.h"
#include "objects/Object.h"
#include "objects/Property.h"

inline void ResetThisLevelsProperties(CObject* object) {
    const CClassInfo* classInfo = object->GetClassInfo();
    for (uint32_t i = classInfo->GetBasePropertyCount(); i < classInfo->GetPropertyCount(); ++i)
        classInfo->GetProperty(i)->ResetToDefault(InstanceDataOf(object));
}
