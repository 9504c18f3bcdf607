/*
 * Gives the game one list of general objects, made on first call.
 */
#include "objects/GeneralObjectArray.h"

// A function-local static, so the list is built on first call and the call is the only way to
// reach it.
CGeneralObjectArray& CGeneralObjectArray::Instance() {
    static CGeneralObjectArray s_List;
    return s_List;
}
