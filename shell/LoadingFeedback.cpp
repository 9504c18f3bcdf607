/*
 * Steps a small animation straight onto the screen while data loads, and holds the start-up
 * helpers for legacy ship names, standard cursors, the launch counter and the install path. The
 * options are a general object found by name and cached by its index. UpdateLoadActiveImage reads
 * them and passes them to StepLoadActiveImage, which throttles steps by the tick count and keeps
 * the last shown frame in file-level state. ResetLoadActiveImage clears that state, so the next
 * step draws at once.
 */
#include "shell/LoadingFeedback.h"

#include <cstddef>
#include <cstring>

#include "drawing/BlitTypes.h"
#include "drawing/ScreenFrame.h"
#include "foundation/JString.h"
#include "foundation/Platform.h"
#include "foundation/Settings.h"
#include "framework/Mouse.h"
#include "framework/Sequence.h"
#include "images/Frame.h"
#include "objects/GeneralObjectArray.h"
#include "objects/IntProperty.h"
#include "objects/ListProperty.h"
#include "shell/Stats.h"
#include "windows/JWindow.h"
#include "windows/ScreenWindow.h"

const char kInstallPathRegistryKey[] = "SOFTWARE\\Marvokine Entertainment\\Brixelon Deep Realms";

namespace {

const uint32_t kStepMilliseconds = 50;     // no step sooner than this after the last

// This is the tick of the last step, 0 before any. The test is an unsigned difference, so elapsed
// time is still measured right when the tick count wraps.
uint32_t s_LastStepTick = 0;
// This is the index of the frame last drawn; each step moves it on by at most one.
uint32_t s_ShownFrame = 0;

// The item of the sequence list by name, also in the "Sequences" folder; -1 when absent.
int FindSequence(const CSequenceList* list, const char* name) {
    // The bare name is tried first, so a top-level item wins over one of the same name in the
    // folder.
    int found = list->Find(name);
    if (found < 0) {
        CJString inFolder("Sequences/");
        inFolder += name;
        found = list->Find(inFolder);
    }
    return found;
}

} // namespace

// ---------------------------------------------------------------------------
// Options

DEFINE_CLASS_INFO(CLoadingFeedbackDisplayOptions, CObject, 0.0f, false)
void CLoadingFeedbackDisplayOptions::AddProperties() {
    typedef CLoadingFeedbackDisplayOptions C;
    // The sequence is stored as an index into DefaultSequenceList, and GetSequence checks it
    // against the list's size on every call. Both positions default to 400 and 300, within -4096
    // to 4096.
    AddProperty2(new CListProperty("Sequence To Use", offsetof(C, m_SequenceToUse), sizeof(unsigned int), nullptr,
                                   &DefaultSequenceList, CProperty::kEditable, nullptr, nullptr, false),
                 __FILE__, __LINE__);
    // The two position keys keep the spelling files were written with.
    AddProperty2(new CIntProperty("X Positon", offsetof(C, m_X), sizeof(int), nullptr, CProperty::kEditable, 400,
                                  nullptr, -4096, 4096), __FILE__, __LINE__);
    AddProperty2(new CIntProperty("Y Positon", offsetof(C, m_Y), sizeof(int), nullptr, CProperty::kEditable, 300,
                                  nullptr, -4096, 4096), __FILE__, __LINE__);
}

CLoadingFeedbackDisplayOptions* CLoadingFeedbackDisplayOptions::Instance() {
    // A value of -2 means no look-up yet. Once the look-up gives a negative index, every later
    // call returns null without searching again.
    static int s_Index = -2;
    CGeneralObjectArray& general = CGeneralObjectArray::Instance();
    if (s_Index == -2)
        s_Index = general.Find("Loading Feedback Display Options");
    if (s_Index < 0 || uint32_t(s_Index) >= general.GetNumItems())
        return nullptr;
    // A list built again since the look-up may hold another item there.
    CLoadingFeedbackDisplayOptions* options =
        TemplateSafeCast<CLoadingFeedbackDisplayOptions>(general.GetObject(uint32_t(s_Index)));
    // The cast gives null when the cached slot holds an item of another class; the name is then
    // searched once more and the cache updated.
    if (!options) {
        s_Index = general.Find("Loading Feedback Display Options");
        if (s_Index >= 0)
            options = TemplateSafeCast<CLoadingFeedbackDisplayOptions>(general.GetObject(uint32_t(s_Index)));
    }
    return options;
}

CSequence* CLoadingFeedbackDisplayOptions::GetSequence() const {
    // An index at or past the list's size gives null, e.g. index 5 of a five-item list.
    return m_SequenceToUse < DefaultSequenceList.GetNumItems() ? DefaultSequenceList.GetObject(m_SequenceToUse)
                                                               : nullptr;
}

// ---------------------------------------------------------------------------
// The animation

void UpdateLoadActiveImage() {
    CLoadingFeedbackDisplayOptions* options = CLoadingFeedbackDisplayOptions::Instance();
    // Without the options object nothing is drawn, but the step still records its time, because a
    // null sequence skips only the drawing.
    StepLoadActiveImage(options ? options->GetSequence() : nullptr, options ? options->GetX() : 0,
                        options ? options->GetY() : 0);
}

void StepLoadActiveImage(CSequence* sequence, int x, int y) {
    const uint32_t now = GetSystemTickCount();
    // Within 50 ms, and at exactly 50, nothing happens, not even the time update: with the last
    // step at 1000, a call at 1050 returns and one at 1051 steps.
    if (now - s_LastStepTick <= kStepMilliseconds)
        return;
    if (CScreenFrame::IsInitialized() && sequence && sequence->GetTotalFrames()) {
        const uint32_t frames = sequence->GetTotalFrames();
        // The clock's frame is milliseconds times frames per second over 1000, modulo the frame
        // count: now 12345 at 10 fps with 8 frames gives 123 % 8 = 3.
        const uint32_t wanted = uint32_t(uint64_t(double(now) * double(sequence->GetFPS()) * 0.001) % frames);
        // Only whether the clock's frame differs matters, not which frame it is. With 8 frames,
        // shown frame 7 moves to 0, and shown frame 2 with wanted frame 5 moves to 3.
        if (wanted != s_ShownFrame) {
            // One frame further at most: a slow load still shows every frame in turn.
            s_ShownFrame = s_ShownFrame + 1 >= frames ? 0 : s_ShownFrame + 1;
            // A null frame leaves the screen untouched, while s_ShownFrame has still advanced.
            if (CFrame* frame = sequence->GetpFrame(s_ShownFrame)) {
                CScreenFrame* screen = CScreenFrame::Instance();
                // A fade in progress would darken the picture; it is drawn at full strength.
                const float fade = screen->GetFadeFactor();
                screen->SetFadeFactor(1.0f);
                screen->Blit(frame, x, y, &BlitNormal);
                // The fade factor is restored before Flip, so only this blit is drawn outside the
                // fade.
                screen->SetFadeFactor(fade);
                screen->Flip();
            }
        }
    }
    // The time is recorded whether or not anything was drawn, so a step with no screen or sequence
    // still starts a new 50 ms wait.
    s_LastStepTick = now;
}

uint32_t GetLoadActiveImageFrame() { return s_ShownFrame; }

void ResetLoadActiveImage() {
    // With the tick back at 0, the next step is due as soon as the tick count passes 50.
    s_LastStepTick = 0;
    s_ShownFrame = 0;
}

// ---------------------------------------------------------------------------
// Start-up helpers

void AddLegacyShipNames(CSequenceList* list) {
    // Each row gives the legacy name to remap, the current sequence it maps to, and the short name
    // whose presence means no remap is added.
    static const char* const kShips[][3] = {      // legacy name, current name, old short name
        {"Player Ship/Selectable Player Ships/Number8", "Black and White Player Ship", "Number8"},
        {"Player Ship/Selectable Player Ships/Flame Player Ship", "Purple and Yellow Player Ship", "Flame Player Ship"},
        {"Player Ship/Selectable Player Ships/number26", "Blue Stripe Player Ship", "number26"},
        {"Player Ship/Selectable Player Ships/translucent", "Silver Player Ship", "translucent"},
    };
    // A remap to a ship the data does not hold would end the program; it is left out.
    for (const auto& ship : kShips)
        if (FindSequence(list, ship[2]) < 0 && list->Find(ship[1]) >= 0)
            list->AddRemapLegacyNameEntry(ship[0], ship[1]);
}

void BindStandardCursors(CSequenceList* list) {
    // The count is taken once, before any binding. With an empty list, each cursor is bound by its
    // own name.
    const uint32_t items = list->GetNumItems();
    for (uint32_t type = 0; type < CJWindow::kStandardCursorCount; ++type) {
        const char* name = CScreenWindow::GetStandardCursorName(CJWindow::CMouseCursorType(type));
        // Cursor types with no name are left unbound.
        if (!name)
            continue;
        // A missing sequence is the list's first item, as any missing item.
        if (FindSequence(list, name) < 0 && items)
            CJWindow::SetStandardCursor(CJWindow::CMouseCursorType(type), list->GetJString(0).GetCharPtr(), list);
        else
            CJWindow::SetStandardCursor(CJWindow::CMouseCursorType(type), name, list);
    }
    // The software mouse takes the normal cursor only when that type resolved to a sequence.
    if (CSequence* cursor = CJWindow::GetStandardCursor(CJWindow::kCursorNormal))
        CMouse::Instance()->SetSequence(cursor, true, false);
}

void CountDownLaunchesSinceVersionCheck() {
    CStats* stats = CStats::Instance();
    // The statistics are used without a null check, so they must exist before this is called.
    if (stats->GetProgramLaunchesSinceVersionCheck() > 0)
        stats->SetProgramLaunchesSinceVersionCheck(stats->GetProgramLaunchesSinceVersionCheck() - 1);
}

void UpdateInstallPathRegistryKey() {
    char path[1024] = {};
    GetProgramPath(path, sizeof(path));
    size_t length = strlen(path);
    // Trailing slashes and backslashes are dropped, but a one-character path is kept: "/games/x//"
    // becomes "/games/x", and "/" stays.
    while (length > 1 && (path[length - 1] == '/' || path[length - 1] == '\\'))
        path[--length] = 0;
    // The path is written on every call, under the value name "InstallPath".
    RegistrySetStringValue(kInstallPathRegistryKey, "InstallPath", path);
}
