// Which peak type a stored type name stands for. A window keeps its type as
// the type's name in the language it was set in (`PeakType`, `FitTypeName`),
// so every question about the type compares the name here, once.
#pragma once
#include <string>

#include "core/model_codes.h"

namespace sorvan {

// PeakTypeSinglet for the single-peak name of the current language,
// PeakTypeDoublet for its doublet name, PeakTypeNeither for any other name
// (an empty one, or one of another language).
PeakTypeCode PeakTypeOf(const std::string& typeName);

// The name a window keeps for a type: its text in the current language.
const std::string& PeakTypeName(PeakTypeCode type);

// The name a window keeps for a type name read from a file (a parameter set,
// a project, a snapshot), which may have been written in another language:
// a name beginning with "D" is the doublet type of the current language,
// since every language's doublet name begins so and no single-peak name does;
// any other name is kept as it was written.
std::string PeakTypeNameOfStored(const std::string& storedName);

}  // namespace sorvan
