// The fit record of a single spectrum: its peak table, which the file holds
// absolute (binding energies, heights per second) and a window in its
// display units and peak mode.
#pragma once
#include "core/model.h"

namespace sorvan::project_records {

struct PeakRows {
  using Grid = double[kMaxPeaks + 1][kPeakParameters + 1];  // [peak][entry], from 1
  Grid value = {}, lower = {}, upper = {};
};

struct SingleRecord;

PeakRows PeakTableForFile(int w);
void ConvertPeakTable(int w, const SingleRecord& r);
void SettlePeakTable(int w, const PeakRows& file);
void StorePeakTable(int w, const SingleRecord& r);

}  // namespace sorvan::project_records
