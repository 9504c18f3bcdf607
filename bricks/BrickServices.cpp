#include "bricks/BrickServices.h"

#include "foundation/VirtualArray.h"

namespace {
const CCodeStringTable kNoItems[] = {{0, nullptr, nullptr}};

CVirtualArray* EmptyList() {
    static CCodeTableList s_List(kNoItems);
    return &s_List;
}

CBrickGameServices          s_QuietGameServices;
CBrickBackgroundServices    s_QuietBackgroundServices;
}

CBrickGameServices*       CBrickGameServices::s_pInstalled       = &s_QuietGameServices;
CBrickBackgroundServices* CBrickBackgroundServices::s_pInstalled = &s_QuietBackgroundServices;

CVirtualArray* CBrickGameServices::GetTutorialList()        { return EmptyList(); }
CVirtualArray* CBrickBackgroundServices::GetBackgroundList() { return EmptyList(); }

CBrickGameServices* CBrickGameServices::Install(CBrickGameServices* services) {
    CBrickGameServices* previous = s_pInstalled == &s_QuietGameServices ? nullptr : s_pInstalled;
    s_pInstalled = services ? services : &s_QuietGameServices;
    return previous;
}

CBrickBackgroundServices* CBrickBackgroundServices::Install(CBrickBackgroundServices* services) {
    CBrickBackgroundServices* previous = s_pInstalled == &s_QuietBackgroundServices ? nullptr : s_pInstalled;
    s_pInstalled = services ? services : &s_QuietBackgroundServices;
    return previous;
}
