// The labels of a project's windows: the annotations and title labels of a
// window, written, read and stored back into the window's labels.
#pragma once
#include <string>
#include <vector>

#include "import/project_format.h"

namespace sorvan::project_records {

struct LabelRow {
  std::string text;
  double x = 0, y = 0;
};

struct LabelSets {
  std::vector<LabelRow> annotations, titles;
};

void WriteLabels(Lines& out, int w, bool convert);
LabelSets ReadLabels(Rows& in, bool titles);
void StoreLabels(int w, const LabelSets& s, bool convert);

}  // namespace sorvan::project_records
