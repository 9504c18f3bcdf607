#include "shell/Tutorial.h"

#include <cstddef>

#include "foundation/Array.h"
#include "objects/IntProperty.h"
#include "shell/TutorialArray.h"

namespace {
CArrayPOD<unsigned int>& ShownPages() {
    static CArrayPOD<unsigned int> s_Shown;
    return s_Shown;
}
}

DEFINE_CLASS_INFO(CTutorial, CObject, 1.0f, false)
void CTutorial::AddProperties() {
}

bool CTutorial::Display(unsigned int index, bool force) {
    if (index == 0 || index >= CTutorialArray::Instance().GetNumItems())
        return false;
    if (!force && WasShown(index))
        return false;
    if (!WasShown(index))
        ShownPages().Add(index);
    return true;
}

bool CTutorial::WasShown(unsigned int index) {
    return ShownPages().IsInArray(index);
}

void CTutorial::ForgetShownPages() {
    ShownPages().RemoveAll();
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
