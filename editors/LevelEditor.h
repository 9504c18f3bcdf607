#pragma once
// The game's level editor, as the rest of the system sees it.

#include <cstdint>

class CFrameInterface;
class CObject;
class CSprite;

bool        IsLevelEditorActive();      // while the level editor window exists; there is none yet
// The editor's marks under and over a layered sprite; nothing while no editor window exists.
void        LevelEditorDrawSpriteUnderlay(CFrameInterface* surface, CSprite* sprite);
void        LevelEditorDrawSpriteOverlay(CFrameInterface* surface, CSprite* sprite);
// The edited round's theme creatures of one layer (0 front, 1 back), and the
// editor's own drawing under and over the playfield's sprites.
void        EditorDrawBackgroundSprites(CFrameInterface* frame, uint32_t layer);
void        LevelEditorDrawUnderlay(CFrameInterface* frame);
void        LevelEditorDrawOverlay(CFrameInterface* frame);

// What the object editor asks of the level editor: the open object editor is
// closed (which saves its file object) and a new one opened in front of the
// same parent on the object, keeping the back history. Selecting answers a
// Back step or a property editor's request to edit another object; refreshing
// rebuilds the window in place on the same object.
void        ObjectEditorSaysToSelectObect(CObject* object, CObject* fileObject);
void        ObjectEditorSaysToRefreshObjectEditorDialog(CObject* object, CObject* fileObject);
