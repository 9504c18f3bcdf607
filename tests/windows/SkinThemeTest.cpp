// Skin themes: which theme a window wears (classic before any default, a
// specifier's theme kept by its children), what an alpha theme gives a new
// window, the defaults of an empty options block, the margin and spacing held
// to their signed 8-bit range, the start-up choice of "Brixelon" and its fatal
// absence, and the shipped theme file read and written back whole.

#include "windows/SkinTheme.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "drawing/BlitTypes.h"
#include "drawing/FontList.h"
#include "drawing/ProxyFrame.h"
#include "foundation/PathUtils.h"
#include "images/FrameList.h"
#include "objects/Property.h"
#include "tests/common/GoldenPicture.h"
#include "tests/common/ObjectText.h"
#include "tests/images/FontFixture.h"
#include "windows/Button.h"
#include "windows/FrameWindow.h"
#include "windows/SkinBorder.h"
#include "windows/SkinThemeList.h"

namespace {

// A theme with settings of its own in every field a new window takes.
const char kDeepTheme[] =
    "CJWindowAlphaTheme\r\n{\r\n\tOptions=CAlphaSkinData\r\n\t{\r\n"
    "\t\tBackground Color=1,2,3,255\r\n\t\tSelect Color=10,20,30,255\r\n"
    "\t\tShortcut Key Highlight Color=200,100,50,255\r\n"
    "\t\tSpace Between Controls=5\r\n\t\tMargin=6\r\n\t}\r\n}\r\n";
// Margin and spacing beyond what a signed byte holds.
const char kWideTheme[] =
    "CJWindowAlphaTheme\r\n{\r\n\tOptions=CAlphaSkinData\r\n\t{\r\n"
    "\t\tSpace Between Controls=-300\r\n\t\tMargin=200\r\n\t}\r\n}\r\n";
// Heading and contents offsets at the two ends of a 32-bit int, so reading the file must hold them
// to a window's reach rather than carry them into coordinates; the test below expects
// -kLargestOffset and kLargestOffset back.
const char kFarOffsetsTheme[] =
    "CJWindowAlphaTheme\r\n{\r\n\tOptions=CAlphaSkinData\r\n\t{\r\n"
    "\t\tWindow Heading Offset=-2147483648\r\n\t\tWindow Contents Offset When Title Present=2147483647\r\n"
    "\t}\r\n}\r\n";
// The options object is present but sets nothing, so every property keeps its default and the
// defaults test can read each one back.
const char kEmptyOptionsTheme[] = "CJWindowAlphaTheme\r\n{\r\n\tOptions=CAlphaSkinData\r\n\t{\r\n\t}\r\n}\r\n";
// A file that clears the options object the theme always has.
const char kClearedOptionsTheme[] = "CJWindowAlphaTheme\r\n{\r\n\tOptions=\r\n}\r\n";
// A classic theme file with an empty body; it gives the list a second, non-alpha entry and, in the
// death test, a list that holds no "Brixelon".
const char kClassicTheme[] = "CJWindowClassicTheme\r\n{\r\n}\r\n";

// A data folder of its own with the given theme files below "Resources", the
// program's one skin theme list built over it; everything put back after.
class SkinThemes : public testing::Test {
protected:
    // mkdtemp fills in the six X's in place, which is why the pattern is a writable array.
    // ASSERT_NE stops the test if no folder could be made, before pDataDir is touched. The shared
    // default theme is cleared so each test starts as a fresh program would, with no default yet.
    void SetUp() override {
        char pattern[] = "/tmp/brix-themes-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
        std::filesystem::create_directories(m_Root / "Resources" / "Skins");
        // The old data folder text is kept in a buffer of pDataDir's own size, so the copy back in
        // TearDown always fits; the new root path must also fit in pDataDir.
        strcpy(m_SavedDataDir, pDataDir);
        strcpy(pDataDir, m_Root.c_str());
        m_SavedDefault = CJWindow::s_DefaultSkinTheme;
        CJWindow::s_DefaultSkinTheme = nullptr;
    }
    // Undoes SetUp: the default comes back first, then the list drops this test's themes while
    // their folder still exists. remove_all takes an error_code so a failed delete cannot throw
    // out of teardown.
    void TearDown() override {
        CJWindow::s_DefaultSkinTheme = m_SavedDefault;
        CSkinThemeList::Instance().RemoveAll();
        strcpy(pDataDir, m_SavedDataDir);
        // Called again once pDataDir points back at the real folder, as BuildList calls it before
        // every build.
        ForgetFolderListings();
        std::error_code ignored;
        std::filesystem::remove_all(m_Root, ignored);
    }

    // Binary mode writes the text byte for byte, keeping its \r\n endings. The path is below
    // Resources and its folder must already exist; only Resources and Resources/Skins are made.
    // The temporary stream closes at the end of the statement, so the file is complete before
    // BuildList reads it.
    void AddTheme(const char* relativePath, const char* text) {
        std::ofstream(m_Root / "Resources" / relativePath, std::ios::binary) << text;
    }
    // Empties the program's single theme list and rebuilds it under the name "Skin Themes" from
    // Resources, so a test sees exactly the files it added. The same instance is returned each
    // call.
    CSkinThemeList& BuildList() {
        ForgetFolderListings();
        CSkinThemeList& list = CSkinThemeList::Instance();
        list.RemoveAll();
        list.BuildObjectList("Skin Themes", "Resources", 0);
        return list;
    }

    std::filesystem::path   m_Root;
    char                    m_SavedDataDir[sizeof(pDataDir)];
    CSkinTheme*             m_SavedDefault = nullptr;
};

// Files ending in .JWindowSkin are found at Resources' top level and in Skins; Notes.txt is
// skipped, giving a count of 2. Each name is the path below Resources without its extension.
TEST_F(SkinThemes, TheListFindsThemeFilesInAnyFolderBelowResources) {
    AddTheme("Deep.JWindowSkin", kDeepTheme);
    AddTheme("Skins/Classic.JWindowSkin", kClassicTheme);
    AddTheme("Skins/Notes.txt", "not a theme");
    CSkinThemeList& list = BuildList();
    ASSERT_EQ(list.GetNumItems(), 2u);
    EXPECT_STREQ(list.GetString(0), "Deep");
    EXPECT_STREQ(list.GetString(1), "Skins/Classic");
    // TemplateSafeCast gives null for an object of another class, so these checks tell which class
    // each file's first word made.
    EXPECT_NE(TemplateSafeCast<CJWindowAlphaTheme>(list.GetObject(0u)), nullptr);
    EXPECT_NE(TemplateSafeCast<CJWindowClassicTheme>(list.GetObject(1u)), nullptr);
    EXPECT_EQ(&list, &CSkinThemeList::Instance());
}

// SetUp left no default, so the first parentless window takes the classic theme and makes it the
// default; the second window shows that default is then kept, not chosen again.
TEST_F(SkinThemes, AWindowBeforeAnyDefaultWearsTheClassicThemeWhichStaysTheDefault) {
    AddTheme("Deep.JWindowSkin", kDeepTheme);
    BuildList();
    CJWindow first(nullptr);
    EXPECT_EQ(first.GetSkinTheme(), CJWindowClassicTheme::Instance());
    EXPECT_EQ(CJWindow::s_DefaultSkinTheme, CJWindowClassicTheme::Instance());
    CJWindow child(&first);
    EXPECT_EQ(child.GetSkinTheme(), CJWindowClassicTheme::Instance());
    EXPECT_EQ(child.GetFont(), first.GetFont());            // the classic theme hands the parent's font down
    CJWindow second(nullptr);
    EXPECT_EQ(second.GetSkinTheme(), CJWindowClassicTheme::Instance());
}

// A CThemeSpecifier is a parentless window naming a theme by index or by name, the name matched
// without regard to case. Children made under it take its theme, with margin 6 and spacing 5 from
// kDeepTheme.
TEST_F(SkinThemes, AChildOfASpecifierKeepsItsThemeAfterTheSpecifierIsGone) {
    AddTheme("Deep.JWindowSkin", kDeepTheme);
    AddTheme("Skins/Classic.JWindowSkin", kClassicTheme);
    CSkinThemeList& list = BuildList();
    CSkinTheme* deep = list.GetObject(0u);
    struct CCase {
        const char* m_Label;
        bool        m_ByName;
        unsigned    m_Index;
        const char* m_Name;
    };
    const CCase cases[] = {
        {"by index", false, 0, nullptr},
        {"by name", true, 0, "Deep"},
        {"by name in another case", true, 0, "dEEP"},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Label);
        // The inner block ends the specifier before any check on the child, so the checks show the
        // child holds the theme itself. The child is deleted separately at the end of each case.
        CJWindow* child = nullptr;
        {
            CThemeSpecifier* specifier = c.m_ByName ? new CThemeSpecifier(c.m_Name) : new CThemeSpecifier(c.m_Index);
            EXPECT_EQ(specifier->GetSkinTheme(), deep);
            EXPECT_EQ(specifier->GetParent(), nullptr);
            child = new CJWindow(specifier);
            delete specifier;
        }
        EXPECT_EQ(child->GetSkinTheme(), deep);
        EXPECT_EQ(child->GetMargin(), 6);
        EXPECT_EQ(child->GetSpacing(), 5);
        CJWindow grandChild(child);
        EXPECT_EQ(grandChild.GetSkinTheme(), deep);
        delete child;
    }
    // The specifier changes nothing for windows made without it.
    CJWindow plain(nullptr);
    // Its theme is classic because the default was set to classic by CJWindows made without a
    // specifier, not by the specifiers above.
    EXPECT_EQ(plain.GetSkinTheme(), CJWindowClassicTheme::Instance());
}

TEST_F(SkinThemes, AnAlphaThemeGivesANewWindowItsColoursSpacingAndFont) {
    AddTheme("Deep.JWindowSkin", kDeepTheme);
    BuildList();
    CThemeSpecifier specifier("Deep");
    CJWindow window(&specifier);
    struct CColorCase {
        const char*     m_Label;
        // A reference to what each getter returns; the table is made and read while window is
        // still alive.
        const CColor&   m_Color;
        uint32_t        m_Red, m_Green, m_Blue;
    };
    const CColorCase cases[] = {
        {"background", window.GetBackgroundColor(), 1, 2, 3},
        {"select", window.GetSelectColor(), 10, 20, 30},
        {"highlight", window.GetHighlightColor(), 200, 100, 50},
    };
    for (const CColorCase& c : cases) {
        SCOPED_TRACE(c.m_Label);
        EXPECT_EQ(c.m_Color.GetRed(), c.m_Red);
        EXPECT_EQ(c.m_Color.GetGreen(), c.m_Green);
        EXPECT_EQ(c.m_Color.GetBlue(), c.m_Blue);
    }
    EXPECT_EQ(window.GetMargin(), 6);
    EXPECT_EQ(window.GetSpacing(), 5);
    // kDeepTheme names no font, so every font lookup falls back to pGlobalSystemFont.
    EXPECT_EQ(window.GetFont(), CJWindow::pGlobalSystemFont);    // no fonts set: the system font
}

// The options of a theme file whose "Options" block is empty, property by property.
TEST_F(SkinThemes, AnEmptyOptionsBlockGivesTheDefaultsOfEverySetting) {
    AddTheme("Empty.JWindowSkin", kEmptyOptionsTheme);
    // The list holds one file, so index 0 is that theme; a null cast means the file did not make
    // an alpha theme.
    CJWindowAlphaTheme* theme = TemplateSafeCast<CJWindowAlphaTheme>(BuildList().GetObject(0u));
    ASSERT_NE(theme, nullptr);
    CAlphaSkinData* options = theme->GetOptions();
    ASSERT_NE(options, nullptr);
    struct CDefault {
        const char* m_Property;
        const char* m_Text;
    };
    const CDefault defaults[] = {
        {"General Font", ""},
        {"Shortcut Key Highlight Color", "63,154,255,255"},
        {"Background Color", "0,0,0,255"},
        {"Select Color", "101,91,85,255"},
        {"Static Text Control", ""},
        {"Window/Window Heading Font", ""},
        {"Window/Window Heading Offset", "0"},
        {"Window/Window Contents Offset When Title Present", "-1"},
        {"Window/Space Between Controls", "8"},
        {"Window/Margin", "8"},
        {"Window/Window Border", "CAlphaSkinBorder"},
        {"ListBox/ListBox Border", "CClassicSkinBorder"},
        {"Button/Button Border", "CClassicSkinBorder"},
        {"Button/Pressed Button Border", ""},
        {"Button/Hover Button Border", ""},
        {"Button/Space Around Text", "2"},
        {"Button/Apply Button Text Offset When Pressed", "1"},
    };
    // The options class's own properties follow its base class's, starting at
    // GetBasePropertyCount. The table must list all of them, 17 today, so adding a property to
    // CAlphaSkinData means adding its row here in declaration order.
    const CClassInfo* info = options->GetClassInfo();
    const uint32_t first = info->GetBasePropertyCount();
    EXPECT_EQ(info->GetPropertyCount() - first, sizeof(defaults) / sizeof(defaults[0]));
    for (uint32_t i = 0; i < sizeof(defaults) / sizeof(defaults[0]); ++i) {
        SCOPED_TRACE(defaults[i].m_Property);
        // Files name a property without its editor group (the part before "/").
        const char* slash = strchr(defaults[i].m_Property, '/');
        // For "Window/Margin" this looks up "Margin", and the category checked below must read
        // "Window"; a row without a slash expects an empty category.
        const CProperty* property = info->FindProperty(slash ? slash + 1 : defaults[i].m_Property);
        ASSERT_NE(property, nullptr);
        // Ties the table's order to the order the properties are declared and written in.
        EXPECT_EQ(property, info->GetProperty(first + i));   // in file order
        EXPECT_STREQ(property->GetCatagory().GetCharPtr(),
                     slash ? std::string(defaults[i].m_Property, slash).c_str() : "");
        CJString text;
        // InstanceDataOf hands the property the options object's storage; an empty text means a
        // font or border left unset.
        property->GetValueAsAscii(InstanceDataOf(options), text);
        EXPECT_STREQ(text.GetCharPtr(), defaults[i].m_Text);
    }
    // The default window border has no texture, so windows have no background frame.
    const CAlphaSkinBorder* border = TemplateSafeCast<CAlphaSkinBorder>(options->GetWindowBorder());
    // The default window border is an alpha border with no texture, so the theme has no background
    // frame to give.
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(border->GetBackgroundTexture(), nullptr);
    EXPECT_EQ(theme->GetBackgroundFrame(nullptr), nullptr);
    // Pressed and hover borders are unset by default, matching the empty rows above.
    EXPECT_EQ(options->GetPressedButtonBorder(), nullptr);
    EXPECT_EQ(options->GetHoverButtonBorder(), nullptr);
    // No fonts chosen: every font is the system font.
    EXPECT_EQ(options->GetGeneralFont(), CJWindow::pGlobalSystemFont);
    EXPECT_EQ(options->GetStaticTextControlFont(), CJWindow::pGlobalSystemFont);
    EXPECT_EQ(options->GetWindowHeadingFont(), CJWindow::pGlobalSystemFont);

    CThemeSpecifier specifier("Empty");
    CJWindow window(&specifier);
    // A window under this theme takes the defaults: margin and spacing 8, black background at full
    // alpha, as in the table.
    EXPECT_EQ(window.GetMargin(), 8);
    EXPECT_EQ(window.GetSpacing(), 8);
    EXPECT_EQ(window.GetBackgroundColor().GetRed(), 0u);
    EXPECT_EQ(window.GetBackgroundColor().GetAlpha(), 255u);
}

// A theme whose file cleared its options still gives windows the defaults.
TEST_F(SkinThemes, ClearedOptionsStandInAsTheDefaults) {
    AddTheme("Cleared.JWindowSkin", kClearedOptionsTheme);
    CJWindowAlphaTheme* theme = TemplateSafeCast<CJWindowAlphaTheme>(BuildList().GetObject(0u));
    ASSERT_NE(theme, nullptr);
    CJString held;
    // Reads the "Options" property itself; empty text shows the file really did clear the object.
    theme->GetClassInfo()->FindProperty("Options")->GetValueAsAscii(InstanceDataOf(theme), held);
    EXPECT_STREQ(held.GetCharPtr(), "");                    // the file did clear it
    // The theme still answers with options, and the select colour's red of 101 matches the default
    // "101,91,85,255", so a cleared block behaves as an empty one.
    ASSERT_NE(theme->GetOptions(), nullptr);
    EXPECT_EQ(theme->GetBackgroundFrame(nullptr), nullptr);
    CThemeSpecifier specifier("Cleared");
    CJWindow window(&specifier);
    EXPECT_EQ(window.GetMargin(), 8);
    EXPECT_EQ(window.GetSpacing(), 8);
    EXPECT_EQ(window.GetSelectColor().GetRed(), 101u);
}

// Windows keep their margin and spacing in signed bytes: a file's value beyond
// them is held at the nearest end instead of wrapping (200 would be -56).
TEST_F(SkinThemes, MarginAndSpacingOutsideTheByteRangeAreClamped) {
    AddTheme("Wide.JWindowSkin", kWideTheme);
    CJWindowAlphaTheme* theme = TemplateSafeCast<CJWindowAlphaTheme>(BuildList().GetObject(0u));
    ASSERT_NE(theme, nullptr);
    // 200 is held at 127, the top of a signed byte, and -300 at -128, the bottom.
    EXPECT_EQ(theme->GetOptions()->GetMargin(), 127);
    EXPECT_EQ(theme->GetOptions()->GetSpaceBetweenControls(), -128);
    CThemeSpecifier specifier("Wide");
    CJWindow window(&specifier);
    EXPECT_EQ(window.GetMargin(), 127);
    EXPECT_EQ(window.GetSpacing(), -128);

    // Values set by code are held the same way.
    struct CCase {
        int m_Set;
        int m_Kept;
    };
    // Each value is set on both margin and spacing; -129 and below keep -128, 128 and above keep
    // 127, and values inside the range pass unchanged. A new window per case shows windows take
    // the options when made.
    const CCase cases[] = {{-129, -128}, {-128, -128}, {0, 0}, {127, 127}, {128, 127}, {200, 127}, {100000, 127}};
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Set);
        theme->GetOptions()->SetMargin(c.m_Set);
        theme->GetOptions()->SetSpaceBetweenControls(c.m_Set);
        CJWindow set(&specifier);
        EXPECT_EQ(set.GetMargin(), c.m_Kept);
        EXPECT_EQ(set.GetSpacing(), c.m_Kept);
    }
}

// A title's offsets from a file are kept to a window's reach, so placing a
// child below the title never runs past the coordinates' range.
TEST_F(SkinThemes, HeadingAndContentsOffsetsBeyondAWindowsReachAreClamped) {
    AddTheme("Far.JWindowSkin", kFarOffsetsTheme);
    CJWindowAlphaTheme* theme = TemplateSafeCast<CJWindowAlphaTheme>(BuildList().GetObject(0u));
    ASSERT_NE(theme, nullptr);
    CAlphaSkinData* options = theme->GetOptions();
    EXPECT_EQ(options->GetWindowHeadingOffset(), -CAlphaSkinData::kLargestOffset);
    EXPECT_EQ(options->GetWindowContentsOffsetWhenTitlePresent(), CAlphaSkinData::kLargestOffset);
    {
        CThemeSpecifier specifier("Far");
        CJFrameWindow window(&specifier, CJString("Deep Sea"));
        // The window's client area starts at the clamped contents offset.
        EXPECT_EQ(window.GetOrigonTop(), CAlphaSkinData::kLargestOffset);
        CJButton* button = new CJButton(&window, "Dive", nullptr);
        // The button sits 16 pixels across and 8 down from the client origin, in pixels, without
        // growing the window; its top must come out as kLargestOffset + 8 without overflowing.
        window.AddChild(button, kWinPosClientOffset, nullptr, 16, 8, kPlacePixels | kPlaceNoGrow);
        EXPECT_EQ(button->GetPos().top, CAlphaSkinData::kLargestOffset + 8);
    }

    // Below zero is "computed from the font", as -1 is.
    struct CCase {
        int m_Set;
        int m_Kept;
    };
    // Any negative value becomes -1, the font-computed setting, down to the smallest int; at the
    // top, 4097 is held at 4096.
    const CCase cases[] = {{-2147483647 - 1, -1}, {-2, -1}, {-1, -1}, {0, 0}, {40, 40}, {4096, 4096}, {4097, 4096}};
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Set);
        options->SetWindowContentsOffsetWhenTitlePresent(c.m_Set);
        EXPECT_EQ(options->GetWindowContentsOffsetWhenTitlePresent(), c.m_Kept);
    }
}

// The file named Brixelon holds kDeepTheme, so a later window's margin of 6 proves the chosen
// theme reached it.
TEST_F(SkinThemes, StartUpMakesBrixelonTheDefaultAndTheScreenWindowsTheme) {
    AddTheme("Brixelon.JWindowSkin", kDeepTheme);
    AddTheme("Skins/Classic.JWindowSkin", kClassicTheme);
    CSkinThemeList& list = BuildList();
    CJWindow screen(nullptr);                                   // made before the choice: classic
    ASSERT_EQ(screen.GetSkinTheme(), CJWindowClassicTheme::Instance());
    // Finds "Brixelon" in the list, makes it the default and gives it to the window passed in; the
    // lookup below with "brixelon" shows the search ignores case.
    CSkinTheme* chosen = ChooseStartUpSkinTheme(&screen);
    EXPECT_EQ(chosen, list.GetObject(uint32_t(list.Find("brixelon"))));
    EXPECT_NE(TemplateSafeCast<CJWindowAlphaTheme>(chosen), nullptr);
    EXPECT_EQ(CJWindow::s_DefaultSkinTheme, chosen);
    EXPECT_EQ(screen.GetSkinTheme(), chosen);
    CJWindow later(nullptr);
    EXPECT_EQ(later.GetSkinTheme(), chosen);
    EXPECT_EQ(later.GetMargin(), 6);
}

using SkinThemesDeathTest = SkinThemes;

TEST_F(SkinThemesDeathTest, AMissingThemeNameEndsTheProgram) {
    // The threadsafe style runs this test again in a new process, so the child builds its own
    // temporary folder through SetUp. Exit code 255 and the stderr pattern must both match.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    AddTheme("Skins/Classic.JWindowSkin", kClassicTheme);
    BuildList();
    // The list holds only Skins/Classic, so the start-up choice cannot find "Brixelon"; an unknown
    // name given to a specifier fails the same way.
    EXPECT_EXIT(ChooseStartUpSkinTheme(nullptr), testing::ExitedWithCode(255),
                "Fatal Not Found Error.*\"Brixelon\".*\"Skin Themes\" list");
    EXPECT_EXIT(CThemeSpecifier("Nowhere"), testing::ExitedWithCode(255),
                "Fatal Not Found Error.*\"Nowhere\".*\"Skin Themes\" list");
}

// ---- The shipped theme ------------------------------------------------------------------------------

// The game's data folder with its frames and fonts, for reading the shipped
// theme; frames load at 32 bits, as on a true-colour screen.
class ShippedTheme : public FontFixture {
protected:
    // The bit depth is set before any frame loads, and frames and fonts are built before the
    // themes, whose files name fonts and art from those lists.
    void SetUp() override {
        FontFixture::SetUp();
        CFrame::SetDefaultGraphicBitDepth(32);
        DefaultFrameList.BuildObjectList("Frames", "Resources", 0);
        FontList.BuildObjectList("Fonts", "Resources|Fonts", 0);
        CSkinThemeList::Instance().RemoveAll();
        CSkinThemeList::Instance().BuildObjectList("Skin Themes", "Resources", 0);
        // Both globals are overwritten by tests of this fixture; TearDown puts them back.
        m_pSavedFont = CJWindow::pGlobalSystemFont;
        m_pSavedDefault = CJWindow::s_DefaultSkinTheme;
    }
    // Undoes SetUp in reverse, emptying themes before the fonts and frames they name.
    void TearDown() override {
        CJWindow::pGlobalSystemFont = m_pSavedFont;
        CJWindow::s_DefaultSkinTheme = m_pSavedDefault;
        CSkinThemeList::Instance().RemoveAll();
        FontList.RemoveAll();
        DefaultFrameList.RemoveAll();
        FontFixture::TearDown();
    }

    CFont*      m_pSavedFont = nullptr;
    CSkinTheme* m_pSavedDefault = nullptr;
};

TEST_F(ShippedTheme, BrixelonNamesItsFontsAndArtAndReadsBackUnchanged) {
    CSkinThemeList& list = CSkinThemeList::Instance();
    const int index = list.Find("Brixelon");
    ASSERT_GE(index, 0);
    CJWindowAlphaTheme* theme = TemplateSafeCast<CJWindowAlphaTheme>(list.GetObject(uint32_t(index)));
    ASSERT_NE(theme, nullptr);
    const CAlphaSkinData* options = theme->GetOptions();

    // Every font and every piece of art it names is found in the game's lists.
    EXPECT_NE(options->GetGeneralFont(), CJWindow::pGlobalSystemFont);
    EXPECT_NE(options->GetGeneralFont(), nullptr);
    // The shipped theme chooses a heading font of its own, different from its general font.
    EXPECT_NE(options->GetWindowHeadingFont(), options->GetGeneralFont());
    const CAlphaSkinBorder* window = TemplateSafeCast<CAlphaSkinBorder>(options->GetWindowBorder());
    ASSERT_NE(window, nullptr);
    CFrame* texture = window->GetBackgroundTexture();
    ASSERT_NE(texture, nullptr);
    // A 64 by 64 texture, a power of two on each side as the tiling check requires.
    EXPECT_EQ(texture->GetWidth(), 64u);
    EXPECT_EQ(texture->GetHeight(), 64u);
    EXPECT_TRUE(CFilterFrameListToOnlyPowerOfTwo::IsPowerOfTwoFrame(texture));
    // The theme's background frame is its window border's texture.
    EXPECT_EQ(theme->GetBackgroundFrame(nullptr), texture);
    for (CAlphaSkinBorder::CCorner corner : {CAlphaSkinBorder::kTopLeft, CAlphaSkinBorder::kTopRight,
                                             CAlphaSkinBorder::kBottomLeft, CAlphaSkinBorder::kBottomRight}) {
        SCOPED_TRACE(int(corner));
        EXPECT_NE(window->GetCornerAlpha(corner), nullptr);
    }
    // Every highlight index from 0 up to kNumHighlights - 1 must be set.
    for (uint32_t piece = 0; piece < CAlphaSkinBorder::kNumHighlights; ++piece) {
        SCOPED_TRACE(piece);
        EXPECT_NE(window->GetHighlight(CAlphaSkinBorder::CHighlight(piece)), nullptr);
    }
    EXPECT_NE(window->GetDecal(CAlphaSkinBorder::kTopCenterDecal), nullptr);
    // The normal, hover and pressed button borders must all be classic borders.
    for (const CSkinBorder* button : {options->GetButtonBorder(), options->GetHoverButtonBorder(),
                                      options->GetPressedButtonBorder()})
        EXPECT_NE(TemplateSafeCast<CClassicSkinBorder>(button), nullptr);

    // Written out and read into a new theme, it writes the same text again.
    const std::string written = AsciiText(*theme);
    CJWindowAlphaTheme copy;
    ASSERT_TRUE(ReadAsciiText(&copy, written));
    EXPECT_EQ(AsciiText(copy), written);
    for (const char* name : {"General Font=", "Window Heading Font=", "Window Border=CAlphaSkinBorder",
                             "Hover Button Border=CClassicSkinBorder", "Top Left Alpha=", "Top Left Highlight=",
                             "Top Center Decal=", "Margin="}) {
        SCOPED_TRACE(name);
        EXPECT_NE(written.find(name), std::string::npos);
    }
}

// The classic look's four window textures, as the window base looks them up.
TEST_F(ShippedTheme, TheWindowTexturesAreTilingPicturesInInterfaceTextures) {
    // Builds the interface texture list from Interface/Textures; it is emptied at the end of this
    // test.
    UiTextureFrameList.BuildObjectList("User Interface Textures", "Interface/Textures", 0);
    struct CTexture {
        const char* m_Name;
        uint32_t    m_Width, m_Height;
    };
    const CTexture textures[] = {
        {"Window Texture", 64, 64},
        {"Inactive Window Texture", 64, 64},
        {"Window Title Tile", 64, 32},
        {"Inactive Window Title Tile", 64, 32},
    };
    for (const CTexture& t : textures) {
        SCOPED_TRACE(t.m_Name);
        const int index = UiTextureFrameList.Find(t.m_Name);
        ASSERT_GE(index, 0);
        CFrame* frame = UiTextureFrameList.GetObject(uint32_t(index));
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->GetWidth(), t.m_Width);
        EXPECT_EQ(frame->GetHeight(), t.m_Height);
        EXPECT_TRUE(CFilterFrameListToOnlyPowerOfTwo::IsPowerOfTwoFrame(frame));
    }

    // By eye: the classic look over them, an active and an inactive window.
    CFrameList* savedElements = CJWindow::s_pFrameListWithUIElements;
    CFrameList* savedTextures = CJWindow::s_pFrameListWithUITextures;
    CJWindow::SetFrameLists(&DefaultFrameList, &UiTextureFrameList);
    CJWindow::ResetSharedLooksForTests();
    // Fonts/Medium becomes the system font for the titles and button; TearDown restores the old
    // pointer.
    CJWindow::pGlobalSystemFont = FontList.GetObject(uint32_t(FontList.Find("Fonts/Medium")));
    const int cellWidth = 220, cellHeight = 120;
    CFrame sheet;
    sheet.Initialize(uint32_t(cellWidth * 2), uint32_t(cellHeight), 32);
    // The active window is drawn first and goes in the left cell, at (1 - 1) × 220 = 0; the
    // inactive one goes at 220.
    for (int active = 1; active >= 0; --active) {
        CJWindow* root = new CJWindow(nullptr);
        root->SetSkinTheme(CJWindowClassicTheme::Instance());
        root->SetPosAndSize(0, 0, cellWidth, cellHeight);
        CJFrameWindow* window = new CJFrameWindow(root, CJString(active ? "Active" : "Inactive"));
        window->SetPosAndSize(10, 10, cellWidth - 20, cellHeight - 20);
        // kWinPosKeep keeps the place set just before, (10, 10).
        root->AddChild(window, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
        window->SetActiveFlag(active != 0);
        CJButton* button = new CJButton(window, "Surface", nullptr);
        window->AddChild(button, kWinPosClientOffset, nullptr, 12, 10, kPlacePixels | kPlaceNoGrow);
        CFrame cell;
        cell.Initialize(uint32_t(cellWidth), uint32_t(cellHeight), 32);
        cell.Fill(CColor(6, 22, 34, 255));
        COffsetClippedProxyFrame surface(&cell);
        // The proxy frame gets the root's offset and clip before drawing, so the drawing lands in
        // cell at the root's place.
        root->SetupOffsetAndClipForDrawingThisWindow(&surface);
        root->Draw(&surface);
        sheet.Blit(&cell, (1 - active) * cellWidth, 0, &BlitNormal);
        // Only root is deleted here; the frame window and button were made with parents in its
        // tree.
        delete root;
    }
    EXPECT_EQ(CompareWithGolden(&sheet, "tests/windows/golden/window_textures_classic.png"), "");
    CJWindow::SetFrameLists(savedElements, savedTextures);
    CJWindow::ResetSharedLooksForTests();
    UiTextureFrameList.RemoveAll();
    CJWindow refresh(nullptr);                              // the shared textures no longer point at them
}

// A font choice names any font of the list, its first one too; an empty one is none.
TEST_F(ShippedTheme, FontChoicesReachTheFirstFontAndFallBackWhenEmpty) {
    // Big White is the list's first font, index 0, so the cases below show index 0 is a real
    // choice and not "no font".
    const int first = FontList.Find("Fonts/Big White");
    ASSERT_EQ(first, 0);
    CFont system;
    // A local font at a known address makes each fallback recognisable; TearDown restores the
    // pointer after it is gone.
    CJWindow::pGlobalSystemFont = &system;
    CFont* defaultFont = FontList.GetObject(0u);
    CFont* large = FontList.GetObject(uint32_t(FontList.Find("Fonts/Large")));
    struct CCase {
        const char* m_General;
        const char* m_Heading;
        CFont*      m_GeneralFont;
        CFont*      m_HeadingFont;
    };
    const CCase cases[] = {
        {"", "", &system, &system},
        {"Fonts/Big White", "", defaultFont, defaultFont},
        {"", "Fonts/Large", &system, large},
        {"fonts/big white", "Fonts/Large", defaultFont, large},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(std::string(c.m_General) + " / " + c.m_Heading);
        // The fourth case writes "fonts/big white" in lower case to show names are matched without
        // regard to case.
        const std::string text = std::string("CAlphaSkinData\r\n{\r\n\tGeneral Font=") + c.m_General +
                                 "\r\n\tWindow Heading Font=" + c.m_Heading + "\r\n}\r\n";
        CAlphaSkinData options;
        // Only the block from "{" on is read into options, whose class is already fixed.
        ASSERT_TRUE(ReadAsciiText(&options, text.substr(text.find('{'))));
        EXPECT_EQ(options.GetGeneralFont(), c.m_GeneralFont);
        EXPECT_EQ(options.GetWindowHeadingFont(), c.m_HeadingFont);
        // The static text font follows the general font in every case.
        EXPECT_EQ(options.GetStaticTextControlFont(), c.m_GeneralFont);
        // Written out, the choice reads back the same.
        CAlphaSkinData copy;
        ASSERT_TRUE(ReadAsciiText(&copy, AsciiText(options)));
        EXPECT_EQ(copy.GetGeneralFont(), c.m_GeneralFont);
        EXPECT_EQ(copy.GetWindowHeadingFont(), c.m_HeadingFont);
    }
}

// The shipped theme by eye: a titled frame window with a close button and a
// button, the button normal, under the mouse and pressed.
TEST_F(ShippedTheme, BrixelonDrawsAFrameWindowWithItsButtonLooks) {
    CJWindow screen(nullptr);
    // Makes Brixelon the default, so every window made below wears it; TearDown restores the old
    // default.
    CSkinTheme* theme = ChooseStartUpSkinTheme(&screen);
    ASSERT_NE(TemplateSafeCast<CJWindowAlphaTheme>(theme), nullptr);
    const int cellWidth = 260, cellHeight = 150;
    CFrame sheet;
    sheet.Initialize(uint32_t(cellWidth * 3), uint32_t(cellHeight), 32);
    // Look 0 is the button normal, 1 under the mouse, 2 under the mouse and held; cell n is placed
    // at n × 260.
    for (int look = 0; look < 3; ++look) {
        CJWindow* root = new CJWindow(nullptr);
        root->SetPosAndSize(0, 0, cellWidth, cellHeight);
        CJFrameWindow* window = new CJFrameWindow(root, CJString("Reef"));
        window->SetPosAndSize(12, 14, cellWidth - 24, cellHeight - 26);
        root->AddChild(window, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
        window->SetActiveFlag(true);
        window->AddCloseButton();
        CJButton* button = new CJButton(window, "Dive", nullptr);
        // The button sits 14 pixels across and 36 down from the client origin.
        window->AddChild(button, kWinPosClientOffset, nullptr, 14, 36, kPlacePixels | kPlaceNoGrow);
        button->SetMouseOver(look != 0);
        button->SetMouseButtonHeld(look == 2);
        EXPECT_EQ(button->GetSkinTheme(), theme);

        CFrame cell;
        cell.Initialize(uint32_t(cellWidth), uint32_t(cellHeight), 32);
        cell.Fill(CColor(6, 22, 34, 255));
        COffsetClippedProxyFrame surface(&cell);
        root->SetupOffsetAndClipForDrawingThisWindow(&surface);
        root->Draw(&surface);
        sheet.Blit(&cell, look * cellWidth, 0, &BlitNormal);
        delete root;
    }
    // All three cells are compared as one sheet, 780 by 150 pixels.
    EXPECT_EQ(CompareWithGolden(&sheet, "tests/windows/golden/brixelon_theme.png"), "");
}

} // namespace
