#pragma once
// Whether the level editor is open, as the layers below the editors see it.
// Frames rebuild, overlays draw their guides and sprites show their editing
// marks only while it is; the editors install the real question at start-up,
// until then the answer is "not open".

typedef bool (*CLevelEditorActiveHook)();

CLevelEditorActiveHook  SetLevelEditorActiveHook(CLevelEditorActiveHook hook);  // the previous one
bool                    LevelEditorIsActive();      // the installed answer, else false
