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

}  // namespace sorvan
