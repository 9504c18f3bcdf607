#pragma once
// A filter of the items a list offers for choice (list boxes, combo boxes,
// list properties): a list shows an item only when its filter includes it.

#include "foundation/JString.h"

class CVirtualArray;

class CListFilter {
public:
    virtual             ~CListFilter() {}

    virtual bool        ShouldItemBeIncluded(CVirtualArray* list, unsigned int index) const = 0;
    virtual bool        ShouldFolderBeIncluded(const CJString& folder) const   { (void)folder; return true; }
};
