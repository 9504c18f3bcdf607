/*
 * Builds one player slot's control configuration. Both actions are defined as once-per-press with
 * a 250 ms repeat. The slot's default bindings are then stored as the defaults, and the player's
 * saved settings are loaded over them.
 */
#include "shell/GameControls.h"

#include "foundation/LocalizedText.h"
#include "framework/ControlConfiguration.h"
#include "framework/EventPump.h"
#include "windows/JWindow.h"

namespace {

CTranslatedJString GeneralGroupString("General", "the group of the game's controls in the controls dialog");
CTranslatedJString ShootActionString("Shoot", "the control that launches the ball and fires the guns");
CTranslatedJString TimeoutActionString("Timeout", "the control that pauses the game");

const unsigned int kRepeatMs = 250;
// These are the player slots that have a row of defaults in kDefaults.
const unsigned int kSlots = 3;

// One default binding: key and modifier in the event pump's codes, joystick and mouse button masks.
struct CDefaultBinding {
    unsigned int    m_Key;
    unsigned int    m_Modifier;
    unsigned int    m_JoyMask;
    unsigned int    m_MouseMask;
};

// By slot, then action. The second slot shoots with the keypad's 5 (which
// types its digit), the third with the left Ctrl key.
const CDefaultBinding kDefaults[kSlots][kBrixelonActionCount] = {
    {{kKeySpace, 0, 1, kMouseLeft}, {kKeyEscape, 0, 2, kMouseRight}},
    {{'5', 0, 1, 0}, {0, 0, 0, 0}},
    {{kKeyLeftControl, 0, 1, 0}, {0, 0, 0, 0}},
};

} // namespace

CControlConfiguration* CreateABrixelonConfigControl(unsigned int player) {
    CControlConfiguration* controls = new CControlConfiguration(true, player, ~0u, kBrixelonActionCount);
    controls->DefineAction(kBrixelonShootAction, GeneralGroupString, ShootActionString, kActionOnce, kRepeatMs, 0,
                           false);
    controls->DefineAction(kBrixelonTimeoutAction, GeneralGroupString, TimeoutActionString, kActionOnce, kRepeatMs,
                           0, false);
    // Slots 3 and above skip the table, so kDefaults is never indexed past its rows; their
    // bindings come only from what Load finds.
    if (player < kSlots)
        for (unsigned int action = 0; action < kBrixelonActionCount; ++action) {
            const CDefaultBinding& binding = kDefaults[player][action];
            controls->SetActionConfig(action, binding.m_Key, binding.m_Modifier, binding.m_JoyMask,
                                      binding.m_MouseMask);
        }
    // The table's bindings become the defaults before Load replaces them with the stored ones. In
    // the other order, the stored bindings would be saved as the defaults.
    controls->SaveCurrentConfigurationAsDefault();
    controls->Load();
    // Only the first player's configuration is handed to the window toolkit, with Timeout passed
    // before Shoot.
    if (player == 0)
        CJWindow::SetupConfigControl(controls, kBrixelonTimeoutAction, kBrixelonShootAction);
    return controls;
}
