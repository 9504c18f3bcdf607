#include "backgrounds/BackgroundDefinition.h"

#include <cstddef>

#include "objects/IntProperty.h"

DEFINE_CLASS_INFO(CBackgroundDefinition, CObject, 1.0f, false)
void CBackgroundDefinition::AddProperties() {
    AddProperty2(new CBoolProperty("Draw Shadows", offsetof(CBackgroundDefinition, m_DrawShadows), sizeof(bool), (bool*)nullptr,
                                   CProperty::kEditable, false, nullptr), __FILE__, __LINE__);
    AddProperty2(new CBoolProperty("Layers/Show Scoreboard", offsetof(CBackgroundDefinition, m_ShowScoreboard),
                                   sizeof(bool), (bool*)nullptr, CProperty::kEditable, true, nullptr),
                 __FILE__, __LINE__);
}
