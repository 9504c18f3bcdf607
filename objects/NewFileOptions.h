#pragma once
// The options of the new-file dialog: where and under which name a new asset
// file is made. A list that can make new files fills them in
// (AlocateAndSetNewFileOptions), a browser adds folder and title, and the list
// makes the item from them (AddUsingNewFileOptions).

#include "foundation/JString.h"

class CClassInfo;

class CNewFileOptions {
public:
                        CNewFileOptions() {}
    virtual             ~CNewFileOptions() {}

    CJString            m_Title;            // the dialog's title
    CJString            m_RootFolder;       // the asset list's folder, relative to the data folder
    CJString            m_Location;         // the folder of the new file
    CJString            m_Name;             // the new file's name without extension
    CJString            m_Extension;        // the save extension, with its dot
    CJString            m_Kind;             // shown after "Create new "; an object class's name without "C"
    CJString            m_Path;             // the file the user chose, relative to the root folder
};

// The options of an object-file list: also the class of the new object.
class CNewFileOptionsCObject : public CNewFileOptions {
public:
                        CNewFileOptionsCObject() : m_pBaseClass(nullptr), m_pClass(nullptr) {}

    CClassInfo*         m_pBaseClass;       // every new object is of this class or derived from it
    CClassInfo*         m_pClass;           // the class of the object to make
};
