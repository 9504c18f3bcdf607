#include "bricks/BrickInfo.h"

#include <cstddef>

#include "objects/IntProperty.h"

DEFINE_CLASS_INFO(CBrickInfo, CObject, 1.0f, false)
void CBrickInfo::AddProperties() {
    AddProperty2(new CIntProperty("Score Value", offsetof(CBrickInfo, m_ScoreValue), sizeof(int), (int*)nullptr,
                                  CProperty::kEditable, 3, nullptr, 0, 0), __FILE__, __LINE__);
}
