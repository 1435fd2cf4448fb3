// Multi-spectrum windows: members, reversal and unit labels (see multi_windows.h).
#include "display/multi_windows.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/model.h"
#include "core/model_codes.h"
#include "core/store.h"
#include "display/axis_math.h"
#include "display/ranges.h"
#include "platform/canvas.h"
#include "platform/text.h"

namespace sorvan {

namespace {

// Clamped to 0..kMaxWindows, so a negative count runs no loop.
int MemberCountOf(const WindowRecord& win) { return std::clamp<int>(win.MemberCount, 0, kMaxWindows); }

// Copies WorkData into WorkPeak over first..last, within both vectors.
void CopyRegionIntoWorkPeak(long long first, long long last) {
  // The bounds are clamped to 0 and to both uppers; last below first copies nothing.
  first = std::max<long long>(first, 0);
  last = std::min({last, WorkData.Upper(), WorkPeak.Upper()});
  for (long long i = first; i <= last; ++i) WorkPeak[i] = WorkData[i];
}

void ClearWorkPeak() {
  for (long long i = 0; i <= WorkPeak.Upper(); ++i) WorkPeak[i] = 0;
}

// Member m's curve over its region into WorkData: the measured spectrum, or
// for fitted members the fitted sum (with the background when it was fitted
// together with the peaks).
void LoadMemberCurve(int m, bool fitted) {
  const WindowRecord& member = Win[m];
  int first = member.RegionStart;
  int last = member.RegionEnd;
  if (!fitted) {
    LoadWorkData(m, 1, first, last);
    return;
  }
  // The fitted sum is component PeakCount + 1; the background in column 2 is added only when it
  // was fitted with the peaks, within both vectors.
  LoadComponent(m, member.PeakCount + 1, first, last);
  if (member.BackgroundState == BackgroundFitted) {
    LoadWorkBackground(m, 2, first, last);
    const long long upper = std::min(WorkData.Upper(), WorkBackground.Upper());
    for (long long i = std::max(first, 0); i <= std::min<long long>(last, upper); ++i)
      WorkData[i] += WorkBackground[i];
  }
}

// The intensity axis member m's view curve needs, the curve being in
// WorkData over the member's region: the member's own axis when the curve is
// its measured spectrum, which that axis was made for (and may have been
// fixed by the user); for a fitted sum, which lacks the background the
// member's axis includes, the axis a window would give those values.
void MemberAxisEnds(int m, bool fitted, double& bottom, double& top) {
  const WindowRecord& member = Win[m];
  bottom = member.YAxisBottom;
  top = member.YAxisTop;
  if (!fitted) return;
  const long long first = std::max<long long>(member.RegionStart, 0);
  const long long last = std::min<long long>(member.RegionEnd, WorkData.Upper());
  // An empty clamped region keeps the member's own axis.
  if (last < first) return;
  const IntensityAxis axis =
      IntensityAxisFor(WorkData.data(), nullptr, static_cast<int>(first), static_cast<int>(last));
  bottom = axis.bottom;
  top = axis.top;
}

}  // namespace

std::string MemberSpan(int w) {
  const WindowRecord& win = Win[w];
  // The last index is clamped to 1..100, so a count of 0 names member 1 twice.
  const int last = std::clamp<int>(win.MemberCount, 1, 100);
  return win.MemberName[1] + " - " + win.MemberName[last];
}

std::string MemberLabelFromShortName(const std::string& shortName) {
  // Example: "  Fe2p3 x" is cut to "  Fe2p3" and trimmed to "Fe2p3".
  return plat::Trim(plat::Left(shortName, 7));
}

void BuildMultiSpectrumWindow(int w) {
  // Returns unchanged without a spectrum window w, without any chosen window, or when the first
  // choice is not a spectrum window.
  if (!IsSpectrumWindow(w)) return;
  const int n = std::clamp<int>(G.ChosenWindowCount, 0, kMaxWindows);
  if (n < 1) return;
  const int f = static_cast<int>(G.ChosenWindows[1]);
  if (!IsSpectrumWindow(f)) return;
  WindowRecord& win = Win[w];
  const WindowRecord& first = Win[f];
  const SpectrumHeaderRecord& fh = first.SpectrumHeader;

  win.MemberAxisTitle = G.LabelTexts[150];
  win.MultiEnergyShift = first.EnergyShift;
  G.MultiViewEnergyOffset = G.GlobalEnergyOffset;
  win.MultiPointCount = fh.PointCount;
  win.MultiEnergyStep = fh.EnergyStep;
  win.MultiSourcePath = first.SourcePath;
  win.SourcePath = first.SourcePath;
  win.MultiStartEnergy = fh.StartEnergy;
  win.MultiEndEnergy = fh.EndEnergy;
  win.MultiPassEnergy = fh.PassEnergy;
  win.MultiExcitationEnergy = fh.ExcitationEnergy;
  win.MultiScanCount = fh.ScanCount;
  win.MultiDwellTime = fh.DwellTime;
  win.MultiTechnique = fh.Technique;
  win.MultiComment = fh.Comment;
  win.MultiDate = fh.Date;
  win.MultiSourceInfo = fh.SourceInfo;
  win.MultiRegionStart = first.RegionStart;
  win.MultiRegionEnd = first.RegionEnd;
  win.MemberCount = static_cast<Int16>(n);
  win.MultiXSpan = first.XAxisSpan;
  win.XTickCount = first.XTickCount;
  win.XRangeFixed = first.XRangeFixed;
  win.YRangeFixed = first.YRangeFixed;
  win.MultiXLeft = first.XAxisLeft;
  win.MultiFirstEnergy = first.FirstEnergy;
  win.MultiXRight = first.XAxisRight;
  win.MultiLastEnergy = first.LastEnergy;
  win.MultiYTop = first.YAxisTop;
  win.MultiYBottom = first.YAxisBottom;

  G.ComponentCount = n;
  win.SpectrumHeader.PointCount = fh.PointCount;
  DimSlotComponents(w);
  DimWorkPeak(w);

  // The first member decides for all: if it has a fit, every member is loaded as a fitted sum.
  const bool fitted = first.HasFit != 0;
  for (int k = 1; k <= n; ++k) {
    const int m = static_cast<int>(G.ChosenWindows[k]);
    // A chosen window that is not a spectrum window leaves slot k as it was, and no column is
    // stored for it.
    if (!IsSpectrumWindow(m)) continue;
    const WindowRecord& member = Win[m];
    win.MemberWindow[k] = m;
    win.MemberName[k] = member.SpectrumHeader.Name;
    win.MemberLabel[k] = MemberLabelFromShortName(member.SpectrumHeader.ShortName);
    win.MemberLabelDefault[k] = win.MemberLabel[k];

    LoadMemberCurve(m, fitted);
    // The scale spans every member's values: the first member's axis ends
    // start it, the others widen it.
    double bottom = 0, top = 0;
    MemberAxisEnds(m, fitted, bottom, top);
    // Example: axes 0..500 then -10..800 give -10..800.
    win.MultiYBottom = k == 1 ? bottom : std::min(win.MultiYBottom, bottom);
    win.MultiYTop = k == 1 ? top : std::max(win.MultiYTop, top);
    // YAxisTop and YAxisBottom follow the widened range after each member.
    win.YAxisTop = win.MultiYTop;
    win.YAxisBottom = win.MultiYBottom;

    // Outside the member's own region its column holds zeros, never the
    // values of the member stored before it.
    ClearWorkPeak();
    CopyRegionIntoWorkPeak(member.RegionStart, member.RegionEnd);
    StoreWorkPeak(w, k);
  }

  for (int k = 1; k <= n; ++k) {
    // A blank label becomes the window number: window 7 gives "7".
    if (win.MemberLabel[k].empty())
      win.MemberLabel[k] = plat::Trim(plat::NumberToText(win.MemberWindow[k]));
  }
  TransposeComponents(w);
  DimSlotData(w);
}

// Copies every member's window, name, label and curve aside before writing any back, since slot k
// takes what slot n - k + 1 held; with 4 members slot 1 gets slot 4.
void ReverseMemberOrder(int w) {
  if (!IsSpectrumWindow(w)) return;
  WindowRecord& win = Win[w];
  const int n = MemberCountOf(win);
  // The stores below happen between two TransposeComponents calls; the curves are read as
  // MemberCurves(member, point).
  TransposeComponents(w);
  // The point count is restored from MultiPointCount, clamped to 0..kMaxPoints, before WorkPeak is
  // dimensioned.
  win.SpectrumHeader.PointCount =
      static_cast<Int16>(std::clamp(win.MultiPointCount, 0.0, double{kMaxPoints}));
  DimWorkPeak(w);

  std::vector<double> windows(n + 1);
  std::vector<std::string> names(n + 1), labels(n + 1);
  const long long first = std::max<long long>(win.MultiRegionStart, 0);
  // Only points of MultiRegionStart..MultiRegionEnd within MemberCurves are kept; after
  // ClearWorkPeak the rest of each column is zero.
  const long long last = std::min<long long>(win.MultiRegionEnd, MemberCurves.ColUpper());
  std::vector<std::vector<double>> curves(n + 1);
  for (int k = 1; k <= n; ++k) {
    windows[k] = win.MemberWindow[k];
    names[k] = win.MemberName[k];
    labels[k] = win.MemberLabel[k];
    // A member beyond MemberCurves' rows gets an empty curve, so its column is stored as zeros.
    if (k <= MemberCurves.RowUpper())
      for (long long i = first; i <= last; ++i) curves[k].push_back(MemberCurves(k, i));
  }
  for (int k = 1; k <= n; ++k) {
    const int j = n - k + 1;
    win.MemberWindow[k] = windows[j];
    win.MemberName[k] = names[j];
    win.MemberLabel[k] = labels[j];
    win.MemberLabelDefault[k] = labels[j];
  }
  for (int k = 1; k <= n; ++k) {
    const std::vector<double>& curve = curves[n - k + 1];
    ClearWorkPeak();
    for (std::size_t p = 0; p < curve.size(); ++p) {
      const long long i = first + static_cast<long long>(p);
      if (i <= WorkPeak.Upper()) WorkPeak[i] = curve[p];
    }
    StoreWorkPeak(w, k);
  }
  TransposeComponents(w);
}

void MakeMultiSpectrumUnitLabels(int w) {
  WindowRecord& win = Win[w];
  const double top = win.MultiYTop;
  // YAxisSpan is recomputed from the multi range on every call.
  win.YAxisSpan = win.MultiYTop - win.MultiYBottom;
  const double span = win.YAxisSpan;
  const int yTicks = TickIntervals(win.YTickCount);
  const UnitPrefix prefix = UnitPrefixFor(top);
  if (win.ShowYScale == 1) {
    const int decimals = IntensityLabelDigits(top, span, yTicks, prefix);
    for (int t = 0; t <= yTicks; ++t)
      G.YTickText[t] = FormatTickNumber(ScaleToPrefix(top - t * span / yTicks, prefix), 4, decimals);
  } else {
    // With ShowYScale off every tick text is a single blank.
    for (int t = 0; t <= yTicks; ++t) G.YTickText[t] = " ";
  }
  // Unlike the single-spectrum labels, the unit here follows the range only while YTitleFixed is
  // 0.
  if (win.YTitleFixed == 0) {
    win.IntensityUnit = IntensityUnitText(prefix, G.CpsMode == 1);
    // The multi-spectrum title has a blank before the slash.
    win.MultiYTitle = G.MessageTexts[37] + " / " + win.IntensityUnit;
  }

  const int xTicks = TickIntervals(win.XTickCount);
  const double step = win.MultiXSpan / xTicks;
  const bool binding = G.EnergyAxisMode == 0;
  auto energy = [&](int t) { return binding ? win.MultiXLeft - t * step : win.MultiXLeft + t * step; };
  const double e1 = energy(1);
  // Decimals are 0 when the first tick's energy is whole. Left 295, span 2.5, 5 intervals: step
  // 0.5 gives 294.5, so one decimal; each energy is rounded to tenths first.
  const int decimals = (e1 == IntPart(e1)) ? 0 : 1;
  for (int t = 0; t <= xTicks; ++t)
    G.XTickText[t] = FormatTickNumber(IntPart(10 * energy(t) + 0.5) / 10, 0, decimals);
}

// Example: bottom 0, range 300, black to white: the slope is 2.55 per unit; v 150 lies in the
// middle third, so red is 255 and green 2.55 * 50 = 127.5, rounded half to even to 128. Red goes
// to the low byte, blue to the third.
int ColourRampColour(double v, double bottom, double range, int backColour, int curveColour) {
  const double R = NonZero(range);
  const int r0 = plat::RedOf(backColour), g0 = plat::GreenOf(backColour), b0 = plat::BlueOf(backColour);
  const int r1 = plat::RedOf(curveColour), g1 = plat::GreenOf(curveColour), b1 = plat::BlueOf(curveColour);
  const double sr = 3.0 * (r1 - r0) / R, sg = 3.0 * (g1 - g0) / R, sb = 3.0 * (b1 - b0) / R;
  const double d = v - bottom;
  double r = r0, g = g0, b = b0;
  // A d of exactly R/3 still falls in the lowest third.
  if (d <= R / 3) {
    r = r0 + sr * d;
  } else if (d < 2 * R / 3) {
    r = r1;
    g = g0 + sg * (d - R / 3);
  } else {
    r = r1;
    g = g1;
    b = b0 + sb * (d - 2 * R / 3);
  }
  auto channel = [](double x) {
    if (!std::isfinite(x)) return 0;
    // Clamping to ±1e15 before rounding keeps the integer conversion in range; the low 8 bits are
    // taken afterwards.
    const double clamped = std::clamp(x, -1.0e15, 1.0e15);
    return static_cast<int>(plat::RoundHalfEven(clamped) & 0xFF);
  };
  return (channel(b) << 16) | (channel(g) << 8) | channel(r);
}

// Later thresholds override earlier ones: 45 members pass 20 and 40, giving 4.
int ColourMapLabelStep(int members) {
  int step = 1;
  if (members > 20) step = 2;
  if (members > 40) step = 4;
  if (members > 60) step = 6;
  if (members > 80) step = 8;
  if (members >= 100) step = 10;
  return step;
}

// Only the 51 threshold is inclusive: 50 members give 5, 51 give 6, 62 give 7.
int StackedLabelStep(int members) {
  int step = 1;
  if (members > 11) step = 2;
  if (members > 21) step = 3;
  if (members > 31) step = 4;
  if (members > 41) step = 5;
  if (members >= 51) step = 6;
  if (members > 61) step = 7;
  if (members > 71) step = 8;
  if (members > 81) step = 9;
  if (members > 91) step = 10;
  return step;
}

}  // namespace sorvan
