// The rows of the last quantification (see quantification_rows.h).
#include "core/quantification_rows.h"

#include <algorithm>
#include <cmath>

#include "core/model.h"

namespace sorvan {

int QuantRowCount() { return std::clamp<int>(G.QuantWindowCount, 0, kMaxWindows); }

int QuantWindow(int i) {
  const double w = G.QuantWindows[i];
  return std::isfinite(w) && IsSpectrumWindow(static_cast<long long>(w)) ? static_cast<int>(w) : 0;
}

int QuantPeakCount(int i) {
  const int w = QuantWindow(i);
  // A window closed since it was chosen holds no spectrum: it takes no part.
  return w == 0 || !Win[w].WindowOpen ? 0 : std::clamp<int>(Win[w].PeakCount, 0, kMaxPeaks);
}

bool QuantRowHasFactor(int i, int p) {
  const double f = G.QuantFactor[i][p];
  return f != 0 && std::isfinite(f);
}

bool QuantPercentShown(int i, int p) { return G.QuantNormalisedSum != 0 && QuantRowHasFactor(i, p); }

bool QuantWindowPercentSum(int i, double& sum) {
  sum = 0;
  bool share = false;
  for (int p = 1; p <= QuantPeakCount(i); ++p) {
    if (!QuantPercentShown(i, p)) continue;
    share = true;
    sum = std::floor((sum + G.QuantPercent[i][p]) * 100 + 0.5) / 100;
  }
  return share;
}

void FormQuantificationPercentages() {
  const int rows = QuantRowCount();
  double sum = 0;
  for (int i = 1; i <= rows; ++i)
    for (int p = 1; p <= QuantPeakCount(i); ++p)
      if (QuantRowHasFactor(i, p)) sum += G.QuantNormalisedArea[i][p];
  G.QuantNormalisedSum = std::isfinite(sum) ? sum : 0;
  for (int i = 1; i <= rows; ++i) {
    for (int p = 1; p <= QuantPeakCount(i); ++p) {
      // Percentages that cannot be formed are cleared rather than left
      // standing from an earlier computation.
      G.QuantPercent[i][p] =
          QuantPercentShown(i, p)
              ? std::floor(100 * G.QuantNormalisedArea[i][p] / G.QuantNormalisedSum * 100 + 0.5) / 100
              : 0;
    }
  }
}

void LeaveQuantification(int w) {
  bool left = false;
  for (int i = 1; i <= QuantRowCount(); ++i) {
    if (QuantWindow(i) != w || w == 0) continue;
    G.QuantWindows[i] = 0;
    left = true;
  }
  if (left) FormQuantificationPercentages();
}

}  // namespace sorvan
