#pragma once
// The list of skin themes, "Skin Themes" under "Resources".

#include "objects/ObjectArrayTemplate.h"
#include "windows/SkinTheme.h"

class CSkinThemeList : public CObjectArrayTemplate<CSkinTheme> {
public:
                        CSkinThemeList() {}
                        CSkinThemeList(const char* listName, const char* autoBuildPath)
                            : CObjectArrayTemplate<CSkinTheme>(listName, autoBuildPath) {}
};
