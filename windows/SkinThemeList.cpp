/*
 * Holds the program's one theme list, read from "Resources" on first use, and chooses the start-up
 * theme by name; FindNoFail ends the program when the name is missing, so the default and the
 * screen's theme are set only once it is found.
 */
#include "windows/SkinThemeList.h"

#include "windows/SkinThemeBrowserItem.h"

const char kStartUpSkinThemeName[] = "Brixelon";

CSkinThemeList& CSkinThemeList::Instance() {
    static CSkinThemeList s_List("Skin Themes", "Resources");
    return s_List;
}

CSkinTheme* ChooseStartUpSkinTheme(CJWindow* screenWindow) {
    CSkinThemeList& list = CSkinThemeList::Instance();
    CSkinTheme* theme = list.GetObject(unsigned(list.FindNoFail(kStartUpSkinThemeName)));
    CJWindow::s_DefaultSkinTheme = theme;
    if (screenWindow)
        screenWindow->SetSkinTheme(theme);
    return theme;
}

CImageBrowserItemBridgeFactory CSkinThemeList::GetImageBrowserBridgeFactory() {
    return SkinThemeToImageBrowserBridgeFactory;
}
