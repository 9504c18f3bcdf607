#include "objects/Formula.h"

// Constant-initialised, so properties may point at them from any static initialiser.
CMultipleFormula<float>     RadToDegFormula(57.2957763671875f);
CMultipleFormula<float>     WholesToPercentageFormula(100.0f);
CMultipleFormula<float>     SecondsToTicksFormula(1000.0f);
CAddFormula<unsigned int>   Add1Formula(1u);
CReciprocalFormula<float>   ReciprocalFormula;
CSquareFormula<float>       SquareFormula;
CSquareRootFormula<float>   SquareRootFormula;
