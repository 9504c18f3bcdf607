#pragma once
// The game's level editor, as the rest of the system sees it.

class CFrameInterface;
class CSprite;

bool        IsLevelEditorActive();      // while the level editor window exists; there is none yet
// The editor's marks under and over a layered sprite; nothing while no editor window exists.
void        LevelEditorDrawSpriteUnderlay(CFrameInterface* surface, CSprite* sprite);
void        LevelEditorDrawSpriteOverlay(CFrameInterface* surface, CSprite* sprite);
