// Assigning an imported spectrum to a window and resetting a window.
#include "core/window_state.h"

#include <type_traits>

#include "core/model.h"
#include "core/model_codes.h"
#include "core/paramset.h"
#include "core/store.h"

namespace sorvan {

namespace {

// The numbered region files (*.1 to *.5), read through the file dialog or
// again from a window's source.
bool IsNumberedRegionFormat(int format) { return FormatOfCode(format) == NumberedRegionFiles; }

// Only spaces are stripped, not tabs; an empty or all-blank text gives the empty text.
std::string TrimBlanks(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

}  // namespace

// Example: "d:\in\run.1" with short name "3" gives "d:\in\run.3"; for "d:\v1.2\run" the last dot
// lies before fileStart, in a folder, so "." and the short name are appended, giving
// "d:\v1.2\run.3".
std::string NumberedRegionSourcePath(const std::string& path, const std::string& shortName) {
  const auto nameStart = path.find_last_of("\\/");
  const std::size_t fileStart = nameStart == std::string::npos ? 0 : nameStart + 1;
  // For these files the short name is the region file's extension.
  const auto dot = path.rfind('.');
  if (dot == std::string::npos || dot < fileStart) return path + "." + shortName;
  return path.substr(0, dot + 1) + shortName;
}

bool AssignImportedToWindow(int w, int h) {
  // Both checks come before any write, so a refused call leaves the window untouched.
  if (!IsSpectrumWindow(w) || SpectrumOfHeaderIndex(h) == 0) return false;
  WindowRecord& r = Win[w];
  const SpectrumHeaderRecord& imported = ImportedHeader[h];

  // The path is set here and rewritten for numbered region files only after ShortName has been
  // copied, since that short name becomes the new extension.
  r.SourcePath = G.SourceFilePath;
  r.SpectrumHeader.Name = imported.Name;
  r.SpectrumHeader.ShortName = imported.ShortName;
  if (IsNumberedRegionFormat(r.ImportFormat)) {
    r.SourcePath = NumberedRegionSourcePath(r.SourcePath, r.SpectrumHeader.ShortName);
    r.SourceDialogName = G.NumberedFilePath;
  }
  r.SpectrumHeader.PointCount = imported.PointCount;
  r.SpectrumHeader.StartEnergy = imported.StartEnergy;
  r.SpectrumHeader.EndEnergy = imported.EndEnergy;
  r.SpectrumHeader.EnergyStep = imported.EnergyStep;
  r.SpectrumHeader.PassEnergy = imported.PassEnergy;
  r.SpectrumHeader.ExcitationEnergy = imported.ExcitationEnergy;
  r.SpectrumHeader.ScanCount = imported.ScanCount;
  r.SpectrumHeader.DwellTime = imported.DwellTime;
  r.SpectrumHeader.Technique = imported.Technique;
  r.SpectrumHeader.Comment = imported.Comment;
  r.SpectrumHeader.Date = imported.Date;
  r.SpectrumHeader.SourceInfo = TrimBlanks(imported.SourceInfo);

  // The region spans the whole spectrum: points 1..PointCount, length PointCount.
  r.RegionStart = 1;
  r.RegionEnd = imported.PointCount;
  r.RegionLength = imported.PointCount;

  ReadDefaultParameterSet(w);

  // Indices 1..10 are copied; index 0 of both tables is left as it was.
  for (int c = 1; c <= 10; ++c) {
    r.TransmissionCoef[c] = G.TransmissionCoefCopy[c];
    r.TransmissionCoefFixed[c] = G.TransmissionFixedCopy[c];
  }
  return true;
}

bool ResetWindowState(int w) {
  if (!IsSpectrumWindow(w)) return false;
  WindowRecord& r = Win[w];
  r.XAxisTitle = CurrentXAxisTitle();
  r.YAxisTitle = CurrentYAxisTitle();
  r.ResidualTitle = "R(E)";
  r.YTickCount = 5;
  r.ShowYScale = 1;
  r.XRangeFixed = 0;
  r.YRangeFixed = 0;
  r.YTitleFixed = 0;
  r.AnnotationCount = 0;
  r.TitleLabelCount = 0;
  r.EnergyShift = 0;
  r.WindowKind = SingleSpectrum;
  r.BackgroundState = BackgroundNone;
  r.BackgroundRecipe = {};
  r.SatelliteState = SatellitesNone;
  r.RegionPartial = 0;
  r.DerivativeCount = 0;
  r.SpectrumNegated = 0;
  r.SmoothCount = 0;
  r.ScaleMode = ScaleNotDone;
  r.ArithmeticDone = 0;
  r.TransmissionActive = 0;
  r.PeakCount = 1;
  r.HasFit = 0;
  r.FitBackgroundState = 0;
  r.ParamSetLoaded = 0;
  // Only element 1 of IntegratedArea is cleared here; the rest of it, ComponentMax and the error
  // tables are cleared by ClearClosedWindowResults.
  r.IntegratedArea[1] = 0;
  r.ErrorAtLimit.clear();
  // The results of the fit thrown away: the start value pages show a
  // window's peak areas, and a reset window, or the next spectrum placed in
  // it, has none.
  for (int p = 0; p <= kMaxPeaks; ++p) {
    r.PeakArea[p] = 0;
    r.PartnerArea[p] = 0;
  }
  r.FitChi2 = 0;
  r.FitReducedChi2 = 0;
  r.FitSerialCorrelation = 0;
  // These flags mark the error results absent; their tables keep their values until
  // ClearClosedWindowResults.
  r.HessianValid = 0;
  r.ErrorsFromNormalMatrix = 0;
  r.ErrorTableValid = 0;
  r.MemberLabelStepFixed = 0;
  r.ShowMemberLabels = 1;
  return true;
}

bool ClearClosedWindowResults(int w) {
  if (!IsSpectrumWindow(w)) return false;
  WindowRecord& r = Win[w];
  // Sets any field to a value-initialised object of its own type, so one lambda serves numbers and
  // tables alike.
  const auto clear = [](auto& value) { value = std::remove_reference_t<decltype(value)>{}; };
  r.FitTrialCount = 0;
  r.ResidualMin = 0;
  r.ResidualMax = 0;
  r.TotalArea = 0;
  clear(r.IntegratedArea);
  clear(r.ComponentMax);
  clear(r.HessianMatrix);
  clear(r.ParamErrors);
  clear(r.ParamErrorTable);
  clear(r.BackgroundTermError);
  // The braced list deduces a single pointer type, so this loop compiles only while all ten tables
  // share one type.
  for (auto* table : {&r.AreaError, &r.PartnerAreaError, &r.AreaShareError, &r.PartnerShareError,
                      &r.AreaErrorShown, &r.PartnerAreaErrorShown, &r.AreaShareErrorShown,
                      &r.PartnerShareErrorShown, &r.AreaAtErrorRun, &r.PartnerAreaAtErrorRun})
    clear(*table);
  clear(r.BackgroundTermValue);
  clear(r.BackgroundTermFixed);
  return true;
}

}  // namespace sorvan
