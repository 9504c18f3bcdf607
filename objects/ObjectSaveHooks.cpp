/*
 * Keeps three growing lists of object callbacks (naming a path, saving, telling writability) and
 * one deletion hook, each a function-local static made on first use. Saving and writability ask
 * their registered functions in registration order, and the first that claims the object decides.
 * Otherwise the first path function that fills a path names the object's file, which is then
 * written as text or tested for writability.
 */
#include "objects/ObjectSaveHooks.h"

#include "foundation/File.h"
#include "foundation/JString.h"
#include "objects/Object.h"

namespace {

CObjectDeletedHook& ObjectDeletedHook() {
    static CObjectDeletedHook s_Hook = nullptr;
    return s_Hook;
}

} // namespace

// Returns the hook it replaces so a caller can restore it; null removes the hook.
CObjectDeletedHook SetObjectDeletedHook(CObjectDeletedHook hook) {
    const CObjectDeletedHook previous = ObjectDeletedHook();
    ObjectDeletedHook() = hook;
    return previous;
}

void NotifyObjectDeleted(const CObject* object) {
    if (CObjectDeletedHook hook = ObjectDeletedHook())
        hook(object);
}

CList<CObjectPathNameFunc>& GetPathNameFuncList() {
    static CList<CObjectPathNameFunc> s_List;
    return s_List;
}

CList<CObjectSaveFunc>& GetSaveFuncList() {
    static CList<CObjectSaveFunc> s_List;
    return s_List;
}

CList<CObjectIsWritableFunc>& GetIsWritableFuncList() {
    static CList<CObjectIsWritableFunc> s_List;
    return s_List;
}

void RegisterObjectPathNameFunc(CObjectPathNameFunc func) {
    GetPathNameFuncList().Add(func);
}

void RegisterObjectSaveFunc(CObjectSaveFunc func) {
    GetSaveFuncList().Add(func);
}

void RegisterObjectIsWritableFunc(CObjectIsWritableFunc func) {
    GetIsWritableFuncList().Add(func);
}

bool GetObjectPathName(const CObject* object, CJString* path) {
    for (CObjectPathNameFunc func : GetPathNameFuncList())
        if (func(object, path))
            return true;
    return false;
}

// A save function that returns true ends the search even with result false; an object with no
// known path is not saved.
bool SaveObjectProperties(const CObject* object) {
    for (CObjectSaveFunc func : GetSaveFuncList()) {
        bool result = false;
        if (func(object, result))
            return result;
    }
    CJString path;
    if (!GetObjectPathName(object, &path))
        return false;
    return object->WriteAscii(path.GetCharPtr(), 0);
}

bool IsObjectPropertiesWritable(const CObject* object) {
    for (CObjectIsWritableFunc func : GetIsWritableFuncList()) {
        bool result = false;
        if (func(object, result))
            return result;
    }
    CJString path;
    // An object that no path function names counts as writable.
    if (!GetObjectPathName(object, &path))
        return true;
    return CFile::IsWritable(path.GetCharPtr(), 0) != 0;
}
