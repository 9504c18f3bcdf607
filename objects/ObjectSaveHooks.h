#pragma once
// Object save and path hooks: an object does not know its file, so whoever
// does registers a function here. Saving then needs only the object: the first
// path function that recognises it names its file, and the object is written
// there as a text object file. Registries only grow; main thread only.
// Also the one object-deleted hook, through which whoever keeps plain pointers
// to objects (the object editor's history) hears of one about to be deleted.

#include "foundation/List.h"

class CJString;
class CObject;

typedef bool (*CObjectPathNameFunc)(const CObject* object, CJString* path);    // true: path filled
typedef bool (*CObjectSaveFunc)(const CObject* object, bool& result);          // true: handled, result = saved
typedef bool (*CObjectIsWritableFunc)(const CObject* object, bool& result);     // true: known, result = writable

CList<CObjectPathNameFunc>&     GetPathNameFuncList();          // in registration order; made on first use
CList<CObjectSaveFunc>&         GetSaveFuncList();
CList<CObjectIsWritableFunc>&   GetIsWritableFuncList();

void        RegisterObjectPathNameFunc(CObjectPathNameFunc func);
void        RegisterObjectSaveFunc(CObjectSaveFunc func);
void        RegisterObjectIsWritableFunc(CObjectIsWritableFunc func);

bool        GetObjectPathName(const CObject* object, CJString* path);  // the first function that knows it
bool        SaveObjectProperties(const CObject* object);    // a save function, else the text writer at its path
bool        IsObjectPropertiesWritable(const CObject* object);  // true when no one knows the object

typedef void (*CObjectDeletedHook)(const CObject* object);
CObjectDeletedHook SetObjectDeletedHook(CObjectDeletedHook hook);  // the previous hook; null: none
void        NotifyObjectDeleted(const CObject* object);     // before it is deleted; nothing without a hook
