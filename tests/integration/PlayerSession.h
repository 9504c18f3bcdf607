#pragma once
// The sessions a person plays, as data both session drivers read: the
// in-process driver (tests/integration/SessionDriver.h), which runs the
// program's own start-up and main loop on the frame clock, and the driver of
// the installed program, which moves the X pointer and types through the X
// server. Each step is named (failures and screenshots name it), says what the
// player does (a click at a place of the 800 x 600 window, a key, a text
// typed, or one of the few things a player does by watching the screen) and
// which page is in front afterwards. The places are those of the shipped
// "Brixelon" skin; the in-process run checks each one against the control it
// names, so a change of layout fails there first.

#include <SDL.h>

#include <cstdint>
#include <cstring>

namespace PlayerSession {

enum EAction : uint8_t {
    kClick,             // the pointer moved to (x, y), the left button pressed and let go there
    kKey,               // a key pressed and let go (with the modifiers given)
    kType,              // a text typed, one key per character
    kWaitForRound,      // the round is laid: the brick layer has gone and the ship waits with its ball
    kShoot,             // the shoot control: the left button (the pointer where it is) or, by keyboard, its key
    kPlayUntilBricksFall,   // the ship follows the ball until bricks fall and points are scored
    kWaitForBricksToFall,   // the same with the ship left where it is (the keyboard's road)
    kWaitForPlay,       // the pause page has gone and the resume count-down is over
    kWaitForScreenshot, // the screenshot file is in the preferences folder
    kWaitForExit,       // the program has ended
};

struct SStep {
    const char* m_Name;         // what the step is, for failures and screenshots
    EAction     m_Action;
    int16_t     m_X, m_Y;       // kClick: the window's coordinates
    const char* m_Control;      // kClick: the title of the control there, without '&' marks;
                                // kType: the text typed
    SDLKey      m_Key;          // kKey (kShoot by keyboard): SDL's key
    uint16_t    m_Unicode;      //   and the character it types (0 for none)
    SDLMod      m_Mod;          //   and the modifiers held
    const char* m_XKey;         //   and its name for X ("Escape", "F10", "alt+p" ...)
    const char* m_Page;         // the title of the front page afterwards; "" with no page
                                // (the round plays); null where it does not change
};

// The name the sessions give their new player.
constexpr const char kPlayerName[] = "Nautilus";
// The file the screenshot key writes first, in the preferences folder.
constexpr const char kScreenshotFile[] = "Brixelon Screen Shot 00.TGA";

// Where the pointer rests while a page is compared with its picture: on no control.
constexpr int16_t kRestX = 12, kRestY = 588;

#define BRIX_CLICK(name, x, y, control, page)  {name, kClick, x, y, control, SDLK_UNKNOWN, 0, KMOD_NONE, nullptr, page}
#define BRIX_KEY(name, sym, unicode, mod, xkey, page) {name, kKey, 0, 0, nullptr, sym, unicode, mod, xkey, page}
#define BRIX_DO(name, action, page)            {name, action, 0, 0, nullptr, SDLK_UNKNOWN, 0, KMOD_NONE, nullptr, page}

// The game played with the mouse (the name typed), from the main menu to Exit.
constexpr SStep kMouseSession[] = {
    BRIX_CLICK("Play", 400, 249, "Play Game", "Select Player"),
    BRIX_CLICK("New Player", 400, 339, "New Player", "New Player"),
    {"Name typed", kType, 0, 0, kPlayerName, SDLK_UNKNOWN, 0, KMOD_NONE, nullptr, nullptr},
    BRIX_CLICK("Save the player", 363, 360, "Save", "Select Player"),
    BRIX_CLICK("The new player", 400, 284, kPlayerName, "Select Round Set"),
    BRIX_CLICK("Select the round set", 316, 431, "Select", "New Game Options"),
    BRIX_CLICK("Checkpoint 1", 280, 363, "1", ""),
    BRIX_DO("The round is laid", kWaitForRound, ""),
    BRIX_DO("Shoot", kShoot, ""),
    BRIX_DO("Play until bricks fall", kPlayUntilBricksFall, ""),
    BRIX_KEY("Pause", SDLK_ESCAPE, 27, KMOD_NONE, "Escape", "Pause"),
    BRIX_CLICK("Options", 400, 233, "Options", "Options"),
    BRIX_CLICK("Configure Video", 400, 250, "Configure Video", "Configure Video"),
    BRIX_CLICK("Back from the video options", 400, 381, "Done", "Options"),
    BRIX_CLICK("Done with the options", 400, 424, "Done", "Pause"),
    BRIX_CLICK("Continue", 400, 407, "Continue", ""),
    BRIX_DO("Play resumes", kWaitForPlay, ""),
    BRIX_KEY("Screenshot", SDLK_F10, 0, KMOD_NONE, "F10", ""),
    BRIX_DO("The screenshot is written", kWaitForScreenshot, ""),
    BRIX_KEY("Pause again", SDLK_ESCAPE, 27, KMOD_NONE, "Escape", "Pause"),
    BRIX_CLICK("Abort Game", 400, 335, "Abort Game", nullptr),
    BRIX_CLICK("End Game", 538, 343, "End Game", "Statistics"),
    BRIX_CLICK("Close the statistics", 400, 535, "Close", "Main Menu"),
    BRIX_CLICK("Exit", 400, 361, "Exit", nullptr),
    BRIX_DO("The program ends", kWaitForExit, nullptr),
};

// The same road by keyboard alone: hot keys, arrows, Enter and Escape.
constexpr SStep kKeyboardSession[] = {
    BRIX_KEY("Play", SDLK_p, 'p', KMOD_NONE, "p", "Select Player"),
    BRIX_KEY("To New Player", SDLK_DOWN, 0, KMOD_NONE, "Down", "Select Player"),
    BRIX_KEY("New Player", SDLK_RETURN, 13, KMOD_NONE, "Return", "New Player"),
    {"Name typed", kType, 0, 0, kPlayerName, SDLK_UNKNOWN, 0, KMOD_NONE, nullptr, nullptr},
    BRIX_KEY("Save the player", SDLK_RETURN, 13, KMOD_NONE, "Return", "Select Player"),
    BRIX_KEY("The new player", SDLK_RETURN, 13, KMOD_NONE, "Return", "Select Round Set"),
    BRIX_KEY("Select the round set", SDLK_RETURN, 13, KMOD_NONE, "Return", "New Game Options"),
    BRIX_KEY("Checkpoint 1", SDLK_RETURN, 13, KMOD_NONE, "Return", ""),
    BRIX_DO("The round is laid", kWaitForRound, ""),
    {"Shoot", kShoot, 0, 0, nullptr, SDLK_SPACE, ' ', KMOD_NONE, "space", ""},
    BRIX_DO("Play until bricks fall", kWaitForBricksToFall, ""),
    BRIX_KEY("Pause", SDLK_ESCAPE, 27, KMOD_NONE, "Escape", "Pause"),
    BRIX_KEY("Options", SDLK_o, 'o', KMOD_NONE, "o", "Options"),
    BRIX_KEY("Configure Video", SDLK_v, 'v', KMOD_NONE, "v", "Configure Video"),
    BRIX_KEY("Back from the video options", SDLK_RETURN, 13, KMOD_NONE, "Return", "Options"),
    // The pages come back with the button that left them in focus: Escape is their Done and Continue.
    BRIX_KEY("Done with the options", SDLK_ESCAPE, 27, KMOD_NONE, "Escape", "Pause"),
    BRIX_KEY("Continue", SDLK_ESCAPE, 27, KMOD_NONE, "Escape", ""),
    BRIX_DO("Play resumes", kWaitForPlay, ""),
    BRIX_KEY("Screenshot", SDLK_F10, 0, KMOD_NONE, "F10", ""),
    BRIX_DO("The screenshot is written", kWaitForScreenshot, ""),
    BRIX_KEY("Pause again", SDLK_ESCAPE, 27, KMOD_NONE, "Escape", "Pause"),
    BRIX_KEY("Abort Game", SDLK_a, 'a', KMOD_NONE, "a", nullptr),
    BRIX_KEY("End Game", SDLK_e, 'e', KMOD_NONE, "e", "Statistics"),
    BRIX_KEY("Close the statistics", SDLK_RETURN, 13, KMOD_NONE, "Return", "Main Menu"),
    BRIX_KEY("Exit", SDLK_x, 'x', KMOD_NONE, "x", nullptr),
    BRIX_DO("The program ends", kWaitForExit, nullptr),
};

#undef BRIX_CLICK
#undef BRIX_KEY
#undef BRIX_DO

// A rectangle of the window, right and bottom edges outside it.
struct SArea {
    int16_t m_Left, m_Top, m_Right, m_Bottom;
};

// A page as the in-process mouse road pictures it after a step: its golden
// picture (below the source folder) and a rectangle of static controls in it
// - titles, edges, button captions - that hold neither the animated
// background, the pointer, nor a number that changes from game to game. The
// driver of the installed program waits after the step until its window
// shows that rectangle so; the in-process mouse road compares its whole
// window with the picture exactly after the step where it is golden (the
// page's first visit).
struct SPagePicture {
    const char* m_Step;
    const char* m_Golden;
    bool        m_IsGolden;
    SArea       m_Controls;
};

#define BRIX_GOLDEN(name) "tests/integration/golden/session-" name ".png"

constexpr SPagePicture kMouseSessionPictures[] = {
    {"Start", BRIX_GOLDEN("main-menu"), true, {347, 236, 454, 376}},
    {"Play", BRIX_GOLDEN("select-player"), true, {276, 240, 524, 362}},
    {"New Player", BRIX_GOLDEN("new-player"), true, {258, 218, 542, 384}},
    {"Save the player", BRIX_GOLDEN("player-listed"), true, {276, 222, 524, 380}},
    {"The new player", BRIX_GOLDEN("select-round-set"), true, {142, 150, 658, 210}},
    {"Select the round set", BRIX_GOLDEN("new-game-menu"), true, {158, 178, 642, 305}},
    // The round's page: the scoreboard's captions (the box above them shows tips in turn).
    {"Checkpoint 1", BRIX_GOLDEN("pause-menu"), false, {700, 180, 786, 320}},
    {"Pause", BRIX_GOLDEN("pause-menu"), true, {316, 172, 484, 428}},
    {"Options", BRIX_GOLDEN("options"), true, {314, 155, 486, 445}},
    {"Configure Video", BRIX_GOLDEN("configure-video"), true, {222, 198, 578, 300}},
    {"Back from the video options", BRIX_GOLDEN("options"), false, {314, 155, 486, 445}},
    {"Done with the options", BRIX_GOLDEN("pause-menu"), false, {316, 172, 484, 428}},
    {"Pause again", BRIX_GOLDEN("pause-menu"), false, {316, 172, 484, 428}},
    {"Abort Game", BRIX_GOLDEN("end-game-confirmation"), true, {158, 236, 642, 362}},
    // The statistics window's title, tabs and column heads, and its Close.
    {"End Game", BRIX_GOLDEN("statistics"), true, {40, 40, 760, 140}},
    {"Close the statistics", BRIX_GOLDEN("main-menu"), false, {347, 236, 454, 376}},
};

#undef BRIX_GOLDEN

// The picture of the page in front after the step so named; null for none.
inline const SPagePicture* PictureAfter(const char* step) {
    for (const SPagePicture& picture : kMouseSessionPictures)
        if (!std::strcmp(picture.m_Step, step))
            return &picture;
    return nullptr;
}

// Where the scoreboard beside the round shows the time played, which runs
// once the round is laid and while nothing pauses it, and the score.
constexpr SArea kTimeShown = {700, 199, 785, 217};
constexpr SArea kScoreShown = {700, 238, 785, 256};

} // namespace PlayerSession
