// A project file read whole: its windows' records in order, checked before
// any window is made.
#pragma once
#include <vector>

#include "core/model_codes.h"
#include "import/project_single.h"
#include "import/project_views.h"
#include "platform/line_reader.h"

namespace sorvan::project_records {

struct WindowEntry {
  int kind = SingleSpectrum;  // the window's WindowKind
  SingleRecord single;
  ChemicalRecord chemical;
  MultiRecord multi;
};

std::vector<WindowEntry> ReadProjectFile(plat::LineReader& file);

// A project opened while no window is open takes the global energy offset
// of its save (that of its first single spectrum that keeps it): each window
// then holds its own shift as it did, and a Revert keeps the offset. With
// windows open the program keeps theirs, and each window of the project
// holds all of its correction as its own shift. A project that keeps no
// offset leaves it as it is.
void TakeSavedEnergyOffset(const std::vector<WindowEntry>& windows);

}  // namespace sorvan::project_records
