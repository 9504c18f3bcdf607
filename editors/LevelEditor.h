#pragma once
// The game's level editor, as the rest of the system sees it.

bool        IsLevelEditorActive();      // while the level editor window exists; there is none yet
