/*
 * Keeps the one installed editor hook; installing returns the previous hook so the caller can
 * restore it.
 */
#include "foundation/LevelEditorHook.h"

static CLevelEditorActiveHook s_LevelEditorActiveHook = nullptr;

CLevelEditorActiveHook SetLevelEditorActiveHook(CLevelEditorActiveHook hook) {
    CLevelEditorActiveHook previous = s_LevelEditorActiveHook;
    s_LevelEditorActiveHook = hook;
    return previous;
}

bool LevelEditorIsActive() {
    // A null hook answers false without a call.
    return s_LevelEditorActiveHook && s_LevelEditorActiveHook();
}
