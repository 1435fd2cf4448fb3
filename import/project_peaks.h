// The fit record of a single spectrum: its peak table, which the file holds
// absolute (binding energies, heights per second) and a window in its
// display units and peak mode.
#pragma once
#include <array>
#include <string>

#include "core/model.h"

namespace sorvan::project_records {

struct PeakRows {
  using Grid = double[kMaxPeaks + 1][kPeakParameters + 1];  // [peak][entry], from 1
  Grid value = {}, lower = {}, upper = {};
};

struct SingleRecord;

// The fit set-up a window's fitted background recipe keeps
// (BackgroundRecipeRecord::FitSetup) in the file's form: its peak table as
// the window's, its background terms A..D heights per second. peaks 0: none.
struct SetupRows {
  int peakModel = 0, relative = 0, peaks = 0;
  std::string peakType;
  PeakRows table;
  int states[kMaxPeaks + 1][kPeakParameters + 1] = {};
  std::array<double, kBackgroundTerms + 1> terms{};
  std::array<bool, kBackgroundTerms + 1> termFixed{};
};

PeakRows PeakTableForFile(int w);
// Window w's kept set-up for the file: the rows it was loaded from while it
// holds what the load made of them in the same conversion, else converted.
SetupRows RecipeSetupForFile(int w);
// The file's set-up into window w's recipe (made before), in the display
// units and the set-up's own peak mode.
void StoreRecipeSetup(int w, const SetupRows& rows);
void ConvertPeakTable(int w, const SingleRecord& r);
void SettlePeakTable(int w, const PeakRows& file);
void StorePeakTable(int w, const SingleRecord& r);

}  // namespace sorvan::project_records
