// The spectrum store: sizing of the window matrices and work vectors, and the
// column copies between them.
#include "core/store.h"

#include <algorithm>
#include <cmath>

#include "platform/text.h"

namespace sorvan {

// Per-window data matrices with three columns per point (DimSlotData), indexed by window.
Table<ColumnMatrix<double>, 100> SlotData;
// Per-window component matrices whose column count follows ComponentCount (DimSlotComponents);
// member columns are read by TransposeComponents.
Table<ColumnMatrix<double>, 100> SlotComponents;
Table<CheckedVector<double>, 100> ImportedValues;

// Target of LoadWorkData, LoadComponent and LoadImportedSpectrum, and source of StoreWorkData.
CheckedVector<double> WorkData;
CheckedVector<double> WorkBackground;
CheckedVector<double> WorkSigma;
CheckedVector<double> WorkPeak;
CheckedVector<double> WorkFitSum;
CheckedVector<double> WorkShirleyShape;
CheckedVector<double> WorkTougaardShape;
CheckedVector<double> WorkScratch;
CheckedVector<double> WorkFitTarget;
Table<CheckedVector<double>, 100> TransmissionReference;

// Rebuilt by TransposeComponents, one row per member and one column per point.
CheckedMatrix<double> MemberCurves;

namespace {

// Sizes a work vector to 0..n(w) + 1.
bool DimWorkVector(CheckedVector<double>& vector, int w) {
  if (!IsSpectrumWindow(w)) return false;
  // The upper index is one past the point count, so these vectors reach index n + 1.
  vector.Resize(WindowPointCount(w) + 1);
  return true;
}

// Sizes `vector` to 0..n(w) and copies points first..last of column c of
// `matrix` into it, as far as both the matrix and the vector reach (a column
// never written holds zeros, which the sizing gave already).
bool LoadColumn(CheckedVector<double>& vector, const ColumnMatrix<double>& matrix, int w,
                int c, int first, int last) {
  if (!IsSpectrumWindow(w)) return false;
  const long long n = WindowPointCount(w);
  // The vector is resized before the column check, so an out-of-range c still leaves it sized to
  // n.
  vector.Resize(n);
  if (c < 0 || c > matrix.ColUpper()) return false;
  const double* column = matrix.WrittenColumn(c);
  if (column == nullptr) return true;
  const long long from = std::max<long long>(first, 0);
  // With first = -5, last = 2000, n = 500 and 500 rows, points 0..500 are copied; last below first
  // copies nothing.
  const long long to = std::min({static_cast<long long>(last), n, matrix.RowUpper()});
  if (from > to) return true;
  std::copy(column + from, column + to + 1, vector.data() + from);
  return true;
}

// Copies points 1..n(w) of `vector` into column c of `matrix`, as far as
// both reach. Zeros into a column that holds only zeros change nothing: the
// column then takes no memory (a window without a background stores one).
bool StoreColumn(const CheckedVector<double>& vector, ColumnMatrix<double>& matrix, int w,
                 int c) {
  if (!IsSpectrumWindow(w)) return false;
  if (c < 0 || c > matrix.ColUpper()) return false;
  // Only points from 1 are stored; index 0 of the vector is left out.
  const long long to = std::min({static_cast<long long>(WindowPointCount(w)), vector.Upper(),
                                 matrix.RowUpper()});
  if (to < 1) return true;
  const double* from = vector.data();
  // A negative zero counts as a value here, so a vector holding -0.0 does give the column memory.
  if (matrix.WrittenColumn(c) == nullptr &&
      std::all_of(from + 1, from + to + 1, [](double v) { return v == 0.0 && !std::signbit(v); }))
    return true;
  matrix.WriteColumn(c, 1, from + 1, to);
  return true;
}

}  // namespace

int WindowPointCount(int w) {
  if (!IsSpectrumWindow(w)) return 0;
  // A negative header count, or a non-window, gives 0 points.
  return std::max<int>(Win[w].SpectrumHeader.PointCount, 0);
}

void ClearSpectrumStore() {
  for (auto& m : SlotData) m.Clear();
  for (auto& m : SlotComponents) m.Clear();
  for (auto& v : ImportedValues) v.Clear();
  for (auto& v : TransmissionReference) v.Clear();
  for (auto* v : {&WorkData, &WorkBackground, &WorkSigma, &WorkPeak, &WorkFitSum,
                  &WorkShirleyShape, &WorkTougaardShape, &WorkScratch, &WorkFitTarget})
    v->Clear();
  MemberCurves.Clear();
}

bool DimSlotData(int w) {
  if (!IsSpectrumWindow(w)) return false;
  // Rows follow the window's point count; the three columns are indexed by the c of the load and
  // store calls.
  SlotData[w].Resize(WindowPointCount(w), 3);
  return true;
}

bool DimSlotComponents(int w) {
  if (!IsSpectrumWindow(w)) return false;
  // With ComponentCount 4 the matrix gets 6 columns.
  const long long columns = plat::RoundHalfEven(G.ComponentCount) + 2;
  SlotComponents[w].Resize(WindowPointCount(w), columns);
  return true;
}

bool DimWorkSigma(int w) { return DimWorkVector(WorkSigma, w); }
bool DimWorkPeak(int w) { return DimWorkVector(WorkPeak, w); }
bool DimWorkFitSum(int w) { return DimWorkVector(WorkFitSum, w); }
bool DimWorkShirleyShape(int w) { return DimWorkVector(WorkShirleyShape, w); }
bool DimWorkTougaardShape(int w) { return DimWorkVector(WorkTougaardShape, w); }
bool DimWorkScratch(int w) { return DimWorkVector(WorkScratch, w); }
bool DimWorkFitTarget(int w) { return DimWorkVector(WorkFitTarget, w); }

void EraseImportedSpectra() {
  for (auto& v : ImportedValues) v.Clear();
}

bool LoadImportedSpectrum(int h) {
  if (!ImportedHeader.Contains(h)) return false;
  const long long m = std::max<int>(ImportedHeader[h].PointCount, 0);
  // WorkData is resized before the spectrum lookup, so a failed lookup (k = 0) still leaves it
  // sized to m.
  WorkData.Resize(m);
  const int k = SpectrumOfHeaderIndex(h);
  if (k == 0) return false;
  const CheckedVector<double>& values = ImportedValues[k];
  // Points beyond the stored values keep what the resize left.
  const long long to = std::min(m, values.Upper());
  if (to >= 1) std::copy(values.data() + 1, values.data() + to + 1, WorkData.data() + 1);
  return true;
}

bool LoadWindowSource(int w) {
  if (!IsSpectrumWindow(w)) return false;
  const int h = Win[w].SourceSpectrumIndex;
  if (!ImportedHeader.Contains(h)) return false;
  const int k = SpectrumOfHeaderIndex(h);
  const int points = WindowPointCount(w);
  // The header's point count must equal the window's and the values must reach that far, or
  // WorkData is not touched at all.
  if (k == 0 || points < 1 || ImportedHeader[h].PointCount != points || ImportedValues[k].Upper() < points)
    return false;
  return LoadImportedSpectrum(h);
}

bool LoadWorkData(int w, int c, int first, int last) {
  // The window test comes first, so SlotData[w] is only indexed for a valid window.
  return IsSpectrumWindow(w) && LoadColumn(WorkData, SlotData[w], w, c, first, last);
}
bool LoadWorkBackground(int w, int c, int first, int last) {
  return IsSpectrumWindow(w) && LoadColumn(WorkBackground, SlotData[w], w, c, first, last);
}
bool LoadWorkSigma(int w, int c, int first, int last) {
  return IsSpectrumWindow(w) && LoadColumn(WorkSigma, SlotData[w], w, c, first, last);
}
bool LoadWorkFitTarget(int w, int c, int first, int last) {
  return IsSpectrumWindow(w) && LoadColumn(WorkFitTarget, SlotData[w], w, c, first, last);
}
// Components load into WorkData, the same vector as the data columns.
bool LoadComponent(int w, int c, int first, int last) {
  return IsSpectrumWindow(w) && LoadColumn(WorkData, SlotComponents[w], w, c, first, last);
}

bool StoreWorkData(int w, int c) {
  return IsSpectrumWindow(w) && StoreColumn(WorkData, SlotData[w], w, c);
}
bool StoreWorkBackground(int w, int c) {
  return IsSpectrumWindow(w) && StoreColumn(WorkBackground, SlotData[w], w, c);
}
bool StoreWorkSigma(int w, int c) {
  return IsSpectrumWindow(w) && StoreColumn(WorkSigma, SlotData[w], w, c);
}

bool StoreWorkPeak(int w, int c) {
  if (!IsSpectrumWindow(w)) return false;
  WindowRecord& r = Win[w];
  // Only single-spectrum windows record the maximum; member columns of the
  // multi-spectrum views go beyond the 18 columns of ComponentMax.
  if (r.WindowKind == SingleSpectrum && r.ComponentMax.Contains(c)) {
    // The maximum starts at 0, so a peak with only negative values records 0.
    double maximum = 0;
    const long long to = std::min<long long>(WindowPointCount(w), WorkPeak.Upper());
    const double* peak = WorkPeak.data();
    for (long long i = 1; i <= to; ++i) maximum = std::max(maximum, peak[i]);
    r.ComponentMax[c] = maximum;
  }
  // The column is stored for every window kind; only the maximum is limited to single-spectrum
  // windows.
  return StoreColumn(WorkPeak, SlotComponents[w], w, c);
}

bool TransposeComponents(int w) {
  if (!IsSpectrumWindow(w)) return false;
  const WindowRecord& r = Win[w];
  const long long members = std::max<int>(r.MemberCount, 0);
  const long long points = std::max<long long>(plat::RoundHalfEven(r.MultiPointCount), 0);
  // MemberCurves is resized on every call.
  MemberCurves.Resize(members, points);
  const ColumnMatrix<double>& components = SlotComponents[w];
  const long long from = std::max<long long>(r.MultiRegionStart, 0);
  // Points run from MultiRegionStart to the smallest of MultiRegionEnd, the point count and the
  // matrix rows; with start 10, end 900 and 600 points, 10..600 are copied.
  const long long to = std::min({static_cast<long long>(r.MultiRegionEnd), points,
                                 components.RowUpper()});
  for (long long i = 1; i <= members && i <= components.ColUpper(); ++i) {
    // A member column never written holds zeros, as the sizing left them.
    const double* column = components.WrittenColumn(i);
    if (column == nullptr) continue;
    // Column i of the window's components becomes row i of MemberCurves.
    for (long long j = from; j <= to; ++j) MemberCurves(i, j) = column[j];
  }
  return true;
}

}  // namespace sorvan
