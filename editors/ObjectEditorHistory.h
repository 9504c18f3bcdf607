#pragma once
// What the object editor must hear about objects going away: its back history
// holds plain pointers to edited objects, so an object about to be deleted is
// taken out of it first. Installed at start-up as the object-deleted hook.

class CObject;

void                        TellObjectEditorSomethingWasDeleted(const CObject* object);     // nothing for null
