#pragma once
// Engine messages offered to every game plug-in.

#include "objects/Message.h"

// Something drawn anti-aliased changed shape (a sequence's offsets, for one):
// whoever keeps pre-rendered edges rebuilds them.
class CChangedAntiAliasingMessage : public CMessage {
public:
                        CChangedAntiAliasingMessage() : CMessage("CChangedAntiAliasingMessage") {}
};
