#pragma once
// What the object editor must hear about objects going away: its back history
// holds plain pointers to edited objects, so an object about to be deleted is
// taken out of it first.

class CObject;

void                        TellObjectEditorSomethingWasDeleted(const CObject* object);     // nothing for null
