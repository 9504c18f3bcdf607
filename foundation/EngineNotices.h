#pragma once
// Notices the engine's lower layers send up to the game: the screen mode
// changed, full screen must be left (another program's window is about to
// show), a warning for the player. The game base installs its receiver at
// start-up; until then the quiet receiver below answers: nothing to redo, and
// a warning becomes a system message.

class CEngineNotices {
public:
    virtual             ~CEngineNotices() {}

    virtual void        ChangedResolution() {}                  // after the screen mode changed
    virtual void        LeaveFullScreen() {}                    // back to a window, if full screen
    virtual void        ShowWarningMessage(const char* text);   // a "Warning" system message
    virtual void        ShowDamagedFileMessage(const char* text);   // a file of the player's was set aside; as a warning
};

CEngineNotices*         GetEngineNotices();                     // the installed receiver, else the quiet one
CEngineNotices*         SetEngineNotices(CEngineNotices* notices);  // the previous one; null: the quiet one
