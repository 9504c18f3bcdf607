#pragma once
// The level editor's session as data both session drivers read: the set the
// designer makes, the places of the 800 x 600 window the controls stand at
// under the shipped "Brixelon" skin, and the pictures of the pages on the way.
// The in-process run (EditorSessionTest.cpp) clicks at these places only after
// finding there the control each names, so a change of layout fails there
// first; the installed program's run (RealBinaryEditorSessionTest.cpp) clicks
// at them through the X server.

#include <cstdint>

namespace EditorSession {

// The set the designer makes from the editor's round-set menu.
constexpr const char kSetName[] = "Tidepool";
constexpr const char kSetFile[] = "Rounds/Tidepool.BrixelonDR";

// A control's place: its title (without '&' marks) and a point inside it.
struct SPlace {
    const char* m_Control;
    int16_t     m_X, m_Y;
};

constexpr SPlace kLevelEditor = {"Level Editor", 400, 305};            // the main menu's button
constexpr SPlace kFileMenu = {"File", 564, 27};                         // the palette's menu bar
constexpr SPlace kSelectCreate = {"Select/Create Round Set", 662, 47};  // the File menu's item
constexpr SPlace kNewSet = {"New", 350, 431};                           // the round-set menu's buttons
constexpr SPlace kSelectSet = {"Select", 289, 431};
constexpr SPlace kSaveSet = {"Save", 363, 336};                         // the new-set dialog's button
constexpr SPlace kExit = {"Exit", 400, 361};                            // the main menu's button
// The new set's line in the round-set menu's list (the sets sorted by name, the standard set first).
constexpr int16_t kSetLineX = 193, kSetLineY = 272;

// The palette's style buttons the bricks are painted with (the third and the sixth), where
// they stand over the new set's first round, and the places the bricks are painted at.
constexpr uint32_t kFirstStyle = 2, kSecondStyle = 5;
constexpr int16_t kFirstStyleX = 651, kFirstStyleY = 270;
constexpr int16_t kSecondStyleX = 608, kSecondStyleY = 297;
constexpr int16_t kFirstX = 160, kFirstY = 300;
constexpr int16_t kSecondX = 320, kSecondY = 380;

// The pictures of the pages on the way, drawn by the in-process run.
constexpr const char kEditorPicture[] = "tests/integration/golden/session-level-editor.png";
constexpr const char kRoundSetMenuPicture[] = "tests/integration/golden/session-editor-round-sets.png";
constexpr const char kNewSetPicture[] = "tests/integration/golden/session-new-round-set.png";
// The editor's tutorial page, open over the editor on the player's first visit, its continue line shown.
constexpr const char kEditorTutorialPicture[] = "tests/integration/golden/session-editor-tutorial.png";
// The palette's File menu open over the editor, and the menu's place on the screen.
constexpr const char kFileMenuPicture[] = "tests/integration/golden/session-file-menu.png";
constexpr int32_t kFileMenuLeft = 524, kFileMenuTop = 36, kFileMenuRight = 800, kFileMenuBottom = 120;

} // namespace EditorSession
