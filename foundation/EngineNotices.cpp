/*
 * Holds the receiver the game installs for engine notices, and falls back to a quiet default that
 * is never destroyed. That default passes a damaged-file message on as a warning, and a warning
 * becomes a "Warning" system message.
 */
#include "foundation/EngineNotices.h"

#include "foundation/Platform.h"

namespace {

CEngineNotices*& InstalledNotices() {
    static CEngineNotices* s_pNotices = nullptr;
    return s_pNotices;
}

} // namespace

void CEngineNotices::ShowWarningMessage(const char* text) { ShowSystemMessage("Warning", text); }

void CEngineNotices::ShowDamagedFileMessage(const char* text) { ShowWarningMessage(text); }

CEngineNotices* GetEngineNotices() {
    // Never destroyed: notices may be sent while static objects go away.
    static CEngineNotices* s_pQuiet = new CEngineNotices;
    CEngineNotices* installed = InstalledNotices();
    return installed ? installed : s_pQuiet;
}

CEngineNotices* SetEngineNotices(CEngineNotices* notices) {
    // Asked before the new receiver is installed, so an empty slot reports the quiet receiver
    // rather than null.
    CEngineNotices* previous = GetEngineNotices();
    InstalledNotices() = notices;
    return previous;
}
