// The peak table of a project's fitted spectra (see project_peaks.h).
#include "import/project_peaks.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/count_rate.h"
#include "core/model.h"
#include "import/project_single.h"

namespace sorvan::project_records {

namespace {

// What the load of a window's peak table converted: the file's table, the
// table it became and what the conversion took. The settling below cannot
// reach every binding energy of the file from a kinetic one (hv minus a
// kinetic energy that a double holds), so the save writes the file's table
// again while the window holds the table the load made of it, in the same
// conversion.
// The conversion a load made between the file's absolute numbers and a
// window's display units: its photon energy, acquisition factor and the two
// display switches.
struct Conversion {
  double hv = 0, f = 0;
  int energyMode = 0, cpsMode = 0;
  bool operator==(const Conversion& o) const {
    return SameBits(hv, o.hv) && SameBits(f, o.f) && energyMode == o.energyMode && cpsMode == o.cpsMode;
  }
};

Conversion ConversionNow(int w) {
  const WindowRecord& win = Win[w];
  return {win.SpectrumHeader.ExcitationEnergy, CountsPerSecondDivisor(win.SpectrumHeader), G.EnergyAxisMode,
          G.CpsMode};
}

struct KeptPeaks {
  bool kept = false;
  Conversion by;
  int relative = 0, peaks = 0;
  PeakRows file, held;
};

std::array<KeptPeaks, kMaxWindows + 1>& Kept() {
  static std::array<KeptPeaks, kMaxWindows + 1> kept;
  return kept;
}

KeptPeaks ConversionOf(int w) {
  const WindowRecord& win = Win[w];
  KeptPeaks k;
  k.kept = true;
  k.by = ConversionNow(w);
  k.relative = win.RelativeMode;
  k.peaks = HeldPeakCount(w);
  for (int p = 1; p <= k.peaks; ++p)
    for (int j = 1; j <= kPeakParameters; ++j) {
      k.held.value[p][j] = win.ParameterValue[p][j];
      k.held.lower[p][j] = win.ParameterLower[p][j];
      k.held.upper[p][j] = win.ParameterUpper[p][j];
    }
  return k;
}

// The file's table kept for window w, when the window holds what the load
// made of it in the same conversion.
const PeakRows* KeptTable(int w) {
  const KeptPeaks& kept = Kept()[static_cast<std::size_t>(w)];
  if (!kept.kept) return nullptr;
  const KeptPeaks now = ConversionOf(w);
  if (!(now.by == kept.by) || now.relative != kept.relative || now.peaks != kept.peaks)
    return nullptr;
  for (int p = 1; p <= now.peaks; ++p)
    for (int j = 1; j <= kPeakParameters; ++j)
      if (!SameBits(now.held.value[p][j], kept.held.value[p][j]) ||
          !SameBits(now.held.lower[p][j], kept.held.lower[p][j]) ||
          !SameBits(now.held.upper[p][j], kept.held.upper[p][j]))
        return nullptr;
  return &kept.file;
}

// The table in the file's form converted from the window's.
PeakRows ConvertedForFile(int w);

}  // namespace

PeakRows PeakTableForFile(int w) {
  if (const PeakRows* kept = KeptTable(w)) return *kept;
  return ConvertedForFile(w);
}

namespace {

// The peak table of `t` (a window's or a set-up kept apart from it, whose
// fields bear the same names) in the file's form: absolute values, binding
// energies, heights per second.
template <class Setup>
PeakRows TableForFile(const Setup& win, int P, double f, double hv) {
  PeakRows t;
  for (int p = 1; p <= P; ++p)
    for (int j = 1; j <= kPeakParameters; ++j) {
      t.value[p][j] = win.ParameterValue[p][j];
      t.lower[p][j] = win.ParameterLower[p][j];
      t.upper[p][j] = win.ParameterUpper[p][j];
    }
  auto scale = [&](int p, int j, double r) {
    t.value[p][j] *= r;
    t.lower[p][j] *= r;
    t.upper[p][j] *= r;
  };
  auto shift = [&](int p, int j, double d) {
    t.value[p][j] += d;
    t.lower[p][j] += d;
    t.upper[p][j] += d;
  };
  const bool counts = G.CpsMode == 0;
  if (win.RelativeMode == PeaksRelative) {
    if (counts) scale(1, 1, 1 / f);
    // Peak 1's partner from its ratios and distance.
    for (int j : {2, 4, 8, 10}) scale(1, j, t.value[1][j - 1]);
    shift(1, 6, t.value[1][5]);
    const PeakRows table = t;  // peak 1 absolute, peaks 2..P still relative
    for (int p = 2; p <= P; ++p) {
      for (int j : {1, 3, 7, 9}) scale(p, j, t.value[1][j]);
      for (int j : {2, 4, 8, 10}) scale(p, j, table.value[p][j - 1] * t.value[1][j - 1]);
      shift(p, 5, t.value[1][5]);
      shift(p, 6, table.value[p][5] + t.value[1][5]);
    }
  } else if (counts) {
    for (int p = 1; p <= P; ++p)
      for (int j : {1, 2}) scale(p, j, 1 / f);
  }
  if (G.EnergyAxisMode == 1) {
    for (int p = 1; p <= P; ++p)
      for (int j : {5, 6}) {
        const double lower = t.lower[p][j], upper = t.upper[p][j];
        t.value[p][j] = hv - t.value[p][j];
        t.lower[p][j] = hv - upper;
        t.upper[p][j] = hv - lower;
      }
  }
  return t;
}

PeakRows ConvertedForFile(int w) {
  const WindowRecord& win = Win[w];
  return TableForFile(win, HeldPeakCount(w), CountsPerSecondDivisor(win.SpectrumHeader),
                      win.SpectrumHeader.ExcitationEnergy);
}

// The file's absolute table of P peaks into `win`'s table in the display
// units, in its peak mode (RelativeMode set before).
template <class Setup>
void TableFromFile(Setup& win, int P, const PeakRows& table, const int (&states)[kMaxPeaks + 1][kPeakParameters + 1],
                   double f, double hv) {
  auto& V = win.ParameterValue;
  auto& L = win.ParameterLower;
  auto& U = win.ParameterUpper;
  for (int p = 1; p <= P; ++p)
    for (int j = 1; j <= kPeakParameters; ++j) {
      double lower = table.lower[p][j], upper = table.upper[p][j], value = table.value[p][j];
      if ((j == 5 || j == 6) && G.EnergyAxisMode == 1) {
        value = hv - value;
        const double l = hv - upper;
        upper = hv - lower;
        lower = l;
      }
      if ((j == 1 || j == 2) && G.CpsMode == 0) {
        value *= f;
        lower *= f;
        upper *= f;
      }
      L[p][j] = lower;
      U[p][j] = upper;
      V[p][j] = value;
      win.ParameterState[p][j] = static_cast<Int16>(states[p][j]);
    }
  if (win.RelativeMode != PeaksRelative) return;

  auto divide = [&](int p, int j, double d) {
    L[p][j] /= d;
    U[p][j] /= d;
    V[p][j] /= d;
  };
  auto subtract = [&](int p, int j, double d) {
    L[p][j] -= d;
    U[p][j] -= d;
    V[p][j] -= d;
  };
  // Peak 1's partner as ratios to its main values and a distance.
  for (int j : {2, 4, 8, 10}) {
    if (V[1][j - 1] != 0)
      divide(1, j, V[1][j - 1]);
    else
      V[1][j] = 0;
  }
  if (V[1][5] != 0)
    subtract(1, 6, V[1][5]);
  else
    V[1][6] = 0;
  // Peaks 2..P as ratios to peak 1.
  for (int p = 2; p <= P; ++p)
    for (int j = 1; j <= kPeakParameters; ++j) {
      if (j == 1 || j == 3 || j == 7 || j == 9) {
        if (V[1][j] != 0) {
          divide(p, j, V[1][j]);
        } else {
          L[p][j] = 0;
          U[p][j] = 1;
          V[p][j] = 0;
        }
      } else if (j == 2 || j == 4 || j == 8 || j == 10) {
        if (V[p][j - 1] != 0) {
          divide(p, j, V[p][j - 1]);
          divide(p, j, V[1][j - 1]);
        } else {
          L[p][j] = 0;
          U[p][j] = 1;
          V[p][j] = 1;
        }
      }
    }
  for (int p = 2; p <= P; ++p) {
    subtract(p, 5, V[1][5]);
    subtract(p, 6, V[p][5] + V[1][5]);
  }
}

}  // namespace

// The file's absolute peak table into window w's table in the display
// units, in the window's peak mode.
void ConvertPeakTable(int w, const SingleRecord& r) {
  WindowRecord& win = Win[w];
  TableFromFile(win, r.fitPeaks, r.table, r.states, CountsPerSecondDivisor(win.SpectrumHeader),
                win.SpectrumHeader.ExcitationEnergy);
}

namespace {

// What the load of a window's kept set-up converted, as KeptPeaks for its
// own table: a save writes the file's rows again while the window holds
// the set-up the load made of them in the same conversion.
struct KeptSetup {
  bool kept = false;
  Conversion by;
  FitSetupRecord held;
  SetupRows file;
};

std::array<KeptSetup, kMaxWindows + 1>& KeptSetups() {
  static std::array<KeptSetup, kMaxWindows + 1> kept;
  return kept;
}

KeptSetup SetupConversionOf(int w) {
  const WindowRecord& win = Win[w];
  KeptSetup k;
  k.kept = true;
  k.by = ConversionNow(w);
  k.held = win.BackgroundRecipe.FitSetup;
  return k;
}

}  // namespace

SetupRows RecipeSetupForFile(int w) {
  const KeptSetup& kept = KeptSetups()[static_cast<std::size_t>(w)];
  const KeptSetup now = SetupConversionOf(w);
  if (kept.kept && now.by == kept.by && now.held == kept.held)
    return kept.file;
  const FitSetupRecord& s = now.held;
  SetupRows rows;
  rows.peakModel = s.PeakModel;
  rows.relative = s.RelativeMode;
  rows.peaks = std::clamp<int>(s.PeakCount, 0, kMaxPeaks);
  rows.peakType = s.PeakType;
  rows.table = TableForFile(s, rows.peaks, now.by.f, now.by.hv);
  for (int p = 1; p <= rows.peaks; ++p)
    for (int j = 1; j <= kPeakParameters; ++j) rows.states[p][j] = s.ParameterState[p][j];
  for (int i = 1; i <= kBackgroundTerms; ++i) {
    const double v = s.BackgroundTermValue[i];
    rows.terms[static_cast<std::size_t>(i)] = i <= 4 && G.CpsMode == 0 ? v / now.by.f : v;
    rows.termFixed[static_cast<std::size_t>(i)] = s.BackgroundTermFixed[i];
  }
  return rows;
}

void StoreRecipeSetup(int w, const SetupRows& rows) {
  KeptSetup& kept = KeptSetups()[static_cast<std::size_t>(w)];
  kept = KeptSetup{};
  FitSetupRecord& s = Win[w].BackgroundRecipe.FitSetup;
  s = FitSetupRecord{};
  if (rows.peaks == 0) return;
  const double f = CountsPerSecondDivisor(Win[w].SpectrumHeader);
  s.PeakModel = static_cast<Byte>(rows.peakModel);
  s.RelativeMode = static_cast<Byte>(rows.relative);
  s.PeakCount = static_cast<Int16>(rows.peaks);
  s.PeakType = rows.peakType;
  TableFromFile(s, rows.peaks, rows.table, rows.states, f, Win[w].SpectrumHeader.ExcitationEnergy);
  for (int i = 1; i <= kBackgroundTerms; ++i) {
    const double c = rows.terms[static_cast<std::size_t>(i)];
    s.BackgroundTermValue[i] = i <= 4 && G.CpsMode == 0 ? c * f : c;
    s.BackgroundTermFixed[i] = rows.termFixed[static_cast<std::size_t>(i)];
  }
  kept = SetupConversionOf(w);
  kept.file = rows;
}

// The conversions between the file's table (absolute, binding energies,
// heights per second) and the display's (ratios to peak 1, counts, kinetic
// energies) are not exact both ways: a value written again could differ from
// the one read in its last digit, and a project would change a little at
// every load and save. So each held number is moved by the few units in the
// last place that make the table written back hold the file's numbers,
// peak 1 first and each parameter after those it is relative to. A number
// that no neighbour writes back exactly keeps its plain conversion.
void SettlePeakTable(int w, const PeakRows& file) {
  WindowRecord& win = Win[w];
  const int P = HeldPeakCount(w);
  constexpr int kMostSteps = 4;
  // The table as it would be written now, made again only after a value moved
  // (a relative table writes other peaks from peak 1's values).
  PeakRows written = PeakTableForFile(w);
  for (int p = 1; p <= P; ++p)
    for (int j = 1; j <= kPeakParameters; ++j)
      for (int kind = 0; kind < 3; ++kind) {
        double& held = kind == 0   ? win.ParameterValue[p][j]
                       : kind == 1 ? win.ParameterLower[p][j]
                                   : win.ParameterUpper[p][j];
        // On the kinetic scale a lower limit of an energy is the file's upper one.
        int fileKind = kind;
        if (kind != 0 && G.EnergyAxisMode == 1 && (j == 5 || j == 6)) fileKind = 3 - kind;
        const auto& rows = fileKind == 0 ? file.value : fileKind == 1 ? file.lower : file.upper;
        const double target = rows[p][j];
        auto writtenAgain = [&] {
          const PeakRows t = PeakTableForFile(w);
          return (fileKind == 0 ? t.value : fileKind == 1 ? t.lower : t.upper)[p][j];
        };
        const auto& now = fileKind == 0 ? written.value : fileKind == 1 ? written.lower : written.upper;
        if (!std::isfinite(target) || !std::isfinite(held) || now[p][j] == target) continue;
        const double plain = held;
        bool found = false;
        double up = plain, down = plain;
        for (int step = 1; step <= kMostSteps && !found; ++step) {
          up = std::nextafter(up, HUGE_VAL);
          down = std::nextafter(down, -HUGE_VAL);
          for (double candidate : {up, down}) {
            held = candidate;
            if (writtenAgain() == target) {
              found = true;
              break;
            }
          }
        }
        if (found)
          written = PeakTableForFile(w);
        else
          held = plain;
      }
}

void StorePeakTable(int w, const SingleRecord& r) {
  KeptPeaks& kept = Kept()[static_cast<std::size_t>(w)];
  kept = KeptPeaks{};
  ConvertPeakTable(w, r);
  SettlePeakTable(w, r.table);
  kept = ConversionOf(w);
  kept.file = r.table;
}

}  // namespace sorvan::project_records
