// The single-spectrum record of a project (see project_single.h).
#include "import/project_single.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "core/background_kinds.h"
#include "core/count_rate.h"
#include "core/line_shapes.h"
#include "core/model.h"
#include "core/model_codes.h"
#include "core/paramset.h"
#include "core/peak_type.h"
#include "core/reference_files.h"
#include "core/store.h"
#include "import/formats.h"
#include "import/project_load_steps.h"
#include "import/project_sources.h"
#include "import/transmission_files.h"
#include "platform/files.h"
#include "platform/line_reader.h"

namespace sorvan::project_records {

namespace {

// The fit's peak table, in the file's form (see PeakTableForFile).
void WriteFitRows(Lines& out, int w) {
  const WindowRecord& win = Win[w];
  const int P = HeldPeakCount(w);
  out.Text(win.PeakType);
  out.Int(100 * win.BackgroundState + P);
  const PeakRows t = PeakTableForFile(w);
  for (int p = 1; p <= P; ++p)
    for (int j = 1; j <= kPeakParameters; ++j) {
      out.Num(t.lower[p][j]);
      out.Num(t.upper[p][j]);
      out.Num(t.value[p][j]);
      out.Int(win.ParameterState[p][j]);
    }
}

// The terms of a fitted background, heights per second.
void WriteBackgroundTermRows(Lines& out, int w) {
  const WindowRecord& win = Win[w];
  const double f = CountsPerSecondDivisor(win.SpectrumHeader);
  for (int i = 1; i <= kBackgroundTerms; ++i) {
    const double v = win.BackgroundTermValue[i];
    out.Num(i <= 4 && G.CpsMode == 0 ? v / f : v);
    out.Int(win.BackgroundTermFixed[i] ? -1 : 0);
  }
}

// The fit's errors: their unit and method, the diagonal, the area errors and
// the curvature matrix the error table is built from.
void WriteErrorRows(Lines& out, int w) {
  const WindowRecord& win = Win[w];
  const int P = HeldPeakCount(w);
  out.Int(G.CpsMode);
  // Errors taken from the fit's normal matrix add a second field, 1, to the
  // method's row. A reader takes the first field of a number row alone, so
  // an older program reads the method as before; a row of one field (every
  // older save) reads as errors from the curvature of chi-square.
  if (win.ErrorsFromNormalMatrix != 0)
    out.Text(Whole(win.ErrorMethod) + ",1");
  else
    out.Int(win.ErrorMethod);
  out.Int(win.ErrorsInPercent);
  const int entries = 10 * P + (win.BackgroundState == BackgroundFitted ? 6 : 0);
  // An error a profile walk's limit or cut ended (a lower bound) adds a
  // second field, 1, to its row, which older programs do not read.
  for (int k = 1; k <= entries; ++k) {
    const bool atLimit = k < static_cast<int>(win.ErrorAtLimit.size()) && win.ErrorAtLimit[k] != 0;
    if (atLimit)
      out.MarkedNum(Cell(win.ParamErrors, k, k), 1);
    else
      out.Num(Cell(win.ParamErrors, k, k));
  }
  for (int p = 1; p <= P; ++p) {
    out.Num(win.AreaError[p]);
    out.Num(win.PartnerAreaError[p]);
    out.Num(win.AreaShareError[p]);
    out.Num(win.PartnerShareError[p]);
  }
  out.Num(win.TotalArea);
  for (int k = 1; k <= P + 6; ++k)
    for (int l = 1; l <= P + 6; ++l) out.Num(Cell(win.HessianMatrix, k, l));
}

// Whether window w shows the fit of its transmission function, which its
// record then keeps.
bool ShowsTransmissionFit(int w) {
  return Win[w].TransmissionActive == 1 && Win[w].HasFit != 0 && HoldsTransmissionReference(w);
}

// Whether window w's fit was made in another background state than the
// window has now (a background kept or subtracted after the fit), which its
// record then keeps. A window that shows the fit of its transmission
// function has no peak fit of its own.
bool FitMadeInAnotherState(int w) {
  const WindowRecord& win = Win[w];
  return win.HasFit != 0 && !ShowsTransmissionFit(w) && win.FitBackgroundState != win.BackgroundState;
}

// Whether window w's recipe keeps the fit set-up its subtracted fitted
// background was built from, which its record then keeps.
bool KeepsRecipeSetup(int w) {
  const BackgroundRecipeRecord& recipe = Win[w].BackgroundRecipe;
  return recipe.Fitted() && recipe.FitSetup.PeakCount > 0 && !ShowsTransmissionFit(w);
}

// The set-up rows of kRecipeSetupVersion (RecipeSetupForFile).
void WriteRecipeSetupRows(Lines& out, int w) {
  const SetupRows s = RecipeSetupForFile(w);
  out.Int(s.peakModel);
  out.Int(s.relative);
  out.Int(s.peaks);
  out.Text(s.peakType);
  for (int p = 1; p <= s.peaks; ++p)
    for (int j = 1; j <= kPeakParameters; ++j) {
      out.Num(s.table.lower[p][j]);
      out.Num(s.table.upper[p][j]);
      out.Num(s.table.value[p][j]);
      out.Int(s.states[p][j]);
    }
  for (int i = 1; i <= kBackgroundTerms; ++i) {
    out.Num(s.terms[static_cast<std::size_t>(i)]);
    out.Int(s.termFixed[static_cast<std::size_t>(i)] ? -1 : 0);
  }
}

// A record of kFitStateVersion keeps the six terms of the fitted background
// after the fit's state when the window's background is not the fitted one
// but its fit was made with it, or the background subtracted was built from
// them (its recipe, which a series repeats with the terms it copies).
bool KeepsTermsOfTheFit(int backgroundState, int fitBackgroundState, const BackgroundRecipeRecord& recipe) {
  return backgroundState != BackgroundFitted && (fitBackgroundState == BackgroundFitted || recipe.Fitted());
}

// The rows after the errors that the window's version holds: the background
// recipe (kind 0 when it has none), the trial count of its fit (0 when it
// has none), the global energy offset, its transmission function and the
// background state its fit was made in.
void WriteVersionRows(Lines& out, int w) {
  const WindowRecord& win = Win[w];
  const int version = SingleSpectrumVersion(w);
  if (version == kVersion) return;
  const BackgroundRecipeRecord& b = win.BackgroundRecipe;
  out.Int(b.Kind);
  out.Int(b.Start);
  out.Int(b.End);
  out.Int(b.ShirleyPasses);
  out.Num(b.TougaardC);
  out.Int(b.SmoothBefore);
  if (version == kRecipeVersion) return;
  out.Num(win.HasFit != 0 ? win.FitTrialCount : 0);
  if (version == kTrialsVersion) return;
  out.Num(G.GlobalEnergyOffset);
  const bool transmission = ShowsTransmissionFit(w);
  out.Int(transmission ? 1 : 0);
  if (transmission) {
    for (int c = 1; c <= kTransmissionCoefficients; ++c) {
      out.Num(win.TransmissionCoef[c]);
      out.Num(win.TransmissionCoefFixed[c]);
    }
    for (int i = 1; i <= kTransmissionPoints; ++i) out.Num(TransmissionReference[w][i]);
  }
  if (version == kWindowStateVersion) return;
  const int fitState = win.HasFit != 0 ? win.FitBackgroundState : win.BackgroundState;
  out.Int(fitState);
  if (KeepsTermsOfTheFit(win.BackgroundState, fitState, win.BackgroundRecipe)) WriteBackgroundTermRows(out, w);
  if (version == kFitStateVersion) return;
  WriteRecipeSetupRows(out, w);
}

void ReadFitRows(Rows& in, SingleRecord& r) {
  if (!IsLineShapeCode(r.peakModel) || r.relative < 0 ||
      r.relative > 1)
    throw Damaged{};
  r.fitPeakType = in.Text();
  const long long x = in.Int(0, 1e9);
  const int P = static_cast<int>(x % 100);
  if (P < 1 || P > kMaxPeaks) throw Damaged{};
  r.fitPeaks = P;
  for (int p = 1; p <= P; ++p)
    for (int j = 1; j <= kPeakParameters; ++j) {
      r.table.lower[p][j] = in.Num();
      r.table.upper[p][j] = in.Num();
      r.table.value[p][j] = in.Num();
      r.states[p][j] = static_cast<int>(in.Int(0, 2));
    }
}

void ReadBackgroundTermRows(Rows& in, SingleRecord& r) {
  for (int i = 1; i <= kBackgroundTerms; ++i) {
    r.terms[i] = in.Num();
    r.termFixed[i] = in.Num() != 0;
  }
}

// The error method, and after a comma the mark of errors taken from the
// fit's normal matrix (1; none or 0 for errors from the curvature).
void ReadErrorMethodRow(Rows& in, SingleRecord& r) {
  const std::string line(in.Line());
  const double method = FiniteNumberOfField(line);
  if (std::fabs(method) > 1e9) throw Damaged{};
  const long long whole = plat::RoundHalfEven(method);
  if (whole < 0 || whole > 255) throw Damaged{};
  r.errorMethod = static_cast<int>(whole);
  const std::size_t comma = line.find(',');
  if (comma == std::string::npos) return;
  const double mark = FiniteNumberOfField(std::string_view(line).substr(comma + 1));
  if (mark != 0 && mark != 1) throw Damaged{};
  r.errorsFromNormalMatrix = mark == 1;
}

// An entry's error row: the error, and its mark 0 or 1 where the row has a
// second field.
void ReadEntryErrorRow(Rows& in, SingleRecord& r) {
  const std::string line(in.Line());
  r.diagonal.push_back(FiniteNumberOfField(line));
  const std::size_t comma = line.find(',');
  double mark = 0;
  if (comma != std::string::npos) mark = FiniteNumberOfField(std::string_view(line).substr(comma + 1));
  if (mark != 0 && mark != 1) throw Damaged{};
  r.diagonalAtLimit.push_back(mark == 1 ? 1 : 0);
}

void ReadErrorRows(Rows& in, SingleRecord& r) {
  // Errors belong to a fit: without one the rows cannot be counted.
  if (r.hasFit == 0) throw Damaged{};
  const int P = r.fitPeaks;
  r.errorUnit = static_cast<int>(in.Int(0, 1));
  ReadErrorMethodRow(in, r);
  r.errorsInPercent = static_cast<int>(in.Int(0, 255));
  const int entries = 10 * P + (r.backgroundState == BackgroundFitted ? 6 : 0);
  for (int k = 0; k < entries; ++k) ReadEntryErrorRow(in, r);
  for (int k = 0; k < 4 * P; ++k) r.areaErrors.push_back(in.Num());
  r.totalArea = in.Num();
  for (int k = 0; k < (P + 6) * (P + 6); ++k) r.hessian.push_back(in.Num());
}

// The background recipe of a spectrum of N points.
void ReadRecipeRows(Rows& in, SingleRecord& r, int N) {
  BackgroundRecipeRecord& b = r.recipe;
  b.Kind = static_cast<Byte>(in.Int(0, HighestBackgroundKind()));
  b.Start = static_cast<Int16>(in.Int(0, N));
  b.End = static_cast<Int16>(in.Int(0, N));
  b.ShirleyPasses = static_cast<Int16>(in.Int(0, 32767));
  b.TougaardC = in.Num();
  b.SmoothBefore = static_cast<Byte>(in.Int(0, 255));
}

void ReadTrialRow(Rows& in, SingleRecord& r) {
  const double count = in.Num();
  if (!(count >= 0) || !std::isfinite(count)) throw Damaged{};
  r.trials = count;
  r.hasTrials = true;
}

// The global energy offset of the save and the transmission function of a
// spectrum of N points. A function belongs to a fit over the grid's points;
// its coefficients give a finite function there and its reference holds
// the numbers a spectrum may.
void ReadWindowStateRows(Rows& in, SingleRecord& r, int N) {
  r.savedOffset = in.Num();
  if (!UsableSpectrumNumber(r.savedOffset)) throw Damaged{};
  r.hasSavedOffset = true;
  r.transmission = in.Int(0, 1) == 1;
  if (!r.transmission) return;
  if (r.hasFit == 0 || N != kTransmissionPoints) throw Damaged{};
  for (int c = 1; c <= kTransmissionCoefficients; ++c) {
    r.transmissionCoef[static_cast<std::size_t>(c)] = in.Num();
    r.transmissionFixed[static_cast<std::size_t>(c)] = in.Num();
  }
  if (!TransmissionFunctionFinite(r.transmissionCoef.data())) throw Damaged{};
  r.transmissionReference.reserve(static_cast<std::size_t>(N));
  for (int i = 1; i <= N; ++i) {
    r.transmissionReference.push_back(in.Num());
    if (!UsableSpectrumNumber(r.transmissionReference.back())) throw Damaged{};
  }
}

// The background state the fit of a spectrum was made in, and the terms of
// the fitted background where the record keeps them (KeepsTermsOfTheFit).
// A record that keeps its recipe's set-up (`recipeSetup`) holds the
// window's own state there when the fit was made in it or there is no fit;
// the others were written only for a fit made in another state.
void ReadFitStateRows(Rows& in, SingleRecord& r, bool recipeSetup) {
  if (r.transmission || (r.hasFit == 0 && !recipeSetup)) throw Damaged{};
  r.fitBackgroundState = static_cast<int>(in.Int(0, BackgroundLoaded));
  if (r.fitBackgroundState == r.backgroundState && !recipeSetup) throw Damaged{};
  if (r.hasFit == 0 && r.fitBackgroundState != r.backgroundState) throw Damaged{};
  r.hasFitState = r.fitBackgroundState != r.backgroundState;
  if (KeepsTermsOfTheFit(r.backgroundState, r.fitBackgroundState, r.recipe)) {
    ReadBackgroundTermRows(in, r);
    r.fitTerms = true;
  }
}

// The set-up rows of kRecipeSetupVersion, kept by a fitted recipe only.
void ReadRecipeSetupRows(Rows& in, SingleRecord& r) {
  if (!r.recipe.Fitted()) throw Damaged{};
  SetupRows& s = r.setup;
  s.peakModel = static_cast<int>(in.Int());
  s.relative = static_cast<int>(in.Int(0, 1));
  if (!IsLineShapeCode(s.peakModel)) throw Damaged{};
  s.peaks = static_cast<int>(in.Int(1, kMaxPeaks));
  s.peakType = in.Text();
  for (int p = 1; p <= s.peaks; ++p)
    for (int j = 1; j <= kPeakParameters; ++j) {
      s.table.lower[p][j] = in.Num();
      s.table.upper[p][j] = in.Num();
      s.table.value[p][j] = in.Num();
      s.states[p][j] = static_cast<int>(in.Int(0, 2));
    }
  for (int i = 1; i <= kBackgroundTerms; ++i) {
    s.terms[static_cast<std::size_t>(i)] = in.Num();
    s.termFixed[static_cast<std::size_t>(i)] = in.Num() != 0;
  }
}

// The window's state, header and labels from its record.
void StoreWindowState(int w, const SingleRecord& r, const std::string& copyFolder) {
  WindowRecord& win = Win[w];
  SpectrumHeaderRecord& h = win.SpectrumHeader;
  win.WindowKind = SingleSpectrum;
  win.SourceSpectrumIndex = static_cast<Int16>(r.sourceIndex);
  const double offset = G.GlobalEnergyOffset;
  win.EnergyShift = Settled(r.energyTotal, [offset](double c) { return c - offset; },
                            [offset](double v) { return v + offset; });
  win.BackgroundState = static_cast<Byte>(r.backgroundState);
  win.ErrorTableValid = r.errorsValid ? 1 : 0;
  win.SatelliteState = static_cast<Byte>(r.satellite);
  win.RegionPartial = static_cast<Byte>(r.regionPartial);
  win.DerivativeCount = static_cast<Byte>(r.derivatives);
  win.SpectrumNegated = static_cast<Byte>(r.negated);
  win.SmoothCount = static_cast<Byte>(r.smooth);
  win.BackgroundRecipe = r.recipe;
  win.ScaleMode = static_cast<Byte>(r.scale);
  win.ArithmeticDone = static_cast<Byte>(r.arithmetic);
  win.HasFit = static_cast<Byte>(r.hasFit);
  if (r.hasFit != 0) {
    win.PeakModel = static_cast<Byte>(r.peakModel);
    win.RelativeMode = static_cast<Byte>(r.relative);
  }
  win.ParamSetLoaded = static_cast<Byte>(r.paramSetLoaded);
  win.PeakCount = static_cast<Int16>(std::clamp(r.peakCount, 0, kMaxPeaks));
  win.PeakType = r.peakType;
  win.IntegratedArea[1] = r.integratedArea;
  win.RegionStart = static_cast<Int16>(r.regionStart);
  win.RegionEnd = static_cast<Int16>(r.regionEnd);
  win.SourcePath = RepointedSource(r.sourcePath, copyFolder);
  if (FormatOfCode(r.importFormat) == NumberedRegionFiles) win.SourceDialogName = FirstOfNumberedSet(win.SourcePath);
  win.SourceBlockList = r.blockList;
  win.ImportFormat = static_cast<Byte>(r.importFormat);
  // The end energy as the file holds it: the reader stored it so, and a
  // region read against its direction ends below its start.
  h = r.header;
  win.HessianValid = 0;

  StoreLabels(w, r.labels, true);
  win.AnnotationCount = static_cast<Int16>(r.annotationCount);
}

// Rows 42 and 43, where the first reading found them, into the work vectors
// in the display's unit: the file holds counts, which the save writes again
// from the values held (WriteSingleSpectrum).
void ReadColumns(int w, const SingleRecord& r, plat::LineReader& file) {
  const SpectrumHeaderRecord& h = Win[w].SpectrumHeader;
  const int N = h.PointCount;
  const double toUnit = G.CpsMode == 1 ? CountsPerSecondDivisor(h) : 1.0;
  // The work vectors keep their room from window to window of one length.
  if (WorkData.Upper() != N) WorkData.Resize(N);
  if (WorkBackground.Upper() != N) WorkBackground.Resize(N);
  WorkData[0] = 0;
  WorkBackground[0] = 0;
  file.Seek(r.columnsAt);
  auto fromFile = [toUnit](double c) { return c / toUnit; };
  auto toFile = [toUnit](double v) { return v * toUnit; };
  std::string_view line;
  for (CheckedVector<double>* column : {&WorkData, &WorkBackground})
    for (int i = 1; i <= N; ++i) {
      const double c = file.Next(line) ? NumberOfField(line) : 0;
      (*column)[i] = toUnit == 1.0 ? c : Settled(c, fromFile, toFile);
    }
}

// The columns' rows, checked in the first reading: every count a number
// that stays usable per second (UsableCount). A row of at most 17
// characters, all digits, blanks, signs and points (every count a save
// writes in plain decimals), is a finite number below 1e17, usable per
// second whenever the divisor is not below 1e17 / kLargestSpectrumNumber:
// such rows are not converted, which would make a large project's first
// reading twice as long.
void CheckColumnRows(Rows& in, int N, double f) {
  constexpr std::size_t kPlainRow = 17;
  const bool plainRowsUsable = f >= 1e17 / kLargestSpectrumNumber;
  for (long long i = 0; i < 2LL * N; ++i) {
    const std::string_view line = in.Line();
    bool plain = plainRowsUsable && line.size() <= kPlainRow;
    for (std::size_t k = 0; plain && k < line.size(); ++k) {
      const char c = line[k];
      plain = (c >= '0' && c <= '9') || c == ' ' || c == '-' || c == '.';
    }
    if (!plain && !UsableCount(FiniteNumberOfField(line), f)) throw Damaged{};
  }
}

// The window's parameter set, then the fit's peak table and background
// terms in the display units.
void StoreFit(int w, const SingleRecord& r) {
  WindowRecord& win = Win[w];
  const double f = CountsPerSecondDivisor(win.SpectrumHeader);
  ReadDefaultParameterSet(w);
  win.PeakCount = 1;
  if (r.hasFit != 0) {
    win.PeakType = PeakTypeNameOfStored(r.fitPeakType);
    win.PeakCount = static_cast<Int16>(r.fitPeaks);
    StorePeakTable(w, r);
  }
  if (r.backgroundState == BackgroundFitted || r.fitTerms) {
    for (int i = 1; i <= kBackgroundTerms; ++i) {
      // Heights per second in the file (WriteBackgroundTermRows).
      win.BackgroundTermValue[i] =
          i <= 4 && G.CpsMode == 0
              ? Settled(r.terms[i], [f](double c) { return c * f; }, [f](double v) { return v / f; })
              : r.terms[i];
      win.BackgroundTermFixed[i] = r.termFixed[i];
    }
  }
}

// The transmission function the window shows, with its reference curve.
void StoreTransmissionFunction(int w, const SingleRecord& r) {
  WindowRecord& win = Win[w];
  win.TransmissionActive = 1;
  for (int c = 1; c <= kTransmissionCoefficients; ++c) {
    win.TransmissionCoef[c] = r.transmissionCoef[static_cast<std::size_t>(c)];
    win.TransmissionCoefFixed[c] = r.transmissionFixed[static_cast<std::size_t>(c)];
  }
  CheckedVector<double>& reference = TransmissionReference[w];
  reference.Resize(kTransmissionPoints);
  reference[0] = 0;
  for (int i = 1; i <= kTransmissionPoints; ++i) reference[i] = r.transmissionReference[static_cast<std::size_t>(i - 1)];
}

// Window w as its fit found it, while its stored fit is evaluated: a fit
// made before a background was kept or subtracted, or with the background
// fitted alongside that has been subtracted since, is evaluated in the
// background state it was made in, on the spectrum before the subtraction
// (column 1 with the background of column 2 given back), so that its
// curves, residuals and statistics are those the window showed. A fit made
// on a spectrum whose subtracted background has since been put back and
// replaced cannot be had again: it is evaluated as the window stands. The
// window's columns and state come back when the evaluation ends.
class StateOfTheFit {
 public:
  StateOfTheFit(int w, int made) : w_(w), made_(static_cast<Byte>(made)), now_(Win[w].BackgroundState) {
    if (made_ == now_ || made_ == BackgroundSubtracted) return;
    const int n = WindowPointCount(w);
    for (int c = 1; c <= 2; ++c) {
      columns_[c - 1].assign(static_cast<std::size_t>(std::max(n, 0)), 0.0);
      for (int i = 1; i <= n; ++i) columns_[c - 1][static_cast<std::size_t>(i - 1)] = SlotData[w](i, c);
    }
    if (now_ == BackgroundSubtracted)
      for (int i = 1; i <= n; ++i) SlotData[w](i, 1) += SlotData[w](i, 2);
    Win[w].BackgroundState = made_;
    changed_ = true;
  }
  ~StateOfTheFit() {
    if (changed_) {
      const int n = static_cast<int>(columns_[0].size());
      for (int c = 1; c <= 2; ++c)
        for (int i = 1; i <= n; ++i) SlotData[w_](i, c) = columns_[c - 1][static_cast<std::size_t>(i - 1)];
      Win[w_].BackgroundState = now_;
    }
  }
  StateOfTheFit(const StateOfTheFit&) = delete;
  StateOfTheFit& operator=(const StateOfTheFit&) = delete;

 private:
  int w_;
  Byte made_, now_;
  bool changed_ = false;
  std::vector<double> columns_[2];
};

// The stored peaks are evaluated once: curves, sum, residuals and
// statistics, without iterating and without pages. A window that shows the
// fit of its transmission function shows that fit instead.
void EvaluateStoredFit(int w, const SingleRecord& r) {
  WindowRecord& win = Win[w];
  G.FitPeakCount = win.PeakCount;
  G.FitTypeName = win.PeakType;
  const ProjectLoadSteps& steps = ProjectLoadHooks();
  G.BatchMode = BatchEvaluateOnly;
  if (r.transmission) {
    if (steps.showTransmissionFit) steps.showTransmissionFit(w, r.trials);
    return;
  }
  {
    const StateOfTheFit made(w, r.hasFitState ? r.fitBackgroundState : r.backgroundState);
    if (steps.runFitSequence) steps.runFitSequence(w);
  }
  G.FitRunState = FitIdle;
  G.BatchMode = BatchEvaluateOnly;
  // That evaluation is counted as one trial: the caption takes the count
  // of the fit that was saved.
  if (r.hasTrials && Win[w].HasFit != 0 && steps.showFitStatistics)
    steps.showFitStatistics(w, r.trials);
}

// The error table, built from the stored errors.
void StoreErrors(int w, const SingleRecord& r) {
  WindowRecord& win = Win[w];
  const int P = win.PeakCount;
  const int entries = static_cast<int>(r.diagonal.size());
  const int matrix = std::max(10 * P + 6, P + 6);
  if (win.ParamErrors.RowUpper() < matrix || win.ParamErrors.ColUpper() < matrix)
    win.ParamErrors.Resize(matrix, matrix);
  if (win.HessianMatrix.RowUpper() < matrix || win.HessianMatrix.ColUpper() < matrix)
    win.HessianMatrix.Resize(matrix, matrix);
  win.ErrorMethod = static_cast<Byte>(r.errorMethod);
  win.ErrorsFromNormalMatrix = r.errorsFromNormalMatrix ? 1 : 0;
  win.ErrorsInPercent = static_cast<Byte>(r.errorsInPercent);
  for (int k = 1; k <= entries; ++k) win.ParamErrors(k, k) = r.diagonal[static_cast<std::size_t>(k - 1)];
  for (int p = 1; p <= P; ++p) {
    const std::size_t at = static_cast<std::size_t>(4 * (p - 1));
    win.AreaError[p] = r.areaErrors[at];
    win.PartnerAreaError[p] = r.areaErrors[at + 1];
    win.AreaShareError[p] = r.areaErrors[at + 2];
    win.PartnerShareError[p] = r.areaErrors[at + 3];
  }
  win.TotalArea = r.totalArea;
  win.ErrorAtLimit.clear();
  if (std::find(r.diagonalAtLimit.begin(), r.diagonalAtLimit.end(), 1) != r.diagonalAtLimit.end()) {
    win.ErrorAtLimit.assign(static_cast<std::size_t>(entries) + 1, 0);
    for (int k = 1; k <= entries; ++k) win.ErrorAtLimit[k] = r.diagonalAtLimit[static_cast<std::size_t>(k - 1)];
  }
  std::size_t at = 0;
  for (int k = 1; k <= P + 6; ++k)
    for (int l = 1; l <= P + 6; ++l) win.HessianMatrix(k, l) = r.hessian[at++];
  if (ProjectLoadHooks().buildErrorTable) ProjectLoadHooks().buildErrorTable(w);
  win.HessianValid = 0;
  if (r.errorUnit != G.CpsMode) win.ErrorTableValid = 0;
}

}  // namespace

void WriteSingleSpectrum(Lines& out, int w, const std::string& source) {
  const WindowRecord& win = Win[w];
  const SpectrumHeaderRecord& h = win.SpectrumHeader;
  const double f = CountsPerSecondDivisor(h);
  const int N = std::max<int>(h.PointCount, 0);
  // Errors are kept with the fit they belong to.
  const bool errors = win.ErrorTableValid == 1 && win.HasFit != 0;

  WriteLabels(out, w, true);
  out.Int(win.SourceSpectrumIndex);
  out.Num(win.EnergyShift + G.GlobalEnergyOffset);
  out.Int(win.BackgroundState + 10 * (errors ? 1 : 0));
  out.Int(win.SatelliteState);
  out.Int(win.RegionPartial);
  out.Int(win.DerivativeCount);
  out.Int(win.SpectrumNegated);
  out.Int(win.SmoothCount);
  out.Int(win.ScaleMode);
  out.Int(win.ArithmeticDone);
  out.Int(win.PeakModel);
  out.Int(win.RelativeMode);
  out.Int(win.HasFit);
  out.Int(win.ParamSetLoaded);
  out.Int(win.PeakCount);
  out.Text(win.PeakType);
  out.Int(std::clamp<int>(win.AnnotationCount, 0, kMaxLabels));
  out.Num(win.IntegratedArea[1]);
  out.Int(win.RegionStart);
  out.Int(win.RegionEnd);
  out.Text(source);
  out.Text(win.SourceBlockList);
  out.Int(win.ImportFormat);
  out.Text(h.Name);
  out.Text(h.ShortName);
  out.Int(h.PointCount);
  out.Num(h.StartEnergy);
  out.Num(h.EndEnergy);
  out.Num(h.EnergyStep);
  out.Num(h.PassEnergy);
  out.Num(h.ExcitationEnergy);
  out.Num(h.ScanCount);
  out.Num(h.DwellTime);
  out.Text(h.Technique);
  out.Text(h.Comment);
  out.Text(h.Date);
  out.Text(h.SourceInfo);
  const double toCounts = G.CpsMode == 1 ? f : 1.0;
  for (int c = 1; c <= 2; ++c)
    for (int i = 1; i <= N; ++i) out.Num(Cell(SlotData[w], i, c) * toCounts);

  if (win.HasFit != 0) WriteFitRows(out, w);
  if (win.BackgroundState == BackgroundFitted) WriteBackgroundTermRows(out, w);
  if (errors) WriteErrorRows(out, w);
  WriteVersionRows(out, w);
}

int SingleSpectrumVersion(int w) {
  const WindowRecord& win = Win[w];
  if (KeepsRecipeSetup(w)) return kRecipeSetupVersion;
  if (FitMadeInAnotherState(w)) return kFitStateVersion;
  if (G.GlobalEnergyOffset != 0 || ShowsTransmissionFit(w)) return kWindowStateVersion;
  if (win.HasFit != 0) return kTrialsVersion;
  return win.BackgroundRecipe.Kind != 0 ? kRecipeVersion : kVersion;
}

SingleRecord ReadSingleSpectrum(Rows& in, bool titles, bool recipe, bool trials, bool windowState,
                                bool fitState, bool recipeSetup) {
  SingleRecord r;
  r.labels = ReadLabels(in, titles);
  r.sourceIndex = static_cast<int>(in.Int(0, kMaxHeaderIndex));
  r.energyTotal = in.Num();
  // The background state, 10 higher when the window's errors were kept.
  const long long state = in.Int(0, 10 + BackgroundLoaded);
  if (state > BackgroundLoaded && state < 10) throw Damaged{};
  r.errorsValid = state >= 10;
  r.backgroundState = static_cast<int>(state % 10);
  r.satellite = static_cast<int>(in.Int(0, 255));
  r.regionPartial = static_cast<int>(in.Int(0, 255));
  r.derivatives = static_cast<int>(in.Int(0, 255));
  r.negated = static_cast<int>(in.Int(0, 255));
  r.smooth = static_cast<int>(in.Int(0, 255));
  r.scale = static_cast<int>(in.Int(0, 255));
  r.arithmetic = static_cast<int>(in.Int(0, 255));
  r.peakModel = static_cast<int>(in.Int());
  r.relative = static_cast<int>(in.Int());
  r.hasFit = static_cast<int>(in.Int(0, 255));
  r.paramSetLoaded = static_cast<int>(in.Int(0, 255));
  r.peakCount = static_cast<int>(in.Int());
  r.peakType = in.Text();
  r.annotationCount = static_cast<int>(in.Int(0, kMaxLabels));
  r.integratedArea = in.Num();
  SpectrumHeaderRecord& h = r.header;
  r.regionStart = static_cast<int>(in.Int());
  r.regionEnd = static_cast<int>(in.Int());
  r.sourcePath = in.Text();
  // A source that would be looked for outside the copy folder.
  if (!r.sourcePath.empty() && StoredCopyNameOf(r.sourcePath).empty()) throw Damaged{};
  r.blockList = in.Text();
  r.importFormat = static_cast<int>(in.Int(0, HighestImportFormatValue()));
  h.Name = in.Text();
  h.ShortName = in.Text();
  const int N = static_cast<int>(in.Int(1, kMaxPoints));
  h.PointCount = static_cast<Int16>(N);
  if (r.regionStart < 1 || r.regionEnd > N || r.regionStart > r.regionEnd) throw Damaged{};
  h.StartEnergy = in.Num();
  h.EndEnergy = in.Num();
  h.EnergyStep = in.Num();
  h.PassEnergy = in.Num();
  h.ExcitationEnergy = in.Num();
  h.ScanCount = in.Num();
  h.DwellTime = in.Num();
  h.Technique = in.Text();
  h.Comment = in.Text();
  h.Date = in.Text();
  h.SourceInfo = in.Text();
  // A header that makes a number of the window infinite (a dwell time of
  // 1E+308 times two scans) loses the spectrum at the next save.
  if (!UsableSpectrumHeader(h) || !UsableSpectrumNumber(r.energyTotal)) throw Damaged{};
  // The columns are converted only when the window is made (a large project
  // would otherwise be held twice): here their place in the file is kept,
  // and their numbers checked.
  r.columnsAt = in.Offset();
  CheckColumnRows(in, N, CountsPerSecondDivisor(h));

  if (r.hasFit != 0) ReadFitRows(in, r);
  if (r.backgroundState == BackgroundFitted) ReadBackgroundTermRows(in, r);
  if (r.errorsValid) ReadErrorRows(in, r);
  if (recipe) ReadRecipeRows(in, r, N);
  if (trials) ReadTrialRow(in, r);
  if (windowState) ReadWindowStateRows(in, r, N);
  if (fitState) ReadFitStateRows(in, r, recipeSetup);
  if (recipeSetup) ReadRecipeSetupRows(in, r);
  return r;
}

bool RecreateSingleSpectrum(int w, const SingleRecord& r, const std::string& copyFolder,
                            plat::LineReader& file) {
  StoreWindowState(w, r, copyFolder);
  ReadColumns(w, r, file);
  StoreFit(w, r);
  StoreRecipeSetup(w, r.setup);
  if (r.transmission) StoreTransmissionFunction(w, r);
  WindowRecord& win = Win[w];
  if (ProjectLoadHooks().openRestoredSpectrum) ProjectLoadHooks().openRestoredSpectrum(w);

  // The evaluation's and the error table's set-up move some numbers of the
  // peak table (an unused partner width of 0 becomes the smallest width a
  // fit takes) and give back the others through their own conversions; the
  // table keeps what the file holds, so that a save writes it again.
  const auto values = win.ParameterValue;
  const auto lower = win.ParameterLower;
  const auto upper = win.ParameterUpper;
  // The evaluation weighs by the measured counts of the source: without the
  // source the stored peaks are kept but not drawn, and the load says once
  // which file is missing.
  const bool sourceThere = plat::FileExists(win.SourcePath);
  if (win.HasFit != 0 && sourceThere)
    EvaluateStoredFit(w, r);
  else if (win.HasFit != 0)
    SlotComponents[w].Clear();
  // A fit not evaluated keeps the trial count the file holds, which the next
  // save writes again.
  if (win.HasFit != 0 && !sourceThere && r.hasTrials) win.FitTrialCount = r.trials;
  // The state the fit was made in, also for a fit not evaluated.
  if (win.HasFit != 0 && !r.transmission)
    win.FitBackgroundState = static_cast<Byte>(r.hasFitState ? r.fitBackgroundState : r.backgroundState);
  G.CurrentWindow = static_cast<Byte>(w);

  if (r.errorsValid) StoreErrors(w, r);
  win.ParameterValue = values;
  win.ParameterLower = lower;
  win.ParameterUpper = upper;
  // Drawn, and its source read, once the whole project is loaded.
  return sourceThere;
}

}  // namespace sorvan::project_records
