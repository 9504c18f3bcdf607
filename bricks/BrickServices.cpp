/*
 * Supplies do-nothing default services, so the bricks can call Get() without checking for null.
 * Each installed-pointer slot starts at a file-static quiet object, and Install passes the slot,
 * the new services and that quiet object to InstallServices.
 */
#include "bricks/BrickServices.h"

#include "foundation/InstalledServices.h"
#include "foundation/VirtualArray.h"

namespace {
const CCodeStringTable kNoItems[] = {{0, nullptr, nullptr}};

// Built once on first use and shared by the default tutorial and background list getters.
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
    return InstallServices(s_pInstalled, services, &s_QuietGameServices);
}

CBrickBackgroundServices* CBrickBackgroundServices::Install(CBrickBackgroundServices* services) {
    return InstallServices(s_pInstalled, services, &s_QuietBackgroundServices);
}
