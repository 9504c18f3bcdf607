#include "editors/ObjectEditorHistory.h"

// No object editor keeps a history yet; this is where it will forget the object.
void TellObjectEditorSomethingWasDeleted(const CObject*) {}
