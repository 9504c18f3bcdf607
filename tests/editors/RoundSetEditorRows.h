#pragma once
// Test helpers over the round-set editor: a row's columns, and the saves of
// one set counted instead of written.

#include <string>

#include "foundation/JString.h"
#include "objects/ObjectSaveHooks.h"

// The column'th of a row's tab-joined columns.
inline std::string Column(const CJString& row, int column) {
    std::string text = row.GetCharPtr();
    for (int i = 0; i < column; ++i)
        text = text.substr(text.find('\t') + 1);
    return text.substr(0, text.find('\t'));
}

// Saves of the counted object go nowhere and are counted; other objects save
// as they would.
class CCountedSaves {
public:
    static void Count(const CObject* object) {
        static bool registered = false;
        if (!registered) {
            RegisterObjectSaveFunc(Answer);
            registered = true;
        }
        s_pCounted = object;
        s_Saves = 0;
    }
    static void Stop()      { s_pCounted = nullptr; }
    static int  Saves()     { return s_Saves; }

private:
    static bool Answer(const CObject* object, bool& result) {
        if (!object || object != s_pCounted)
            return false;
        ++s_Saves;
        result = true;
        return true;
    }

    static inline const CObject* s_pCounted = nullptr;
    static inline int s_Saves = 0;
};
