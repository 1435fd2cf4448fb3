// The fit, error, all-spectra and error-matrix tables (see fit_tables.h).
#include "report/fit_tables.h"

#include <algorithm>
#include <cmath>

#include "core/channel_energy.h"
#include "core/messages.h"
#include "core/model.h"
#include "core/number_text.h"
#include "core/store.h"
#include "dialogs/fit_table_columns_page.h"
#include "dialogs/window_choice_page.h"
#include "display/redraw.h"
#include "fit/fit_format.h"
#include "fit/fit_vector.h"
#include "platform/file_replacement.h"
#include "platform/files.h"
#include "platform/text.h"
#include "report/export_table.h"

namespace sorvan {

namespace {

// Clamps PeakCount to 0..kMaxPeaks, so the peak loops stay inside the per-peak arrays.
int PeaksOf(const WindowRecord& win) { return std::clamp<int>(win.PeakCount, 0, kMaxPeaks); }

// A numeric field with its decimal point turned into a comma when the
// option is set. Names never pass through here: they keep their points.
std::string NumericField(std::string text) {
  if (G.DecimalComma == 1) {
    // Only the first point is replaced; a single number holds at most one.
    const std::size_t at = text.find('.');
    if (at != std::string::npos) text[at] = ',';
  }
  return text;
}


}  // namespace

// ---- Fit and error tables ----

std::string TableRowName(int w) {
  const std::string& name = Win[w].SpectrumHeader.ShortName;
  // A window without a short name is listed by its number, trimmed.
  return name.empty() ? plat::Trim(plat::NumberToText(w)) : name;
}

// E.g. a doublet window with 2 peaks and only groups 1 and 3 chosen writes parameters 1, 2, 5 and
// 6 for each peak: eight fields after the name.
std::string FitTableLine(int w, bool errors) {
  const WindowRecord& win = Win[w];
  const std::string& sep = G.ColumnSeparator;
  std::string line = TableRowName(w);
  const bool doublet = IsDoubletWindow(w);
  const int n = PeaksOf(win);
  for (int p = 1; p <= n; ++p) {
    for (int group = 1; group <= 5; ++group) {
      if (G.FitTableColumns[group] != 1) continue;
      // Group g's main parameter is 2g - 1 (group 3 gives 5); doublets also write the next index,
      // the partner.
      const int main = 2 * group - 1;
      for (int j = main; j <= (doublet ? main + 1 : main); ++j) {
        if (errors) {
          FormatParameterError(w, p, j);
        } else {
          FormatParameterValue(w, p, j);
        }
        // The formatter leaves its result in G.NumberText.
        line += sep + NumericField(G.NumberText);
      }
    }
  }
  if (G.FitTableColumns[6] == 1 && win.BackgroundState == BackgroundFitted) {
    for (int k = 1; k <= 6; ++k) {
      if (errors) {
        const double e = win.BackgroundTermError[k];
        line += sep + (e == kEmptyResultCell ? std::string("------") : NumericField(plat::NumberToText(e)));
      } else {
        const double v = win.BackgroundTermValue[k];
        // Values are rounded to six decimals; e.g. 0.12345678 is written as 0.123457.
        line += sep + NumericField(plat::NumberToText(std::floor(v * 1e6 + 0.5) / 1e6));
      }
    }
  }
  return line;
}

std::vector<int> ChosenSpectrumWindows() {
  std::vector<int> windows;
  const int chosen = std::clamp<int>(G.ChosenWindowCount, 0, kMaxWindows);
  for (int i = 1; i <= chosen; ++i) {
    const double w = G.ChosenWindows[i];
    // The entry is checked to be finite before it is converted, and checked by IsSpectrumWindow
    // before Win is indexed with it.
    if (std::isfinite(w) && IsSpectrumWindow(static_cast<long long>(w)) && Win[static_cast<int>(w)].WindowOpen)
      windows.push_back(static_cast<int>(w));
  }
  return windows;
}

std::vector<std::string> FitTableLines(bool errors) {
  std::vector<std::string> lines;
  // The table has one line per chosen spectrum window and no header row.
  for (int w : ChosenSpectrumWindows()) lines.push_back(FitTableLine(w, errors));
  return lines;
}

namespace {

void ExportTable(bool errors) {
  const std::string path = AskTableFile(G.LabelTexts[49], "*.DAT", "DAT");
  if (path.empty()) return;
  // WriteTableFile shows its own message on failure, so its result is not needed here.
  WriteTableFile(path, FitTableLines(errors));
}

}  // namespace

void ExportFitTable() { ExportTable(false); }
void ExportFitErrorTable() { ExportTable(true); }

void ExportFitTableWithColumnsPage(bool errors, int pageWindow) {
  ShowFitTableColumnsPage(pageWindow);
  // The page ends as cancelled when the last of its windows closes.
  if (G.DialogResult != AnswerOk || ChosenSpectrumWindows().empty()) return;
  if (errors) {
    ExportFitErrorTable();
  } else {
    ExportFitTable();
  }
}

// ---- All open spectra ----

std::vector<int> AllSpectraWindows() {
  std::vector<int> windows;
  for (int w = 1; w <= kMaxWindows; ++w)
    if (Win[w].WindowOpen && Win[w].WindowKind == SingleSpectrum) windows.push_back(w);
  return windows;
}

bool SameEnergyGrid(const std::vector<int>& windows) {
  if (windows.empty()) return true;
  const WindowRecord& f = Win[windows.front()];
  for (int w : windows) {
    const WindowRecord& c = Win[w];
    // Values are compared exactly, with no tolerance.
    if (c.SpectrumHeader.PointCount != f.SpectrumHeader.PointCount ||
        c.SpectrumHeader.StartEnergy != f.SpectrumHeader.StartEnergy ||
        c.SpectrumHeader.EnergyStep != f.SpectrumHeader.EnergyStep || c.EnergyShift != f.EnergyShift)
      return false;
  }
  return true;
}

void WriteAllSpectraLines(const std::vector<int>& windows, plat::FileBuffer& out) {
  if (windows.empty()) return;
  const std::string& sep = G.ColumnSeparator;
  const int count = std::max<int>(Win[windows.front()].SpectrumHeader.PointCount, 0);
  // The header row starts with the first six characters of the first window's X axis title,
  // followed by one name per window.
  std::string line = plat::Left(Win[windows.front()].XAxisTitle, 6);
  // Column 1 of each window over points 1..count (0 where the window holds
  // no value).
  std::vector<const double*> columns;
  std::vector<long long> held;
  for (int w : windows) {
    line += sep + TableRowName(w);
    columns.push_back(SlotData[w].WrittenColumn(1));
    // Each window's column is read only up to its own upper row, capped at count; rows beyond it
    // are written as 0.
    held.push_back(std::min<long long>(count, SlotData[w].RowUpper()));
  }
  out.Line(line);
  // The energies and the region are those of the last window.
  const WindowRecord& last = Win[windows.back()];
  // The region is clamped to 1..count; e.g. RegionStart 0, RegionEnd 500 and count 400 give rows 1
  // to 400.
  const int first = std::max<int>(last.RegionStart, 1);
  const int end = std::min<int>(last.RegionEnd, count);
  for (int i = first; i <= end; ++i) {
    const double e = ShownEnergyOfChannel(last, i);
    // The energy is rounded to three decimals and set in a field of width 10.
    line = NumericField(NumberTextInWidth(std::floor(e * 1000 + 0.5) / 1000, 10));
    for (std::size_t k = 0; k < columns.size(); ++k) {
      const double v = columns[k] != nullptr && i <= held[k] ? columns[k][i] : 0.0;
      line += sep;
      line += NumericField(NumberTextInWidth(v, 10));
    }
    out.Line(line);
  }
}

void ExportAllSpectra() {
  const std::string path = AskTableFile(G.MessageTexts[94], "*.dat", "dat");
  if (path.empty()) return;
  const std::vector<int> windows = AllSpectraWindows();
  if (windows.empty()) return;
  // Every row holds one energy for all columns: the windows must share
  // their energy grid.
  if (!SameEnergyGrid(windows)) {
    ShowMessageNoted(MessageWindowsDiffer, G.CurrentWindow);
    return;
  }
  const double count = std::max<double>(Win[windows.front()].SpectrumHeader.PointCount, 0);
  // The free space is judged at 300 bytes per point.
  if (!FreeSpaceFor(path, 300.0 * count, G.CurrentWindow)) return;
  // Written as the rows are made: the table of a hundred long spectra is
  // never held whole.
  WriteTableFile(path, [&windows](plat::FileBuffer& out) { WriteAllSpectraLines(windows, out); });
}

// ---- The error matrix ----

std::vector<int> ErrorMatrixIndices(int w) {
  std::vector<int> indices;
  if (!IsSpectrumWindow(w)) return indices;
  const WindowRecord& win = Win[w];
  // Ten parameters per peak; with t = 2 a singlet window with 2 peaks gives indices 1, 3, ..., 19,
  // plus 21 to 26 when the background was fitted.
  const int N = 10 * PeaksOf(win);
  const int t = IsDoubletWindow(w) ? 1 : 2;
  for (int k = 1; k <= N; k += t) indices.push_back(k);
  if (win.BackgroundState == BackgroundFitted)
    for (int k = N + 1; k <= N + 6; ++k) indices.push_back(k);
  return indices;
}

bool ErrorMatrixFitsGrid(int w) {
  if (!IsSpectrumWindow(w)) return false;
  const WindowRecord& win = Win[w];
  const std::vector<int> indices = ErrorMatrixIndices(w);
  // There is no matrix when HessianValid is 0 or when no index is written.
  if (win.HessianValid == 0 || indices.empty()) return false;
  const int top = indices.back();
  // The highest index must lie within both the row and the column bounds of the stored matrix.
  return win.HessianMatrix.RowUpper() >= top && win.HessianMatrix.ColUpper() >= top;
}

std::vector<std::string> ErrorMatrixLines(int w) {
  std::vector<std::string> lines;
  if (!ErrorMatrixFitsGrid(w)) return lines;
  const WindowRecord& win = Win[w];
  const std::vector<int> indices = ErrorMatrixIndices(w);
  // The matrix is square: row r holds its entries in the columns given by the same index list,
  // with separators only between entries.
  for (int r : indices) {
    std::string line;
    for (std::size_t i = 0; i < indices.size(); ++i) {
      if (i > 0) line += G.ColumnSeparator;
      line += NumericField(plat::NumberToText(win.HessianMatrix(r, indices[i])));
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

void ExportErrorMatrix(int w) {
  if (!IsSpectrumWindow(w)) return;
  const std::string path = AskTableFile(G.LabelTexts[119], "*.dat", "dat");
  if (path.empty()) return;
  // A matrix from another fit set-up (more peaks, or the background fitted
  // since) would be read outside its rows: refused before the file is
  // touched.
  if (!ErrorMatrixFitsGrid(w)) {
    ShowMessageNoted(MessageInconsistent, w);
    return;
  }
  // About 25 characters per element.
  const double size = static_cast<double>(ErrorMatrixIndices(w).size());
  if (!FreeSpaceFor(path, 25.0 * size * size, w)) return;
  WriteTableFile(path, ErrorMatrixLines(w));
}

// ---- The commands ----

void RunFitTableCommand(bool errors) {
  G.ExcludedWindow = 0;
  ShowWindowChoicePage(G.ExcludedWindow, errors ? G.LabelTexts[120] : G.LabelTexts[46]);
  // Nothing is exported after Cancel or when no window was chosen; 0 tells the columns page that
  // no error page asks.
  if (G.DialogResult != AnswerOk || G.ChosenWindowCount < 1) return;
  ExportFitTableWithColumnsPage(errors, 0);
}

void RunErrorMatrixCommand() {
  const int w = G.CurrentWindow;
  // Runs only on an open spectrum window.
  if (!IsSpectrumWindow(w) || !Win[w].WindowOpen) return;
  // The window's peak count and type are copied into the fit globals before the export runs.
  G.FitPeakCount = Win[w].PeakCount;
  G.FitTypeName = Win[w].PeakType;
  ExportErrorMatrix(w);
}

}  // namespace sorvan
