#pragma once
// The one place where the system's input and window events enter the engine:
// called at the start of every main-loop turn and from waiting loops.

// Drains SDL's event queue.
void        ProcessSystemEvents();
