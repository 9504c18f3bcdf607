#include "shell/Tutorial.h"

#include <cstddef>

#include "objects/IntProperty.h"

DEFINE_CLASS_INFO(CTutorial, CObject, 1.0f, false)
void CTutorial::AddProperties() {
}

DEFINE_CLASS_INFO(CTutorialDisplayOptions, CObject, 1.0f, false)
void CTutorialDisplayOptions::AddProperties() {
    AddProperty2(new CUintProperty("Maximum Text Width", offsetof(CTutorialDisplayOptions, m_MaximumTextWidth), sizeof(unsigned int), (unsigned int*)nullptr,
                                   CProperty::kEditable, 500, nullptr, 0, 0), __FILE__, __LINE__);
    AddProperty2(new CUintProperty("Horizontal Center Position", offsetof(CTutorialDisplayOptions, m_HorizontalCenterPosition), sizeof(unsigned int), (unsigned int*)nullptr,
                                   CProperty::kEditable, 300, nullptr, 0, 0), __FILE__, __LINE__);
    AddProperty2(new CUintProperty("Vertical Center Position", offsetof(CTutorialDisplayOptions, m_VerticalCenterPosition), sizeof(unsigned int), (unsigned int*)nullptr,
                                   CProperty::kEditable, 300, nullptr, 0, 0), __FILE__, __LINE__);
}
