/*
 * Keeps the installed editor hooks; a null install falls back to the do-nothing hooks, so Get
 * never returns null.
 */
#include "shell/EditorHooks.h"

namespace {
CEditorHooks s_QuietHooks;
}

CEditorHooks* CEditorHooks::s_pInstalled = &s_QuietHooks;

CEditorHooks* CEditorHooks::Install(CEditorHooks* hooks) {
    CEditorHooks* previous = s_pInstalled;
    s_pInstalled = hooks ? hooks : &s_QuietHooks;
    return previous;
}
