/*
 * Registers the class info and the single "Bricks" property, through which the reflection system
 * reads and writes the selection, each element an editable object property typed as a brick base
 * pointer.
 */
#include "editors/SelectedBricks.h"

#include <cstddef>

#include "bricks/BrickBase.h"
#include "objects/ArrayProperty.h"
#include "objects/ObjectProperty.h"

DEFINE_CLASS_INFO(CSelectedBricks, CObject, 1.0f, false)

void CSelectedBricks::AddProperties() {
    typedef CSelectedBricks C;
    // The element property sits at offset 0 with the size of one pointer, since each array slot
    // holds one brick pointer.
    AddProperty2(NewArrayProperty<CBrickBase*>("Bricks", offsetof(C, m_pSelectedBrickArray), "m_pSelectedBrickArray",
                                               new CPObjectProperty("Brick", 0, sizeof(CBrickBase*), nullptr,
                                                                    CBrickBase::SGetClassInfo(), CProperty::kEditable,
                                                                    nullptr, nullptr),
                                               CProperty::kEditable),
                 __FILE__, __LINE__);
}
