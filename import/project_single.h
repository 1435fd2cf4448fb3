// The record of a single-spectrum window: its state, header, columns, fit
// and errors, written from the window, read and checked, and made into a
// window again.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/model.h"
#include "import/project_format.h"
#include "import/project_labels.h"
#include "import/project_peaks.h"
#include "platform/line_reader.h"

namespace sorvan::project_records {

struct SingleRecord {
  LabelSets labels;
  int sourceIndex = 0;
  double energyTotal = 0;
  int backgroundState = 0;
  bool errorsValid = false;
  int satellite = 0, regionPartial = 0, derivatives = 0, negated = 0, smooth = 0, scale = 0,
      arithmetic = 0;
  int peakModel = 0, relative = 0, hasFit = 0, paramSetLoaded = 0, peakCount = 0;
  std::string peakType;
  int annotationCount = 0;
  double integratedArea = 0;
  int regionStart = 0, regionEnd = 0;
  std::string sourcePath, blockList;
  int importFormat = 0;
  SpectrumHeaderRecord header;
  std::uint64_t columnsAt = 0;  // where row 42 begins in the file
  // Fit rows
  std::string fitPeakType;
  int fitPeaks = 0;
  PeakRows table;
  int states[kMaxPeaks + 1][kPeakParameters + 1] = {};
  std::array<double, kBackgroundTerms + 1> terms{};
  std::array<bool, kBackgroundTerms + 1> termFixed{};
  // Error rows
  int errorUnit = 0, errorMethod = 0, errorsInPercent = 0;
  bool errorsFromNormalMatrix = false;  // the mark after the method
  std::vector<double> diagonal, areaErrors, hessian;
  // Per entry of `diagonal`: the mark after its error, 1 where a profile
  // walk a limit or its cut ended (the error is at least that).
  std::vector<Byte> diagonalAtLimit;
  double totalArea = 0;
  BackgroundRecipeRecord recipe;
  // The trial count of the fit (files that hold it).
  bool hasTrials = false;
  double trials = 0;
  // The global energy offset of the save (files of kWindowStateVersion).
  bool hasSavedOffset = false;
  double savedOffset = 0;
  // The transmission function whose fit the window shows: coefficients and
  // fix marks 1..10, the reference curve over the grid's points.
  bool transmission = false;
  std::array<double, 11> transmissionCoef{}, transmissionFixed{};
  std::vector<double> transmissionReference;
  // The background state the fit was made in (files of kFitStateVersion;
  // else the window's own). Where the window's background is not the one
  // fitted with the peaks but the fit was made with it, or the background
  // subtracted was built from its terms, `terms` and `termFixed` hold them.
  bool hasFitState = false;
  int fitBackgroundState = 0;
  bool fitTerms = false;  // `terms` read after the fit's state
  // The fit set-up the background recipe keeps (kRecipeSetupVersion).
  SetupRows setup;
};

// The record version window w is written in: the lowest that holds all it
// keeps (kVersion, kRecipeVersion, kTrialsVersion, kWindowStateVersion,
// kFitStateVersion, kRecipeSetupVersion).
int SingleSpectrumVersion(int w);
void WriteSingleSpectrum(Lines& out, int w, const std::string& source);
SingleRecord ReadSingleSpectrum(Rows& in, bool titles, bool recipe, bool trials, bool windowState,
                                bool fitState, bool recipeSetup);
// Makes window w from its record; true when the source it reads is there.
bool RecreateSingleSpectrum(int w, const SingleRecord& r, const std::string& copyFolder,
                            plat::LineReader& file);

}  // namespace sorvan::project_records
