// Writing and reading the snapshot file of a spectrum window, and opening a
// window on what was read.
#include "processing/snapshot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/count_rate.h"
#include "core/line_shapes.h"
#include "core/messages.h"
#include "core/model.h"
#include "core/model_codes.h"
#include "core/paramset.h"
#include "core/peak_type.h"
#include "core/store.h"
#include "display/ranges.h"
#include "display/windows.h"
#include "platform/files.h"
#include "platform/text.h"

namespace sorvan {

namespace {

// The one file channel that both the writer and the reader open, use and close for the snapshot.
constexpr int kChannel = 10;
// The largest annotation or title-label count the reader accepts, and the number of label slots
// (1..100) a window's labels are copied through.
constexpr int kLabelsPerWindow = 100;

using PeakRows = std::array<std::array<double, kPeakParameters + 1>, kMaxPeaks + 1>;

// The peak table in the form of the file or of the window.
struct PeakTable {
  // Rows are peaks 1..kMaxPeaks and columns are entries 1..kPeakParameters; row and column 0 stay
  // unused.
  PeakRows lower{}, upper{}, value{};
};

// An empty argument selects G.SnapshotFilePath. The result refers to either the argument or the
// global, so it is valid only as long as the argument is.
const std::string& SnapshotPath(const std::string& path) {
  return path.empty() ? G.SnapshotFilePath : path;
}

// In relative form, a main entry (1, 3, 7, 9) of peaks 2 onward is a ratio to peak 1's same entry.
// A partner entry (2, 4, 8, 10) is a ratio to the main entry just before it in the same peak.
bool IsMainEntry(int j) { return j == 1 || j == 3 || j == 7 || j == 9; }
bool IsPartnerEntry(int j) { return j == 2 || j == 4 || j == 8 || j == 10; }

// A negative factor reverses the bounds, hence the swap that keeps lower <= upper: lower 1, upper
// 2, r = -3 gives -3, -6, swapped to -6, -3.
void Multiply(PeakTable& t, int p, int j, double r) {
  t.lower[p][j] *= r;
  t.upper[p][j] *= r;
  t.value[p][j] *= r;
  if (t.upper[p][j] < t.lower[p][j]) std::swap(t.lower[p][j], t.upper[p][j]);
}

// A zero reference clears value and bounds, as the ratio rule of AbsoluteToRelative requires.
void Divide(PeakTable& t, int p, int j, double r) {
  if (r == 0) {
    t.lower[p][j] = t.upper[p][j] = t.value[p][j] = 0;
    return;
  }
  t.lower[p][j] /= r;
  t.upper[p][j] /= r;
  t.value[p][j] /= r;
  if (t.upper[p][j] < t.lower[p][j]) std::swap(t.lower[p][j], t.upper[p][j]);
}

// Adding the same distance keeps the bounds in order, so no swap is needed.
void Add(PeakTable& t, int p, int j, double d) {
  t.lower[p][j] += d;
  t.upper[p][j] += d;
  t.value[p][j] += d;
}

// Peaks relative to the first: ratios and distances into absolute entries.
void RelativeToAbsolute(PeakTable& t, int peaks) {
  auto& V = t.value;
  // Peak 1 is made absolute first, because peaks 2 onward are multiplied by its entries. Its
  // partners become absolute (value 100, ratio 0.5 gives 50), and its entry 6, a distance from
  // entry 5, becomes a position. Only its values change, not its bounds.
  for (int j : {2, 4, 8, 10}) V[1][j] *= V[1][j - 1];
  V[1][6] += V[1][5];
  for (int p = 2; p <= peaks; ++p) {
    for (int j = 1; j <= kPeakParameters; ++j) {
      // j rises, so when a partner j is reached, V[p][j - 1] has just been made absolute. For
      // example, with V[1][1] = 100, V[p][1] = 0.4 becomes 40, then V[p][2] = 0.5 becomes 20.
      if (IsMainEntry(j)) Multiply(t, p, j, V[1][j]);
      if (IsPartnerEntry(j)) Multiply(t, p, j, V[p][j - 1]);
    }
    Add(t, p, 5, V[1][5]);
    Add(t, p, 6, V[p][5]);
  }
}

// The inverse: absolute entries into ratios and distances; a ratio whose
// reference is 0 becomes 0.
void AbsoluteToRelative(PeakTable& t, int peaks) {
  auto& V = t.value;
  for (int p = 2; p <= peaks; ++p) {
    // A copy of the absolute row taken before dividing. Partner j and entry 6 need the peak's own
    // absolute main entries, which the loop has already turned into ratios by the time it reaches
    // them.
    const auto own = V[p];  // the peak's absolute entries
    for (int j = 1; j <= kPeakParameters; ++j) {
      if (IsMainEntry(j)) Divide(t, p, j, V[1][j]);
      if (IsPartnerEntry(j)) Divide(t, p, j, own[j - 1]);
    }
    Add(t, p, 5, -V[1][5]);
    Add(t, p, 6, -own[5]);
  }
  // Peak 1 is made relative last, since peaks 2 onward were divided by its absolute entries.
  for (int j : {2, 4, 8, 10}) V[1][j] = V[1][j - 1] != 0 ? V[1][j] / V[1][j - 1] : 0;
  V[1][6] -= V[1][5];
}

// Heights per second and positions as binding energies (toFile), or back.
void ConvertUnits(PeakTable& t, int peaks, const SpectrumHeaderRecord& h, bool toFile) {
  // With CpsMode 0 the window holds heights (entries 1 and 2) unscaled and the file holds them
  // divided by f. Reading multiplies them back.
  const double f = CountsPerSecondDivisor(h);
  const double hv = h.ExcitationEnergy;
  for (int p = 1; p <= peaks; ++p) {
    for (int j = 1; j <= kPeakParameters; ++j) {
      if ((j == 1 || j == 2) && G.CpsMode == 0) {
        if (toFile) {
          t.lower[p][j] /= f;
          t.upper[p][j] /= f;
          t.value[p][j] /= f;
        } else {
          t.lower[p][j] *= f;
          t.upper[p][j] *= f;
          t.value[p][j] *= f;
        }
      } else if ((j == 5 || j == 6) && G.EnergyAxisMode == 1) {
        // Under EnergyAxisMode 1, positions are mirrored through hv. The mapping is its own
        // inverse, so both directions use it, and it reverses order. With hv = 1486.6, bounds
        // 200..210 become 1276.6..1286.6, which is why the new lower bound comes from the old
        // upper one.
        t.value[p][j] = hv - t.value[p][j];
        const double lower = hv - t.upper[p][j];
        t.upper[p][j] = hv - t.lower[p][j];
        t.lower[p][j] = lower;
      }
    }
  }
}

// ---- Writing ----

void Put(const std::string& text) { plat::WriteLine(kChannel, text); }
// Whole counts and bytes arrive here as doubles, one number per line.
void Put(double number) { plat::WriteLine(kChannel, plat::NumberToText(number)); }

// Entries 0..count are written, count + 1 triples, which is exactly what ReadSnapshotLabels reads
// back.
void PutLabels(int w, int count, bool titles) {
  for (int k = 0; k <= count; ++k) {
    const LabelRecord& label = Labels[LabelIndex(w, k)];
    Put(titles ? label.TitleLabelText : label.AnnotationText);
    Put(titles ? label.TitleLabelX : label.AnnotationX);
    Put(titles ? label.TitleLabelY : label.AnnotationY);
  }
}

// ---- Reading ----

struct MalformedSnapshot : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Every value is read as a whole line, so that a comma inside a text does
// not shift the values after it.
std::string Text() { return plat::ReadLine(kChannel); }
// A line that is no number gives whatever plat::TextToNumber returns for it.
double Number() { return plat::TextToNumber(Text()); }
long long Whole(long long lowest, long long highest) {
  const double x = Number();
  // The test is written negated so that NaN is rejected too. Rounding half to even and clamping
  // keep the edges: 255.5 rounds to 256 and is clamped to 255, and -0.5 rounds to 0.
  if (!(x >= lowest - 0.5 && x <= highest + 0.5)) throw MalformedSnapshot("value out of range");
  return std::clamp(plat::RoundHalfEven(x), lowest, highest);
}
Byte ByteValue() { return static_cast<Byte>(Whole(0, 255)); }

// The annotations and title labels (entry 0 of each is read and dropped).
void ReadSnapshotLabels(WindowRecord& rec, std::vector<LabelRecord>& labels) {
  // With the count at most 100, the loop stays inside the 101-entry vector. Slots above the count
  // keep the window's current labels, copied in before reading.
  rec.AnnotationCount = static_cast<Int16>(Whole(0, kLabelsPerWindow));
  for (int k = 0; k <= rec.AnnotationCount; ++k) {
    LabelRecord& label = labels[k];  // entry 0 is read and dropped
    label.AnnotationText = Text();
    label.AnnotationX = Number();
    label.AnnotationY = Number();
  }
  rec.TitleLabelCount = static_cast<Int16>(Whole(0, kLabelsPerWindow));
  for (int k = 0; k <= rec.TitleLabelCount; ++k) {
    LabelRecord& label = labels[k];
    label.TitleLabelText = Text();
    label.TitleLabelX = Number();
    label.TitleLabelY = Number();
  }
}

// The window's state, header and columns (the background column in the
// snapshot's unit).
void ReadSnapshotSpectrum(WindowRecord& rec, std::vector<double>& spectrum, std::vector<double>& background) {
  // The file carries no keys, so this order must match WriteSpectrumSnapshot value for value.
  rec.SourceSpectrumIndex = static_cast<Int16>(Whole(0, kMaxHeaderIndex));
  rec.EnergyShift = Number();
  rec.BackgroundState = ByteValue();
  rec.SatelliteState = ByteValue();
  rec.RegionPartial = ByteValue();
  rec.DerivativeCount = ByteValue();
  rec.SpectrumNegated = ByteValue();
  rec.SmoothCount = ByteValue();
  rec.ScaleMode = ByteValue();
  rec.ArithmeticDone = ByteValue();
  rec.PeakModel = static_cast<Byte>(Whole(0, LastLineShapeCode()));
  rec.RelativeMode = static_cast<Byte>(Whole(0, 1));
  rec.HasFit = ByteValue();
  rec.ParamSetLoaded = ByteValue();
  rec.PeakCount = static_cast<Int16>(Whole(0, kMaxPeaks));
  rec.PeakType = Text();
  rec.IntegratedArea[1] = Number();
  // The region is read before the point count and can only be checked against it once the count is
  // known.
  const long long regionStart = Whole(1, kMaxPoints);
  const long long regionEnd = Whole(1, kMaxPoints);
  rec.SourcePath = Text();
  rec.SourceBlockList = Text();
  rec.ImportFormat = ByteValue();
  SpectrumHeaderRecord& h = rec.SpectrumHeader;
  h.Name = Text();
  h.ShortName = Text();
  const int n = static_cast<int>(Whole(1, kMaxPoints));
  // The region must satisfy 1 <= start <= end <= n, or the whole read is refused.
  if (regionStart > regionEnd || regionEnd > n) throw MalformedSnapshot("region");
  h.PointCount = static_cast<Int16>(n);
  rec.RegionStart = static_cast<Int16>(regionStart);
  rec.RegionEnd = static_cast<Int16>(regionEnd);
  h.StartEnergy = Number();
  h.EndEnergy = Number();
  h.EnergyStep = Number();
  h.PassEnergy = Number();
  h.ExcitationEnergy = Number();
  h.ScanCount = Number();
  h.DwellTime = Number();
  h.Technique = Text();
  h.Comment = Text();
  h.Date = Text();
  h.SourceInfo = Text();
  // Both columns are indexed 1..n and hold the file's counts. The background is converted only in
  // StoreSnapshot.
  spectrum.assign(static_cast<std::size_t>(n) + 1, 0.0);
  background.assign(static_cast<std::size_t>(n) + 1, 0.0);
  for (int i = 1; i <= n; ++i) spectrum[i] = Number();
  for (int i = 1; i <= n; ++i) background[i] = Number();

}

// The fit's peak table, absolute in the file, in the window's units and peak
// mode in `rec`.
void ReadSnapshotFit(WindowRecord& rec) {
  const SpectrumHeaderRecord& h = rec.SpectrumHeader;
  // This replaces the peak type read from the window block.
  rec.PeakType = PeakTypeNameOfStored(Text());
  const double x = Number();
  // The writer stores 100 * BackgroundState + peaks, and the remainder modulo 100 recovers the
  // peaks: 203 gives 3.
  const long long peaks = plat::RoundHalfEven(x - 100 * std::floor(x / 100));
  if (peaks != rec.PeakCount) throw MalformedSnapshot("peak count");
  PeakTable t;
  std::array<std::array<Int16, kPeakParameters + 1>, kMaxPeaks + 1> states{};
  for (int p = 1; p <= peaks; ++p) {
    for (int j = 1; j <= kPeakParameters; ++j) {
      t.lower[p][j] = Number();
      t.upper[p][j] = Number();
      t.value[p][j] = Number();
      // The sign the writer kept is dropped, and the magnitude is capped at the Int16 maximum.
      states[p][j] = static_cast<Int16>(std::min<long long>(
          plat::RoundHalfEven(std::fabs(Number())), std::numeric_limits<Int16>::max()));
    }
  }
  // The write is undone in reverse order, units first and then relative form. This way ratios and
  // distances are taken in the window's own units; under a mirrored energy axis, a distance
  // changes sign.
  ConvertUnits(t, static_cast<int>(peaks), h, false);
  if (rec.RelativeMode == PeaksRelative && peaks >= 1) AbsoluteToRelative(t, static_cast<int>(peaks));
  for (int p = 1; p <= peaks; ++p) {
    for (int j = 1; j <= kPeakParameters; ++j) {
      rec.ParameterLower[p][j] = t.lower[p][j];
      rec.ParameterUpper[p][j] = t.upper[p][j];
      rec.ParameterValue[p][j] = t.value[p][j];
      rec.ParameterState[p][j] = states[p][j];
    }
  }
}

// The terms of a fitted background, stored per second.
void ReadSnapshotBackgroundTerms(WindowRecord& rec) {
  const SpectrumHeaderRecord& h = rec.SpectrumHeader;
  const double f = CountsPerSecondDivisor(h);
  for (int k = 1; k <= kBackgroundTerms; ++k) {
    // Terms 1 to 4 were divided by f for a window in CpsMode 0, and they are multiplied back here.
    // Any nonzero mark reads as fixed.
    const double perSecond = k <= 4 && G.CpsMode == 0 ? f : 1.0;
    rec.BackgroundTermValue[k] = Number() * perSecond;
    rec.BackgroundTermFixed[k] = Number() != 0;
  }
}

// Everything was read: only now does window v change.
void StoreSnapshot(int v, WindowRecord& rec, const std::vector<LabelRecord>& labels,
                   const std::vector<double>& spectrum, const std::vector<double>& background) {
  // rec is moved in and must not be used afterwards. Label slot 0 is never copied.
  Win[v] = std::move(rec);
  for (int k = 1; k <= kLabelsPerWindow; ++k) Labels[LabelIndex(v, k)] = labels[k];
  const int n = Win[v].SpectrumHeader.PointCount;
  // With CpsMode 1 the background is divided by f into the window's unit, while WorkData keeps the
  // file's counts.
  const double toUnit = G.CpsMode == 1 ? CountsPerSecondDivisor(Win[v].SpectrumHeader) : 1.0;
  WorkData.Resize(n);
  WorkBackground.Resize(n);
  for (int i = 1; i <= n; ++i) {
    WorkData[i] = spectrum[i];
    WorkBackground[i] = background[i] / toUnit;
  }
  // Without a fit, window v receives its default parameter set.
  if (Win[v].HasFit == 0) ReadDefaultParameterSet(v);
}

}  // namespace

void WriteSpectrumSnapshot(int w, const std::string& path) {
  if (!IsSpectrumWindow(w)) return;
  const std::string& file = SnapshotPath(path);
  const WindowRecord& win = Win[w];
  const SpectrumHeaderRecord& h = win.SpectrumHeader;
  const int n = WindowPointCount(w);
  const double f = CountsPerSecondDivisor(h);
  // With CpsMode 1 the columns are multiplied by f, so the file always holds counts.
  const double toCounts = G.CpsMode == 1 ? f : 1.0;
  // The counts are clamped to the ranges the reader accepts, so a file this writes can be read
  // back.
  const int annotations = std::clamp<int>(win.AnnotationCount, 0, kLabelsPerWindow);
  const int titles = std::clamp<int>(win.TitleLabelCount, 0, kLabelsPerWindow);
  const int peaks = std::clamp<int>(win.PeakCount, 0, kMaxPeaks);

  // The folder is everything before the last backslash. It is created when missing; a path whose
  // only backslash is its first character skips this.
  const std::size_t cut = file.find_last_of('\\');
  if (cut != std::string::npos && cut > 0 && !plat::FolderExists(file.substr(0, cut)))
    plat::CreateFolder(file.substr(0, cut));

  plat::OpenOutput(kChannel, file);
  try {
    Put(annotations);
    PutLabels(w, annotations, false);
    Put(titles);
    PutLabels(w, titles, true);
    Put(win.SourceSpectrumIndex);
    Put(win.EnergyShift);
    Put(win.BackgroundState);
    Put(win.SatelliteState);
    Put(win.RegionPartial);
    Put(win.DerivativeCount);
    Put(win.SpectrumNegated);
    Put(win.SmoothCount);
    Put(win.ScaleMode);
    Put(win.ArithmeticDone);
    Put(win.PeakModel);
    Put(win.RelativeMode);
    Put(win.HasFit);
    Put(win.ParamSetLoaded);
    // The clamped count is written here and again in the fit block, and the reader requires the
    // two to agree.
    Put(peaks);
    Put(win.PeakType);
    Put(win.IntegratedArea[1]);
    Put(win.RegionStart);
    Put(win.RegionEnd);
    // Only a single spectrum reads its source: the source text of a view
    // (a project may hold any text there) does not become the source of a
    // pasted spectrum, which the next project save would copy.
    Put(win.WindowKind == SingleSpectrum ? win.SourcePath : std::string());
    Put(win.SourceBlockList);
    Put(win.ImportFormat);
    Put(h.Name);
    Put(h.ShortName);
    Put(n);
    Put(h.StartEnergy);
    Put(h.EndEnergy);
    Put(h.EnergyStep);
    Put(h.PassEnergy);
    Put(h.ExcitationEnergy);
    Put(h.ScanCount);
    Put(h.DwellTime);
    Put(h.Technique);
    Put(h.Comment);
    Put(h.Date);
    Put(h.SourceInfo);
    // Column 1 (spectrum) is written in full, then column 2 (background), n values each.
    for (int c = 1; c <= 2; ++c)
      for (int i = 1; i <= n; ++i) Put(SlotData[w](i, c) * toCounts);

    if (win.HasFit != 0) {
      PeakTable t;
      for (int p = 1; p <= peaks; ++p) {
        for (int j = 1; j <= kPeakParameters; ++j) {
          t.lower[p][j] = win.ParameterLower[p][j];
          t.upper[p][j] = win.ParameterUpper[p][j];
          t.value[p][j] = win.ParameterValue[p][j];
        }
      }
      // Peak entries are made absolute first, then converted to file units, which is the reverse
      // of the reader's order.
      if (win.RelativeMode == PeaksRelative && peaks >= 1) RelativeToAbsolute(t, peaks);
      ConvertUnits(t, peaks, h, true);
      Put(win.PeakType);
      // The background state and peak count are packed into one number, for example state 2 with 3
      // peaks gives 203.
      Put(100.0 * win.BackgroundState + peaks);
      for (int p = 1; p <= peaks; ++p) {
        for (int j = 1; j <= kPeakParameters; ++j) {
          Put(t.lower[p][j]);
          Put(t.upper[p][j]);
          Put(t.value[p][j]);
          Put(win.ParameterState[p][j]);
        }
      }
    }
    if (win.BackgroundState == BackgroundFitted) {
      for (int k = 1; k <= kBackgroundTerms; ++k) {
        const double perSecond = k <= 4 && G.CpsMode == 0 ? f : 1.0;
        Put(win.BackgroundTermValue[k] / perSecond);
        // A fixed term is marked -1 and a free one 0.
        Put(win.BackgroundTermFixed[k] ? -1.0 : 0.0);
      }
    }
  } catch (...) {
    // The snapshot written before stays whole.
    plat::Discard(kChannel);
    throw;
  }
  plat::Close(kChannel);
}

SnapshotRead ReadSpectrumSnapshot(int v, const std::string& path) {
  // A window that holds no spectrum is refused without a message.
  if (!IsSpectrumWindow(v)) return SnapshotRead::Malformed;
  const std::string& file = SnapshotPath(path);
  try {
    plat::OpenInput(kChannel, file);
  } catch (const plat::FileError&) {
    ShowMessage(MessageFileMissing, v);
    return SnapshotRead::Missing;
  }

  // Reading goes into copies, starting from the window's current record and labels, so fields and
  // slots the file does not carry keep their values. A failed read leaves v as it was.
  WindowRecord rec = Win[v];
  std::vector<LabelRecord> labels(kLabelsPerWindow + 1);
  for (int k = 1; k <= kLabelsPerWindow; ++k) labels[k] = Labels[LabelIndex(v, k)];
  std::vector<double> spectrum, background;
  try {
    ReadSnapshotLabels(rec, labels);
    ReadSnapshotSpectrum(rec, spectrum, background);
    if (rec.HasFit != 0) ReadSnapshotFit(rec);
    if (rec.BackgroundState == BackgroundFitted) ReadSnapshotBackgroundTerms(rec);
    // A snapshot ends with its last value; anything more is not ours.
    while (!plat::AtEnd(kChannel)) {
      if (!plat::Trim(Text()).empty()) throw MalformedSnapshot("trailing values");
    }
  } catch (const plat::FileError&) {
    plat::Close(kChannel);
    ShowMessage(MessageUnexpectedData, v);
    return SnapshotRead::Malformed;
  } catch (const MalformedSnapshot&) {
    plat::Close(kChannel);
    ShowMessage(MessageUnexpectedData, v);
    return SnapshotRead::Malformed;
  }
  plat::Close(kChannel);

  StoreSnapshot(v, rec, labels, spectrum, background);
  return SnapshotRead::Ok;
}

// This expects WorkData and WorkBackground to hold the spectrum, as ReadSpectrumSnapshot leaves
// them. The slot columns are sized by DimSlotData before columns 1 and 2 are stored.
void OpenRestoredSpectrum(int v) {
  WindowRecord& win = Win[v];
  ComputeIntensityRange(v);
  ComputeEnergyRange(v);
  DimSlotData(v);
  StoreWorkData(v, 1);
  StoreWorkBackground(v, 2);
  G.CursorStart = win.RegionStart;
  G.CursorEnd = win.RegionEnd;
  // The inclusive region length: a region of 10..20 gives 11.
  win.RegionLength = static_cast<Int16>(win.RegionEnd - win.RegionStart + 1);
  OpenSpectrumWindow(v, win.SpectrumHeader.Name);
}

}  // namespace sorvan
