// Fit arrays, limit completion and the conversions between a window's peak
// table and the fit vector.
#include "fit/fit_vector.h"

#include <algorithm>
#include <cmath>

#include "core/channel_energy.h"
#include "core/line_shapes.h"
#include "core/model.h"
#include "core/peak_type.h"
#include "core/store.h"
#include "fit/lm_fit.h"
#include "fit/peak_models.h"

namespace sorvan {

namespace {

bool Binding() { return G.EnergyAxisMode == 0; }

// The rules of w's line shape.
const LineShapeRules& RulesOf(int w) { return LineShapeOfWindow(w).rules; }

// Energy of channel i (from 1) on the current axis as the limit tables take it.
double AxisEnergyOfChannel(int w, int i) {
  const SpectrumHeaderRecord& h = Win[w].SpectrumHeader;
  return LimitEnergyOfKinetic(Win[w], h.StartEnergy + (i - 1) * h.EnergyStep);
}

// What the window's region gives the limit cells that were left empty.
struct RegionDefaults {
  double lowest = 0, highest = 0;  // energies of the region's ends on the current axis
  double span = 0;                 // highest - lowest, at least one energy step
  double height = 0;               // the default upper limit of a height
  // True when `energy` lies between the region's ends.
  bool Holds(double energy) const { return energy >= lowest && energy <= highest; }
};

RegionDefaults DefaultsOfRegion(int w) {
  const WindowRecord& win = Win[w];
  const SpectrumHeaderRecord& h = win.SpectrumHeader;
  RegionDefaults d;
  const int points = std::max<int>(1, h.PointCount);
  const int first = std::clamp<int>(win.RegionStart, 1, points);
  const int last = std::clamp<int>(win.RegionEnd, first, points);
  const double a = AxisEnergyOfChannel(w, first);
  const double b = AxisEnergyOfChannel(w, last);
  d.lowest = std::min(a, b);
  d.highest = std::max(a, b);
  d.span = std::max(d.highest - d.lowest, std::fabs(h.EnergyStep));
  // Ten times the largest value of the region; a region with no positive
  // value (a negated or difference spectrum) still gives a positive limit.
  double largest = 0.0, magnitude = 0.0;
  const ColumnMatrix<double>& data = SlotData[w];
  for (int i = first; i <= last; ++i) {
    if (i > data.RowUpper() || data.ColUpper() < 1) break;
    largest = std::max(largest, data(i, 1));
    magnitude = std::max(magnitude, std::fabs(data(i, 1)));
  }
  const double top = largest > 0.0 ? largest : magnitude > 0.0 ? magnitude : 1.0;
  d.height = 10.0 * top;
  return d;
}

// The fit limits of channel entry k from the energy limits L and U: on the
// binding axis the upper energy is the lower channel.
void ChannelLimits(int w, int k, double L, double U) {
  auto& lo = G.FitLowerLimits;
  auto& up = G.FitUpperLimits;
  if (Binding()) {
    lo[k] = ChannelOfEnergy(w, U);
    up[k] = ChannelOfEnergy(w, L);
  } else {
    lo[k] = ChannelOfEnergy(w, L);
    up[k] = ChannelOfEnergy(w, U);
  }
}

void SizeCommonArrays(int w, int extraEntries) {
  WindowRecord& win = Win[w];
  const int n = win.PeakCount;
  const int N = 10 * n;
  G.FitTypeName = win.PeakType;
  G.FitPeakCount = win.PeakCount;
  G.ComponentCount = n;
  G.FitVector.Clear();
  G.ParameterScale.Clear();
  G.FitLowerLimits.Clear();
  G.FitUpperLimits.Clear();
  G.FitDerivatives.Clear();
  G.FitGradient.Clear();
  G.FitStep.Clear();
  G.NormalMatrix.Clear();
  G.NormalMatrixSaved.Clear();
  G.NormalMatrixCopy.Clear();
  G.PeakCurves.Clear();
  G.Jacobian.Clear();
  G.PeakAreaSums.Resize(n);
  G.PartnerAreaSums.Resize(n);
  if (extraEntries) G.PeakCurves.Resize(n, win.SpectrumHeader.PointCount);
  DimSlotComponents(w);
  G.ComponentCount = N;
  const int top = N + 6 + extraEntries;
  G.ParameterScale.Resize(top);
  G.FitVector.Resize(top);
  G.FitDerivatives.Resize(top);
  G.FitGradient.Resize(top);
  G.FitStep.Resize(top);
  G.FitLowerLimits.Resize(N);
  G.FitUpperLimits.Resize(N);
  if (extraEntries) G.Jacobian.Resize(N + 6, win.SpectrumHeader.PointCount);
  G.PackedSize = double(top) * (top + 1) / 2;
  const long long packed = static_cast<long long>(G.PackedSize);
  G.NormalMatrix.Resize(packed);
  G.NormalMatrixSaved.Resize(packed);
  G.NormalMatrixCopy.Resize(packed);
}

// Scales, background terms, start statistics and linked entries, shared by
// both loads.
void LoadScalesAndBackground(int w) {
  const WindowRecord& win = Win[w];
  const int N = 10 * win.PeakCount;
  for (int p = 1; p <= win.PeakCount; ++p) {
    for (int j = 1; j <= 10; ++j) G.ParameterScale[10 * (p - 1) + j] = win.ParameterState[p][j] - 1;
  }
  for (int i = 1; i <= 6; ++i) {
    G.FitVector[N + i] = win.BackgroundTermValue[i];
    G.ParameterScale[N + i] = win.BackgroundTermFixed[i] ? 0.0 : 1.0;
  }
  G.ResidualCorrelation = win.FitSerialCorrelation;
  G.AcceptedReducedChi2 = win.FitReducedChi2 * ((win.RegionEnd - win.RegionStart + 1) - N);
  // A linked entry is a copy of its source, as the fit keeps it: loaded as
  // the source's value rather than from its own cell, which a fit stored as
  // a product with its peak's entries (and which an earlier fit may have
  // left beyond the peak's own limits, where the completion cut it).
  for (int k = 11; k <= N; ++k) {
    if (const int source = LinkedPeakSource(G.ParameterScale.begin(), win.PeakCount, k))
      G.FitVector[k] = G.FitVector[source];
  }
}

void StoreAreasAndStatistics(int w) {
  WindowRecord& win = Win[w];
  const double s = win.SpectrumHeader.EnergyStep;
  const int N = 10 * win.PeakCount;
  for (int p = 1; p <= win.PeakCount; ++p) {
    win.PeakArea[p] = (p <= G.PeakAreaSums.Upper() ? G.PeakAreaSums[p] : 0.0) * s;
    win.PartnerArea[p] = (p <= G.PartnerAreaSums.Upper() ? G.PartnerAreaSums[p] : 0.0) * s;
  }
  for (int i = 1; i <= 6; ++i) win.BackgroundTermValue[i] = G.FitVector[N + i];
  win.FitSerialCorrelation = G.ResidualCorrelation;
  win.FitReducedChi2 = G.ReducedChiSquare;
  win.FitChi2 = G.ChiSquare;
}

// Limit rules that both completions share for one peak p with absolute
// entries; `relative` drops the rules that do not apply to peak 1 of a
// relative table. Empty cells (a peak added to the fit, a set that leaves
// them open) get limits the region can hold: the region's ends for the
// position, the region's span for a width, ten times the region's largest
// value for the height.
void CompleteOnePeak(int w, int p, bool relative, const RegionDefaults& region) {
  WindowRecord& win = Win[w];
  auto& L = win.ParameterLower[p];
  auto& U = win.ParameterUpper[p];
  auto& V = win.ParameterValue[p];
  const SpectrumHeaderRecord& h = win.SpectrumHeader;
  if (U[1] <= 0) U[1] = region.height;
  for (int j : {5, 6}) {
    // Both limits 0 is a pair never filled in. A single 0 is empty only
    // where 0 eV is not an energy of the region (it is on a valence band).
    if (L[j] == 0 && U[j] == 0) {
      L[j] = region.lowest;
      U[j] = region.highest;
    }
    if (L[j] == 0 && !region.Holds(0)) L[j] = region.lowest;
    if (U[j] == 0 && !region.Holds(0)) U[j] = region.highest;
  }
  for (int j : {7, 8}) {
    if (U[j] <= 0) U[j] = region.span;
  }
  const double first = LimitEnergyOfKinetic(Win[w], h.StartEnergy);
  const double last = LimitEnergyOfKinetic(Win[w], h.EndEnergy);
  // On the binding axis the first point has the highest energy.
  const double lowest = Binding() ? last : first;
  const double highest = Binding() ? first : last;
  RulesOf(w).completeLimits({L, U, V}, relative, region.span);
  for (int j : {5, 6}) {
    if (L[j] <= lowest) L[j] = lowest;
    if (U[j] >= highest) U[j] = highest;
  }
}

void CompleteCommonPasses(int w) {
  WindowRecord& win = Win[w];
  for (int p = 1; p <= win.PeakCount; ++p) {
    auto& L = win.ParameterLower[p];
    auto& U = win.ParameterUpper[p];
    auto& V = win.ParameterValue[p];
    for (int j = 1; j <= 10; ++j) {
      if (U[j] <= L[j]) U[j] = L[j];
    }
    if (V[7] <= 0) V[7] = 0.0001;
    if (V[8] <= 0) V[8] = 0.0001;
    for (int j : {1, 3, 5, 7, 9}) {
      if (V[j] > U[j]) V[j] = U[j];
      if (V[j] < L[j]) V[j] = L[j];
    }
  }
}

}  // namespace

double FitRatio(double value, double divisor) { return divisor != 0.0 ? value / divisor : 0.0; }

double LimitPartnerShareError(double share, double error) {
  double t = error;
  if (share < t && share >= 0.5) t = share;
  if (1 - share < t && share < 0.5) t = std::fabs(1 - share);
  return t;
}

bool IsDoubletWindow(int w) { return PeakTypeOf(Win[w].PeakType) == PeakTypeDoublet; }

void AllocFitArraysGaussLorentz(int w) { SizeCommonArrays(w, 0); }

void AllocFitArraysDoniachSunjic(int w) { SizeCommonArrays(w, 1); }

void CompleteLimitTables(int w) {
  const RegionDefaults region = DefaultsOfRegion(w);
  for (int p = 1; p <= Win[w].PeakCount; ++p) CompleteOnePeak(w, p, false, region);
  CompleteCommonPasses(w);
}

void CompleteLimitTablesRelative(int w) {
  WindowRecord& win = Win[w];
  const RegionDefaults region = DefaultsOfRegion(w);
  if (win.PeakCount >= 1) CompleteOnePeak(w, 1, true, region);
  const double span = std::fabs(win.SpectrumHeader.EndEnergy - win.SpectrumHeader.StartEnergy);
  // Peak 1's start values inside its limits: the empty cells of the other
  // peaks are given relative to them.
  const auto& L1 = win.ParameterLower[1];
  const auto& U1 = win.ParameterUpper[1];
  const auto& V1 = win.ParameterValue[1];
  auto startOfFirst = [&](int j) { return std::clamp(V1[j], L1[j], std::max(L1[j], U1[j])); };
  for (int p = 2; p <= win.PeakCount; ++p) {
    auto& L = win.ParameterLower[p];
    auto& U = win.ParameterUpper[p];
    auto& V = win.ParameterValue[p];
    // Empty ratio and offset cells: room for the peak anywhere in the
    // region, up to ten times the region's largest value and as wide as
    // the region.
    if (U[1] <= 0) {
      const double height = startOfFirst(1);
      U[1] = height > 0 ? region.height / height : 10.0;
    }
    if (L[5] == 0 && U[5] == 0) {
      L[5] = region.lowest - startOfFirst(5);
      U[5] = region.highest - startOfFirst(5);
    }
    if (U[7] <= 0) {
      const double width = startOfFirst(7);
      U[7] = region.span / (width > 0 ? width : 0.0001);
    }
    for (int j : {5, 6}) {
      if (L[j] <= -span) L[j] = -span;
      if (U[j] >= span) U[j] = span;
    }
    // The shape's own: the ratio limit of its shape column, the bound of its
    // partner against peak 1.
    RulesOf(w).completeRelativeLimits({L, U, V}, win.ParameterValue[1], startOfFirst(3), region.span);
  }
  CompleteCommonPasses(w);
}

bool LoadFitParameters(int w) {
  WindowRecord& win = Win[w];
  const double s = win.SpectrumHeader.EnergyStep;
  if (s == 0.0) return false;
  CompleteLimitTables(w);
  const bool doublet = IsDoubletWindow(w);
  const LineShapeRules& rules = RulesOf(w);
  const double shapeUnit = rules.shapeUnit(s);
  auto& x = G.FitVector;
  auto& lo = G.FitLowerLimits;
  auto& up = G.FitUpperLimits;
  for (int p = 1; p <= win.PeakCount; ++p) {
    const int D = 10 * (p - 1) + 1;
    const auto& V = win.ParameterValue[p];
    const auto& L = win.ParameterLower[p];
    const auto& U = win.ParameterUpper[p];
    x[D] = V[1];
    lo[D] = L[1];
    up[D] = U[1];
    if (doublet) {
      x[D + 1] = FitRatio(V[2], x[D]);
      lo[D + 1] = L[2];
      up[D + 1] = U[2];
    }
    x[D + 2] = V[3] * shapeUnit;
    lo[D + 2] = L[3] * shapeUnit;
    up[D + 2] = U[3] * shapeUnit;
    if (doublet) {
      x[D + 3] = rules.partnerRatioInBounds(FitRatio(V[4] * shapeUnit, x[D + 2]), x[D + 2]);
      lo[D + 3] = L[4] * shapeUnit;
      up[D + 3] = U[4] * shapeUnit;
    }
    x[D + 4] = ChannelOfEnergy(w, V[5]);
    ChannelLimits(w, D + 4, L[5], U[5]);
    if (doublet) {
      x[D + 5] = ChannelOfEnergy(w, V[6]) - x[D + 4];
      ChannelLimits(w, D + 5, L[6], U[6]);
    }
    x[D + 6] = V[7] / s / 2.0;
    lo[D + 6] = L[7] / s / 2.0;
    up[D + 6] = U[7] / s / 2.0;
    if (doublet) {
      x[D + 7] = FitRatio(V[8] / s / 2.0, x[D + 6]);
      lo[D + 7] = L[8] / s / 2.0;
      up[D + 7] = U[8] / s / 2.0;
    }
    x[D + 8] = V[9];
    lo[D + 8] = L[9];
    up[D + 8] = U[9];
    x[D + 9] = FitRatio(V[10], x[D + 8]);
    lo[D + 9] = L[10];
    up[D + 9] = U[10];
  }
  LoadScalesAndBackground(w);
  return true;
}

void StoreFitParameters(int w) {
  WindowRecord& win = Win[w];
  const double s = win.SpectrumHeader.EnergyStep;
  const LineShapeRules& rules = RulesOf(w);
  const auto& x = G.FitVector;
  for (int p = 1; p <= win.PeakCount; ++p) {
    const int D = 10 * (p - 1) + 1;
    auto& V = win.ParameterValue[p];
    V[1] = x[D];
    V[2] = x[D + 1] * x[D];
    V[3] = rules.shapeInTable(x[D + 2], s);
    V[4] = rules.shapeInTable(x[D + 3] * x[D + 2], s);
    V[5] = EnergyOfChannel(w, x[D + 4]);
    V[6] = EnergyOfChannel(w, x[D + 4] + x[D + 5]);
    V[7] = 2.0 * x[D + 6] * s;
    V[8] = 2.0 * x[D + 7] * x[D + 6] * s;
    V[9] = x[D + 8];
    V[10] = x[D + 8] * x[D + 9];
  }
  StoreAreasAndStatistics(w);
}

bool LoadFitParametersRelative(int w) {
  WindowRecord& win = Win[w];
  const double s = win.SpectrumHeader.EnergyStep;
  if (s == 0.0) return false;
  CompleteLimitTablesRelative(w);
  const bool doublet = IsDoubletWindow(w);
  const LineShapeRules& rules = RulesOf(w);
  auto& x = G.FitVector;
  auto& lo = G.FitLowerLimits;
  auto& up = G.FitUpperLimits;
  // Energy offsets become channel offsets; on the binding axis a positive
  // energy offset is a negative channel offset.
  const double sign = Binding() ? -1.0 : 1.0;
  auto offsets = [&](int k, double V, double L, double U) {
    x[k] = sign * V / s;
    lo[k] = Binding() ? -U / s : L / s;
    up[k] = Binding() ? -L / s : U / s;
  };
  for (int p = 1; p <= win.PeakCount; ++p) {
    const int D = 10 * (p - 1) + 1;
    const auto& V = win.ParameterValue[p];
    const auto& L = win.ParameterLower[p];
    const auto& U = win.ParameterUpper[p];
    auto same = [&](int k, int j) {
      x[k] = V[j];
      lo[k] = L[j];
      up[k] = U[j];
    };
    same(D, 1);
    if (doublet) same(D + 1, 2);
    // Peaks 2..n hold their shape as a ratio to peak 1's.
    const double shapeUnit = p == 1 ? rules.shapeUnit(s) : 1.0;
    x[D + 2] = V[3] * shapeUnit;
    lo[D + 2] = L[3] * shapeUnit;
    up[D + 2] = U[3] * shapeUnit;
    if (doublet) same(D + 3, 4);
    if (p == 1) {
      x[D + 4] = ChannelOfEnergy(w, V[5]);
      ChannelLimits(w, D + 4, L[5], U[5]);
    } else {
      offsets(D + 4, V[5], L[5], U[5]);
    }
    if (doublet) offsets(D + 5, V[6], L[6], U[6]);
    const double widthUnit = p == 1 ? 1.0 / s / 2.0 : 1.0;
    x[D + 6] = V[7] * widthUnit;
    lo[D + 6] = L[7] * widthUnit;
    up[D + 6] = U[7] * widthUnit;
    if (doublet) same(D + 7, 8);
    same(D + 8, 9);
    if (doublet) {
      same(D + 9, 10);
      if (x[D + 8] == 0.0) x[D + 9] = 0.0;
    }
  }
  LoadScalesAndBackground(w);
  return true;
}

void StoreFitParametersRelative(int w) {
  WindowRecord& win = Win[w];
  const double s = win.SpectrumHeader.EnergyStep;
  const LineShapeRules& rules = RulesOf(w);
  const double sign = Binding() ? -1.0 : 1.0;
  const auto& x = G.FitVector;
  for (int p = 1; p <= win.PeakCount; ++p) {
    const int D = 10 * (p - 1) + 1;
    auto& V = win.ParameterValue[p];
    for (int j : {1, 2, 4, 8, 9, 10}) V[j] = x[D + j - 1];
    V[3] = p == 1 ? rules.shapeInTable(x[D + 2], s) : x[D + 2];
    V[7] = p == 1 ? 2.0 * x[D + 6] * s : x[D + 6];
    V[5] = p == 1 ? EnergyOfChannel(w, x[D + 4]) : sign * x[D + 4] * s;
    V[6] = sign * x[D + 5] * s;
  }
  StoreAreasAndStatistics(w);
}

}  // namespace sorvan
