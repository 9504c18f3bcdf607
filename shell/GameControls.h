#pragma once
// The players' controls as the game binds them: two actions, "Shoot" (launch
// the ball, fire the guns) and "Timeout" (pause), with default bindings for
// each of the three player slots, replaced by whatever the player stored in
// the settings.

class CControlConfiguration;

enum : unsigned int {
    kBrixelonShootAction   = 0,
    kBrixelonTimeoutAction = 1,
    kBrixelonActionCount   = 2
};

// A new configuration for the player slot, owned by the caller. The first
// player's also becomes the window toolkit's (Timeout pauses, Shoot clicks).
CControlConfiguration*  CreateABrixelonConfigControl(unsigned int player);
