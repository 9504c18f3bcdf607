#pragma once
// The list of general objects, "General Objects" under "Resources": single
// objects of any reflected class, each in a file "<name>.Object.txt".

#include "objects/ObjectArrayTemplate.h"

// The file names of general objects, for a list whose items are of any class.
class CObjectFileExtension {
public:
    static const char*  GetSourceDataFileMask()             { return "Object.txt"; }
};

class CGeneralObjectArray : public CObjectArrayTemplate<CObject, CObjectFileExtension> {
public:
                        CGeneralObjectArray() {}
                        CGeneralObjectArray(const char* listName, const char* autoBuildPath)
                            : CObjectArrayTemplate<CObject, CObjectFileExtension>(listName, autoBuildPath) {}

    // The game's list, made on first use; the game object asks for its build
    // ("General Objects" from "Resources"). Empty until then.
    static CGeneralObjectArray& Instance();
};
