#pragma once
// The player's own files (their round sets, statistics, summaries, settings)
// are outside input the player owns: one the game cannot read never ends the
// program. It is moved aside, so that the next save does not overwrite it and
// the next start does not meet it again, and the player is told once which
// file it was and what the game did instead.

#include "foundation/JString.h"
#include "foundation/Platform.h"

// Moves the file aside as "<file>.damaged", or "<file>.damaged.2" and on when
// that name is taken. The new name; empty when the file could not be moved.
CJString KeepDamagedFile(const char* file);

// Keeps the file aside as above and tells the player (the engine notices'
// damaged-file message): the file's name, the name it is kept under, and what
// the game did without it ("The game goes on without this round set.").
// The new name; empty when the file could not be moved.
CJString SetAsideDamagedFile(const char* file, const char* whatWasDone);

// Reads one of the player's files: read(context) runs with refusals returned
// (a fatal error inside it comes back as false); a refused file is set aside
// as above. True when it read to its end.
bool ReadPlayerFile(const char* file, CRefusableRead read, void* context, const char* whatWasDone);
