// A project file read whole: its windows' records in order, checked before
// any window is made.
#pragma once
#include <vector>

#include "core/model_codes.h"
#include "import/project_single.h"
#include "import/project_views.h"
#include "platform/files.h"

namespace sorvan::project_records {

struct WindowEntry {
  int kind = SingleSpectrum;  // the window's WindowKind
  SingleRecord single;
  ChemicalRecord chemical;
  MultiRecord multi;
};

std::vector<WindowEntry> ReadProjectFile(plat::LineReader& file);

}  // namespace sorvan::project_records
