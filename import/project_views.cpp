// The chemical state plot and multi-spectrum records of a project (see
// project_views.h).
#include "import/project_views.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "core/auger_list.h"
#include "core/count_rate.h"
#include "core/model.h"
#include "core/store.h"
#include "display/windows.h"
#include "platform/files.h"
#include "platform/text.h"

namespace sorvan::project_records {

void WriteChemicalStatePlot(Lines& out, int w) {
  const WindowRecord& win = Win[w];
  WriteLabels(out, w, false);
  const int m = std::clamp<int>(static_cast<int>(win.ChemStatePointCount), 0, kMaxEntries);
  out.Num(m);
  out.Text(win.ChemStateListName);
  for (int k = 1; k <= m; ++k) out.Text(win.ChemStateEntries[k]);
}

namespace {

// A view's axis ends: first and last energy, left and right end, span.
using ViewAxis = std::array<double, 5>;

ViewAxis AxisOf(const WindowRecord& win) {
  return {win.MultiFirstEnergy, win.MultiXLeft, win.MultiLastEnergy, win.MultiXRight, win.MultiXSpan};
}

// The axis ends of each view as its file holds them, and as the window
// held them once the load had drawn it.
struct KeptAxis {
  bool kept = false;
  ViewAxis file{}, held{};
};

std::array<KeptAxis, kMaxWindows + 1>& Kept() {
  static std::array<KeptAxis, kMaxWindows + 1> kept;
  return kept;
}

}  // namespace

void KeepViewAxis(int w, const MultiRecord& r) {
  Kept()[static_cast<std::size_t>(w)] = {true, {r.firstEnergy, r.xLeft, r.lastEnergy, r.xRight, r.xSpan},
                                         AxisOf(Win[w])};
}

void WriteMultiSpectrum(Lines& out, int w, const std::string& source) {
  const WindowRecord& win = Win[w];
  const double f = CountsPerSecondDivisor(win.MultiScanCount, win.MultiDwellTime);
  const double toCounts = G.CpsMode == 1 ? f : 1.0;
  out.Text(source);
  WriteLabels(out, w, false);
  out.Num(win.MultiEnergyShift + G.MultiViewEnergyOffset);
  out.Int(win.MultiRegionStart);
  out.Int(win.MultiRegionEnd);
  out.Text(win.MultiSourcePath);
  out.Num(win.MultiPointCount);
  out.Num(win.MultiStartEnergy);
  out.Num(win.MultiEndEnergy);
  out.Num(win.MultiEnergyStep);
  out.Num(win.MultiPassEnergy);
  out.Num(win.MultiExcitationEnergy);
  out.Num(win.MultiScanCount);
  out.Num(win.MultiDwellTime);
  out.Text(win.MultiTechnique);
  out.Text(win.MultiComment);
  out.Text(win.MultiDate);
  out.Text(win.MultiSourceInfo);
  const KeptAxis& kept = Kept()[static_cast<std::size_t>(w)];
  ViewAxis axis = AxisOf(win);
  bool same = kept.kept;
  for (std::size_t i = 0; i < axis.size(); ++i) same = same && SameBits(axis[i], kept.held[i]);
  if (same) axis = kept.file;
  out.Num(axis[0]);
  out.Num(axis[1]);
  out.Num(axis[2]);
  out.Num(axis[3]);
  out.Num(win.MultiYTop * toCounts);
  out.Num(win.MultiYBottom * toCounts);
  out.Num(axis[4]);
  out.Text(win.MemberAxisTitle);
  const int M = std::clamp<int>(win.MemberCount, 0, kMaxWindows);
  out.Int(M);
  for (int k = 1; k <= M; ++k) {
    out.Text(win.MemberName[k]);
    out.Text(win.MemberLabel[k]);
    // Member k is component column k of the window.
    for (int i = win.MultiRegionStart; i <= win.MultiRegionEnd; ++i)
      out.Num(Cell(SlotComponents[w], i, k) * toCounts);
  }
}

ChemicalRecord ReadChemicalStatePlot(Rows& in, bool titles) {
  ChemicalRecord r;
  r.labels = ReadLabels(in, titles);
  r.count = static_cast<int>(in.Int(0, kMaxEntries));
  r.listName = in.Text();
  for (int k = 0; k < r.count; ++k) r.entries.push_back(in.Text());
  return r;
}

MultiRecord ReadMultiSpectrum(Rows& in, bool titles) {
  MultiRecord r;
  r.sourcePath = in.Text();
  r.labels = ReadLabels(in, titles);
  r.energyTotal = in.Num();
  r.regionStart = static_cast<int>(in.Int());
  r.regionEnd = static_cast<int>(in.Int());
  r.multiSource = in.Text();
  r.pointCount = static_cast<double>(in.Int(1, kMaxPoints));
  if (r.regionStart < 1 || r.regionEnd > r.pointCount || r.regionStart > r.regionEnd)
    throw Damaged{};
  r.startEnergy = in.Num();
  r.endEnergy = in.Num();
  r.energyStep = in.Num();
  r.passEnergy = in.Num();
  r.excitation = in.Num();
  r.scans = in.Num();
  r.dwell = in.Num();
  r.technique = in.Text();
  r.comment = in.Text();
  r.date = in.Text();
  r.sourceInfo = in.Text();
  r.firstEnergy = in.Num();
  r.xLeft = in.Num();
  r.lastEnergy = in.Num();
  r.xRight = in.Num();
  r.yTop = in.Num();
  r.yBottom = in.Num();
  r.xSpan = in.Num();
  // Numbers that are or make a number of the view infinite (its divisor,
  // a curve per second) are refused, as a single spectrum's are.
  SpectrumHeaderRecord h;
  h.StartEnergy = r.startEnergy;
  h.EndEnergy = r.endEnergy;
  h.EnergyStep = r.energyStep;
  h.PassEnergy = r.passEnergy;
  h.ExcitationEnergy = r.excitation;
  h.ScanCount = r.scans;
  h.DwellTime = r.dwell;
  const double f = CountsPerSecondDivisor(r.scans, r.dwell);
  if (!UsableSpectrumHeader(h) || !UsableCount(r.yTop, f) || !UsableCount(r.yBottom, f)) throw Damaged{};
  for (double v : {r.energyTotal, r.firstEnergy, r.xLeft, r.lastEnergy, r.xRight, r.xSpan})
    if (!UsableSpectrumNumber(v)) throw Damaged{};
  r.memberAxisTitle = in.Text();
  const int M = static_cast<int>(in.Int(1, kMaxWindows));
  for (int k = 0; k < M; ++k) {
    r.names.push_back(in.Text());
    r.labelsOfMembers.push_back(in.Text());
    std::vector<double> curve;
    for (int i = r.regionStart; i <= r.regionEnd; ++i) {
      curve.push_back(in.Num());
      if (!UsableCount(curve.back(), f)) throw Damaged{};
    }
    r.curves.push_back(std::move(curve));
  }
  return r;
}

void RecreateChemicalStatePlot(int w, const ChemicalRecord& r) {
  WindowRecord& win = Win[w];
  win.WindowKind = ChemicalStatePlot;
  WorkData.Resize(kMaxEntries);
  WorkBackground.Resize(kMaxEntries);
  WorkSigma.Resize(kMaxEntries);
  StoreLabels(w, r.labels, false);
  win.ChemStatePointCount = r.count;
  win.ChemStateListName = r.listName;
  for (int k = 1; k <= r.count; ++k) win.ChemStateEntries[k] = r.entries[static_cast<std::size_t>(k - 1)];
  win.SpectrumHeader.PointCount = static_cast<Int16>(r.count);
  for (int k = 1; k <= r.count; ++k) {
    const std::string& e = r.entries[static_cast<std::size_t>(k - 1)];
    const auto equals = e.find('=');
    const auto plus = e.find('+');
    WorkData[k] = plat::TextToNumber(e);
    WorkBackground[k] = equals == std::string::npos ? 0 : plat::TextToNumber(e.substr(equals + 1));
    WorkSigma[k] = plus == std::string::npos ? 0 : plat::TextToNumber(e.substr(plus + 1));
  }
  DimSlotData(w);
  StoreWorkData(w, 1);
  StoreWorkBackground(w, 2);
  StoreWorkSigma(w, 3);
  OpenSpectrumWindow(w, win.ChemStateListName);
  // The kinetic-energy axis of a loaded plot starts one below the smallest
  // entry, not two as when the list is first opened.
  SetChemStateAxes(w, r.count, 1);
  G.CurrentWindow = static_cast<Byte>(w);
}

void RecreateMultiSpectrum(int w, int kind, const MultiRecord& r, int singleBefore) {
  WindowRecord& win = Win[w];
  Kept()[static_cast<std::size_t>(w)] = KeptAxis{};
  win.WindowKind = static_cast<Byte>(kind);
  win.SourcePath = r.sourcePath;
  StoreLabels(w, r.labels, false);
  const double offset = G.GlobalEnergyOffset;
  win.MultiEnergyShift = Settled(r.energyTotal, [offset](double c) { return c - offset; },
                                 [offset](double v) { return v + offset; });
  G.MultiViewEnergyOffset = offset;
  win.MultiRegionStart = static_cast<Int16>(r.regionStart);
  win.MultiRegionEnd = static_cast<Int16>(r.regionEnd);
  win.MultiSourcePath = r.multiSource;
  win.MultiPointCount = r.pointCount;
  win.MultiStartEnergy = r.startEnergy;
  win.MultiEndEnergy = r.endEnergy;
  win.MultiEnergyStep = r.energyStep;
  win.SpectrumHeader.EnergyStep = r.energyStep;
  win.MultiPassEnergy = r.passEnergy;
  win.MultiExcitationEnergy = r.excitation;
  win.MultiScanCount = r.scans;
  win.MultiDwellTime = r.dwell;
  win.MultiTechnique = r.technique;
  win.MultiComment = r.comment;
  win.MultiDate = r.date;
  win.MultiSourceInfo = r.sourceInfo;
  win.MultiFirstEnergy = r.firstEnergy;
  win.MultiXLeft = r.xLeft;
  win.MultiLastEnergy = r.lastEnergy;
  win.MultiXRight = r.xRight;
  win.MultiYTop = r.yTop;
  win.MultiYBottom = r.yBottom;
  win.MultiXSpan = r.xSpan;
  win.MemberAxisTitle = r.memberAxisTitle;
  const int M = static_cast<int>(r.names.size());
  win.MemberCount = static_cast<Int16>(M);
  win.SpectrumHeader.PointCount = static_cast<Int16>(r.pointCount);
  G.ComponentCount = M;
  DimWorkPeak(w);
  DimSlotComponents(w);
  DimSlotData(w);
  // The file holds counts, which the save writes again from the values held
  // (WriteMultiSpectrum).
  const double toCounts = G.CpsMode == 1 ? CountsPerSecondDivisor(r.scans, r.dwell) : 1.0;
  auto held = [toCounts](double c) {
    return toCounts == 1.0 ? c
                           : Settled(c, [toCounts](double x) { return x / toCounts; },
                                     [toCounts](double v) { return v * toCounts; });
  };
  win.MultiYTop = held(r.yTop);
  win.MultiYBottom = held(r.yBottom);
  win.YAxisBottom = win.MultiYBottom;
  win.YAxisTop = win.MultiYTop;
  for (int k = 1; k <= M; ++k) {
    win.MemberName[k] = r.names[static_cast<std::size_t>(k - 1)];
    win.MemberLabel[k] = r.labelsOfMembers[static_cast<std::size_t>(k - 1)];
    win.MemberLabelDefault[k] = win.MemberLabel[k];
    for (long long i = 0; i <= WorkPeak.Upper(); ++i) WorkPeak[i] = 0;
    const std::vector<double>& curve = r.curves[static_cast<std::size_t>(k - 1)];
    for (std::size_t p = 0; p < curve.size(); ++p) WorkPeak[r.regionStart + static_cast<long long>(p)] = held(curve[p]);
    StoreWorkPeak(w, k);
  }
  TransposeComponents(w);
  // A view is captioned with the file read last before it was built. Made
  // again from a project, it names the source copy of the single spectrum
  // the load made last before it (the file a load that reads each window's
  // source in turn reads last), whether or not that copy is still there,
  // never a file picked before the load nor another window's copy; a view
  // made before any single spectrum names the file its first member was
  // read from.
  OpenSpectrumWindow(w, plat::ShownPath(singleBefore != 0 ? Win[singleBefore].SourcePath : r.sourcePath));
  G.CurrentWindow = static_cast<Byte>(w);
}

}  // namespace sorvan::project_records
