#pragma once
// The engine's game object, from which the game derives; one exists at a time
// and is reached through pTheGame. It grows with the game framework; for now it
// carries the notices the lower layers send it.

class CJString;

class CGameBase {
public:
                CGameBase();                            // becomes pTheGame
    virtual     ~CGameBase();                           // clears pTheGame

    virtual void ChangedResolution();                   // after the screen mode changed; nothing here
    virtual void ShowWarningMessage(const char* text);  // passes a CJString to the form below
    virtual void ShowWarningMessage(const CJString& text);  // nothing here

private:
                CGameBase(const CGameBase&) = delete;
    CGameBase&  operator=(const CGameBase&) = delete;
};

extern CGameBase* pTheGame;                             // null until the game object exists

// Shows a warning through the game object; without one, as a system message.
void        GlobalShowWarningMessage(const char* text);
