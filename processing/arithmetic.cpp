// Arithmetic between two windows' spectra (see processing/arithmetic.h).
#include "processing/arithmetic.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/model.h"
#include "core/store.h"
#include "display/ranges.h"
#include "display/redraw.h"

namespace sorvan {

namespace {

// Column 1 of window w over its region, 0 at every other point.
std::vector<double> RegionSpectrum(int w) {
  // Index 0 stays unused. Points outside the window's region stay 0, and the region is clipped to
  // 1..n before it is read.
  const int n = WindowPointCount(w);
  std::vector<double> y(static_cast<std::size_t>(n) + 1, 0.0);
  const int first = std::max<int>(Win[w].RegionStart, 1);
  const int last = std::min<int>(Win[w].RegionEnd, n);
  for (int i = first; i <= last; ++i) y[i] = SlotData[w](i, 1);
  return y;
}

// Both windows must be distinct open spectrum windows with the same point count, and that count
// must be at least 1.
bool Combinable(int a, int b) {
  return IsSpectrumWindow(a) && IsSpectrumWindow(b) && a != b && Win[a].WindowOpen &&
         Win[b].WindowOpen && WindowPointCount(a) == WindowPointCount(b) &&
         WindowPointCount(a) >= 1;
}

}  // namespace

ArithmeticOperation CurrentArithmeticOperation() {
  const std::string& name = G.ArithmeticOperationName;
  if (name.empty()) return ArithmeticOperation::None;
  // The operation is matched against the message texts, so the name must equal one of these texts
  // exactly; an empty or unmatched name gives None.
  if (name == G.MessageTexts[21]) return ArithmeticOperation::Add;
  if (name == G.MessageTexts[22]) return ArithmeticOperation::Subtract;
  if (name == G.MessageTexts[23]) return ArithmeticOperation::Multiply;
  if (name == G.MessageTexts[24]) return ArithmeticOperation::Divide;
  return ArithmeticOperation::None;
}

void CombineSpectra(ArithmeticOperation op, std::span<const double> a, std::span<const double> b,
                    std::span<const double> unchanged, std::span<double> result) {
  // The shortest of the four spans bounds the loop; with four vectors of size 101, points 1..100
  // are combined.
  const std::size_t n = std::min({a.size(), b.size(), unchanged.size(), result.size()});
  for (std::size_t i = 1; i < n; ++i) {
    switch (op) {
      case ArithmeticOperation::Add: result[i] = b[i] + a[i]; break;
      case ArithmeticOperation::Subtract: result[i] = b[i] - a[i]; break;
      case ArithmeticOperation::Multiply: result[i] = b[i] * a[i]; break;
      case ArithmeticOperation::Divide:
        // Dividing by a zero point keeps the target's stored value at that point instead of
        // producing an infinity or NaN.
        result[i] = a[i] != 0 ? b[i] / a[i] : unchanged[i];
        break;
      case ArithmeticOperation::None: result[i] = unchanged[i]; break;
    }
  }
}

bool ApplyWindowArithmetic(int w) {
  if (!IsSpectrumWindow(w)) return false;
  const int other = G.OtherWindow;
  if (other < 1 || other > kHighestOtherWindow || !Combinable(w, other)) return false;

  // Interactive: w is the divisor side and OtherWindow receives the result. In a batch the series
  // template plays w's part and w receives it.
  int a = w;
  int target = other;
  if (G.BatchMode != BatchInteractive) {
    a = G.SeriesTemplateWindow;
    target = w;
    if (!Combinable(a, w)) return false;
  }
  // Both operands are zero outside their own regions, so there Add writes 0 while Divide keeps the
  // stored value.
  const std::vector<double> left = RegionSpectrum(a);
  const std::vector<double> right = RegionSpectrum(target);
  const int n = WindowPointCount(target);
  std::vector<double> stored(static_cast<std::size_t>(n) + 1, 0.0);
  for (int i = 1; i <= n; ++i) stored[i] = SlotData[target](i, 1);
  std::vector<double> result(stored.size(), 0.0);
  CombineSpectra(CurrentArithmeticOperation(), left, right, stored, result);

  Win[target].YRangeFixed = 0;
  // The whole column is rewritten, then only the region is reloaded so that the range computations
  // see the region.
  LoadWorkData(target, 1, 1, n);
  for (int i = 1; i <= n; ++i) WorkData[i] = result[i];
  StoreWorkData(target, 1);
  LoadWorkData(target, 1, Win[target].RegionStart, Win[target].RegionEnd);
  ComputeIntensityRange(target);
  ComputeEnergyRange(target);
  Win[target].ArithmeticDone = 1;
  if (G.BatchMode == BatchInteractive) Win[w].ArithmeticDone = 1;

  // Redraws from window 1 up to the first closed window.
  for (int v = 1; v <= kMaxWindows && Win[v].WindowOpen; ++v) RedrawWindow(v);
  return true;
}

}  // namespace sorvan
