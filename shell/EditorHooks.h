#pragma once
// What the game shell asks of the editors, which lie above it: their settings
// read once the game has named its settings file, the level editor opened
// over the current round and closed again, and every open editor closed
// (which saves what it edits) before the program quits. The
// editors install their hooks at start-up; with none installed the level
// editor is never open and every call does nothing.

class CEditorHooks {
public:
    virtual             ~CEditorHooks() {}

    virtual void        LoadSettings()                  {}  // after the game object is made, before the data
    virtual void        ActivateLevelEditor()           {}  // builds the level editor when none is open
    virtual void        DeactivateLevelEditor()         {}  // closes it (which saves the round) when open
    virtual bool        IsLevelEditorActive()           { return false; }
    virtual void        CloseAllEditors()               {}  // each open editor saves and closes

    static CEditorHooks* Get()                          { return s_pInstalled; }
    static CEditorHooks* Install(CEditorHooks* hooks);  // the previous ones; null: the quiet defaults

private:
    static CEditorHooks* s_pInstalled;                  // never null
};
