#pragma once
// The list of skin themes: every theme file ("*.JWindowSkin") anywhere below
// "Resources", listed as "Skin Themes", read on first use and owned by the
// list. Windows name a theme by its index here through a CThemeSpecifier.

#include "objects/ObjectArrayTemplate.h"
#include "windows/SkinTheme.h"

class CSkinThemeList : public CObjectArrayTemplate<CSkinTheme, CSkinTheme> {
public:
                        CSkinThemeList() {}
                        CSkinThemeList(const char* listName, const char* autoBuildPath)
                            : CObjectArrayTemplate<CSkinTheme, CSkinTheme>(listName, autoBuildPath) {}

    // The program's one list, made on first use.
    static CSkinThemeList& Instance();

    CImageBrowserItemBridgeFactory GetImageBrowserBridgeFactory() override;   // a live preview of the theme
};

// The theme the game's windows wear: at start-up, once the skin theme list is
// built and the root screen window exists, the theme named "Brixelon" (any
// case) becomes the default of every later window and the screen window's own.
// A list without it ends the program. Returns the theme.
CSkinTheme*             ChooseStartUpSkinTheme(CJWindow* screenWindow);

// The name of the start-up theme.
extern const char       kStartUpSkinThemeName[];
