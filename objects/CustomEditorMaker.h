#pragma once
// The object editor asks every object it shows for panes of its own
// (CObject::NewCustomEditor). Fonts, frames, sequences and other classes below
// the editors get theirs through makers the editors install at start-up, one
// per class: an object is handed to the maker of the most derived registered
// class it is. Without a maker nothing is added.

class CClassInfo;
class CObject;
class CObjectEditor;

typedef void (*CCustomEditorMaker)(CObject* object, CObjectEditor* editor);

// The previous maker of exactly that class; a null maker removes the entry.
CCustomEditorMaker  SetCustomEditorMaker(const CClassInfo* forClass, CCustomEditorMaker maker);
CCustomEditorMaker  FindCustomEditorMaker(const CObject* object);   // null: none
