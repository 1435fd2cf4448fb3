// A project file read whole: its windows' records in order, checked before
// any window is made.
#pragma once
#include <vector>

#include "import/project_single.h"
#include "import/project_views.h"
#include "platform/files.h"

namespace sorvan::project_records {

struct WindowEntry {
  int kind = 0;
  SingleRecord single;
  ChemicalRecord chemical;
  MultiRecord multi;
};

std::vector<WindowEntry> ReadProjectFile(plat::LineReader& file);

}  // namespace sorvan::project_records
