#include "shell/Tutorial.h"

#include <cstddef>

#include "objects/IntProperty.h"
#include "shell/Stats.h"

DEFINE_CLASS_INFO(CTutorial, CObject, 1.0f, false)
void CTutorial::AddProperties() {
}

unsigned int CTutorial::s_LastDisplayed = 0;

bool CTutorial::Display(unsigned int index, bool force) {
    if (index == 0)
        return false;
    CPlayerStats* player = CStats::Instance()->GetCurrentPlayer();
    if (!player->MarkTutorialSeen(index) && !force)
        return false;
    // The tutorial window shows the page; until it opens, the page waits here.
    s_LastDisplayed = index;
    return true;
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
