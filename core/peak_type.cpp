// The peak type of a stored type name (see core/peak_type.h).
#include "core/peak_type.h"

#include "core/model.h"

namespace sorvan {

PeakTypeCode PeakTypeOf(const std::string& typeName) {
  for (PeakTypeCode type : {PeakTypeSinglet, PeakTypeDoublet})
    if (typeName == G.MessageTexts[type]) return type;
  return PeakTypeNeither;
}

const std::string& PeakTypeName(PeakTypeCode type) { return G.MessageTexts[type]; }

std::string PeakTypeNameOfStored(const std::string& storedName) {
  if (!storedName.empty() && storedName[0] == 'D') return PeakTypeName(PeakTypeDoublet);
  return storedName;
}

}  // namespace sorvan
