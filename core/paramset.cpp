// Parameter-set files: reading, conversion into a window's conventions and
// the loader of the peak model's default set.
#include "core/paramset.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

#include "core/line_shapes.h"
#include "core/messages.h"
#include "core/model.h"
#include "core/peak_type.h"
#include "core/reference_files.h"
#include "platform/files.h"
#include "platform/text.h"

namespace sorvan {

namespace {

// Turns a read state into the table's int16 state by taking the absolute value, rounding it with
// plat::RoundHalfEven and capping it at the int16 maximum, so -2.6 becomes 3 and 1e9 becomes
// 32767.
std::int16_t StateField(double state) {
  long long s = plat::RoundHalfEven(std::fabs(state));
  if (s > std::numeric_limits<std::int16_t>::max()) s = std::numeric_limits<std::int16_t>::max();
  return static_cast<std::int16_t>(s);
}

}  // namespace

ParameterSetRead ParseParameterSet(const std::string& path, bool wantBackground,
                                   ParameterSetData& data) {
  std::vector<std::string> fields;
  try {
    // Only plat::FileError becomes Missing; any other exception leaves this function.
    fields = ReadAllFields(path);
  } catch (const plat::FileError&) {
    return ParameterSetRead::Missing;
  }
  // This check comes before `data` is reset at the next line, so a file without a header leaves
  // `data` as the caller passed it.
  if (fields.size() < 2) return ParameterSetRead::Short;
  data = ParameterSetData{};
  data.typeName = fields[0];
  data.version = plat::TextToNumber(fields[1]);
  // The peak count is x modulo 100: x = 412 gives 412 - 400 = 12 peaks, while `version` keeps the
  // whole 412.
  const double count = data.version - 100.0 * std::floor(data.version / 100.0);
  const long long peaks = plat::RoundHalfEven(count);
  if (peaks > kMaxPeaks) return ParameterSetRead::TooManyPeaks;
  data.peakCount = static_cast<int>(peaks);

  std::size_t next = 2;
  // Each peak takes 40 fields, 10 parameters times lower, upper, value and state. The whole block
  // is checked before the loop, so no index runs past the end.
  const std::size_t peakFields = static_cast<std::size_t>(40 * data.peakCount);
  if (fields.size() < next + peakFields) return ParameterSetRead::Short;
  for (int p = 1; p <= data.peakCount; ++p) {
    for (int j = 1; j <= 10; ++j) {
      data.lower[p][j] = plat::TextToNumber(fields[next++]);
      data.upper[p][j] = plat::TextToNumber(fields[next++]);
      data.value[p][j] = plat::TextToNumber(fields[next++]);
      data.state[p][j] = plat::TextToNumber(fields[next++]);
    }
  }
  // With x = 412 the background is read; with x = 312, or when `wantBackground` is false, the
  // background fields are ignored.
  if (wantBackground && data.version > 400) {
    if (fields.size() < next + 12) return ParameterSetRead::Short;
    for (int i = 1; i <= 6; ++i) {
      data.background[i] = plat::TextToNumber(fields[next++]);
      data.backgroundFixed[i] = plat::TextToNumber(fields[next++]) != 0;
    }
    data.hasBackground = true;
  }
  return ParameterSetRead::Ok;
}

void ConvertParameterSet(ParameterSetData& data, int w, ParameterSetRules rules) {
  const auto& header = Win[w].SpectrumHeader;
  // Multiplying by scans times dwell time turns a per-second entry into counts.
  const double t = header.ScanCount * header.DwellTime;
  const double hv = header.ExcitationEnergy;
  const bool counts = G.CpsMode == 0;
  const bool kinetic = G.EnergyAxisMode == 1;
  auto& L = data.lower;
  auto& U = data.upper;
  auto& V = data.value;
  const int n = data.peakCount;

  // Units and energy scale.
  for (int p = 1; p <= n; ++p) {
    for (int j = 1; j <= 10; ++j) {
      if ((j == 1 || j == 2) && counts) {
        L[p][j] *= t;
        U[p][j] *= t;
        V[p][j] *= t;
      } else if ((j == 5 || j == 6) && kinetic) {
        // A position limit of 0 is one left empty: it stays empty, so that
        // the completion gives it the region's end.
        V[p][j] = hv - V[p][j];
        // On the kinetic scale hv - E reverses the order, so the new lower limit comes from the
        // old upper one. The temporary is needed because U is overwritten before L. With hv
        // 1486.6, limits 280..290 become 1196.6..1206.6.
        const double lower = U[p][j] == 0 ? 0 : hv - U[p][j];
        U[p][j] = L[p][j] == 0 ? 0 : hv - L[p][j];
        L[p][j] = lower;
      }
    }
  }
  // Background coefficients 1..4 carry the intensity unit.
  if (data.hasBackground && counts)
    for (int i = 1; i <= 4; ++i) data.background[i] *= t;

  // Nothing more is done unless the window is in relative mode and the set has at least one peak.
  if (Win[w].RelativeMode != PeaksRelative || n < 1) return;

  // Peak 1: partner values relative to their main value; limits as read.
  for (int j : {2, 4, 8, 10}) V[1][j] = V[1][j - 1] != 0 ? V[1][j] / V[1][j - 1] : 0;
  // Peak 1's partner position becomes an offset from its own position, or 0 when that position is
  // 0.
  V[1][6] = V[1][5] != 0 ? V[1][6] - V[1][5] : 0;

  const bool userChosen = rules == ParameterSetRules::UserChosen;
  for (int p = 2; p <= n; ++p) {
    // The position is saved here because the j = 5 pass below shifts V[p][5] before j = 6 needs
    // its absolute value.
    const double ownPosition = V[p][5];
    for (int j = 1; j <= 10; ++j) {
      // A main entry becomes a ratio to peak 1's entry: a peak-1 height of 2000 and a peak-2
      // height of 500 give 0.25.
      if (j == 1 || j == 3 || j == 7 || j == 9) {
        const double r = V[1][j];
        if (r != 0) {
          L[p][j] /= r;
          U[p][j] /= r;
          V[p][j] /= r;
        } else {
          L[p][j] = 0;
          // When the reference is 0, user-chosen sets get an upper limit of 0 and default sets an
          // upper limit of 1.
          U[p][j] = userChosen ? 0 : 1;
          V[p][j] = 0;
        }
        // A negative reference turns the limits round.
        if (U[p][j] < L[p][j]) std::swap(L[p][j], U[p][j]);
      } else if (j == 2 || j == 4 || j == 8 || j == 10) {
        // V[p][j-1] was converted in the previous step of this loop, so q is already a ratio. For
        // example, q = 0.25 against 2000 gives an absolute value of 500.
        const double q = V[p][j - 1];  // the main entry as just converted
        if (q != 0) {
          // A partner value of 250 becomes 0.5 under both rules, but user-chosen limits are
          // divided by q alone.
          if (userChosen) {
            L[p][j] /= q;
            U[p][j] /= q;
            V[p][j] = V[p][j] / q / V[1][j - 1];
          } else {
            // Divided by the peak's own absolute main value.
            const double absolute = q * V[1][j - 1];
            L[p][j] /= absolute;
            U[p][j] /= absolute;
            V[p][j] /= absolute;
          }
        } else {
          L[p][j] = 0;
          U[p][j] = userChosen ? 0 : 1;
          V[p][j] = userChosen ? 0 : 1;
        }
      }
    }
    // Positions: offset from peak 1, partner offset from the peak's own
    // position. A pair of limits left empty stays empty.
    for (int j : {5, 6}) {
      // With peak 1 at 285 and peak p at 288 with its partner at 289.2, the stored entries are 3
      // and 1.2.
      const double origin = j == 5 ? V[1][5] : ownPosition;
      if (L[p][j] != 0 || U[p][j] != 0) {
        L[p][j] -= origin;
        U[p][j] -= origin;
      }
      V[p][j] -= origin;
    }
  }
}

// Only rows 1..peakCount are overwritten; later rows keep their old values, and `PeakCount` is
// left to the caller.
void StoreParameterSet(const ParameterSetData& data, int w) {
  auto& win = Win[w];
  win.PeakType = PeakTypeNameOfStored(data.typeName);
  for (int p = 1; p <= data.peakCount; ++p) {
    for (int j = 1; j <= 10; ++j) {
      win.ParameterLower[p][j] = data.lower[p][j];
      win.ParameterUpper[p][j] = data.upper[p][j];
      win.ParameterValue[p][j] = data.value[p][j];
      win.ParameterState[p][j] = StateField(data.state[p][j]);
    }
  }
}

void ReadParameterSet(int w, const std::string& path) {
  // The parse depends on `ParameterSet1Path` being non-empty, not on `path`.
  if (!G.ParameterSet1Path.empty()) {
    ParameterSetData data;
    const bool wantBackground = Win[w].BackgroundState == BackgroundNone;
    switch (ParseParameterSet(path, wantBackground, data)) {
      case ParameterSetRead::Missing:
        ShowMessageNoted(MessageFileMissing, G.CurrentWindow);
        break;
      case ParameterSetRead::TooManyPeaks:
      case ParameterSetRead::Short:
        ShowMessageNoted(MessageUnexpectedData, G.CurrentWindow);
        break;
      case ParameterSetRead::Ok:
        G.ParameterSetVersion = data.version;
        ConvertParameterSet(data, w, ParameterSetRules::Default);
        StoreParameterSet(data, w);
        if (data.hasBackground) {
          for (int i = 1; i <= 6; ++i) {
            Win[w].BackgroundTermValue[i] = data.background[i];
            Win[w].BackgroundTermFixed[i] = data.backgroundFixed[i];
          }
        }
        break;
    }
  }
  // Every outcome, including a failed read, sets the peak count to 1.
  Win[w].PeakCount = 1;
}

const std::string& DefaultParameterSetPath(int peakModel) {
  // LineShapeOf gives a row whose `defaultParameterSet` is a pointer to a member of G, and that
  // member of G is returned.
  return G.*LineShapeOf(peakModel).defaultParameterSet;
}

void ReadDefaultParameterSet(int w) { ReadParameterSet(w, DefaultParameterSetPath(Win[w].PeakModel)); }

}  // namespace sorvan
