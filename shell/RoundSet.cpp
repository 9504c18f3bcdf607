#include "shell/RoundSet.h"

#include <cstddef>

DEFINE_CLASS_INFO(CRoundSet, CObject, 1.0f, true)
void CRoundSet::AddProperties() {
}

DEFINE_CLASS_INFO(CRoundSetSeparateFiles, CRoundSet, 1.0f, false)
void CRoundSetSeparateFiles::AddProperties() {
}
