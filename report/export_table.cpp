// The spectrum table export and its two pages (see export_table.h).
#include "report/export_table.h"


#include <cmath>

#include "core/channel_energy.h"
#include "core/events.h"
#include "core/file_dialogs.h"
#include "core/messages.h"
#include "core/model.h"
#include "core/number_text.h"
#include "core/reference_files.h"
#include "core/store.h"
#include "display/redraw.h"
#include "fit/chi_square.h"
#include "import/project.h"
#include "pagekit/page.h"
#include "platform/controls.h"
#include "platform/file_replacement.h"
#include "platform/files.h"
#include "platform/text.h"
#include "processing/revert.h"

namespace sorvan {

namespace {

// Page 19x asks for the scaling of the exported values, and page 18x asks for the columns to
// write.
constexpr int kScalingPage = 19;
constexpr int kColumnsPage = 18;

// Windows for messages come from here: the page's own window when it is a spectrum window,
// otherwise the current window.
int PageTarget(int n) {
  const int w = PageWindow(n);
  return IsSpectrumWindow(w) ? w : G.CurrentWindow;
}

// Clamping the peak count to 0..kMaxPeaks keeps the component loops and the ComponentMax indexes
// in range even when the record holds a bad count.
int PeaksOf(const WindowRecord& win) { return std::clamp<int>(win.PeakCount, 0, kMaxPeaks); }

// A number of an exported row with the decimal comma when it is chosen.
std::string ExportNumber(double v) {
  std::string text = plat::NumberToText(v);
  if (G.DecimalComma == 1) {
    // Only the first point is turned into a comma.
    const std::size_t at = text.find('.');
    if (at != std::string::npos) text[at] = ',';
  }
  return text;
}

// Only spaces are stripped, not tabs. For example, "  12 " gives "12", and a text of nothing but
// spaces gives "".
std::string Trimmed(const std::string& text) {
  const std::size_t a = text.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  const std::size_t b = text.find_last_not_of(' ');
  return text.substr(a, b - a + 1);
}

}  // namespace

// ---- Page 19x ----

void ShowExportScalingPage(int& w) {
  // The result is set before the window check, so an early return still counts as confirmed.
  G.DialogResult = AnswerOk;
  if (!IsSpectrumWindow(w)) return;
  const WindowRecord& win = Win[w];
  const bool fit = win.HasFit == 1;
  const int peaks = PeaksOf(win);
  // The extra height holds peaks + 1 rows of 1.2 cells each: the sum row plus one row per peak.
  // With 3 peaks that is 4.8 cells.
  const int e = fit ? CellsToPixelsY(Cells((peaks + 1) * 1.2)) : 0;
  const std::string unit = G.CpsMode == 1 ? "cps" : "Counts";
  PageSpec spec;
  spec.dialogWindow = kScalingPage;
  spec.width = 37;
  spec.height = Cells(12, e);
  spec.caption = G.MessageTexts[72];
  spec.spectrumWindow = w;
  spec.pointerGiven = true;
  spec.pointerX = 8;
  spec.pointerY = Cells(10.6, e);
  RunPage(spec, [&] {
    const int n = kScalingPage;
    PageCheck(n, "chk191", plat::kNoIndex, 1, 0.5, 33, 1, G.MessageTexts[73], G.ExportScaleOn);
    PageLabel(n, "lb191", plat::kNoIndex, 1, 2, 20, 1, G.MessageTexts[74]);
    // The divisor is preset to the window's intensity maximum and the offset to 0. A value equal
    // to that maximum then exports as 1.
    PageEdit(n, "ed191", plat::kNoIndex, 21, 2, 12, 1.1, NumberTextInWidth(win.IntensityMax, 10));
    PageLabel(n, "lb192", plat::kNoIndex, 1, 3.2, 20, 1, G.MessageTexts[75]);
    PageEdit(n, "ed192", plat::kNoIndex, 21, 3.2, 12, 1.1, plat::NumberToText(0));
    PageLabel(n, "lb193", plat::kNoIndex, 19, 5, 17, 1, G.MessageTexts[76] + " (" + unit + ")");
    PageLabel(n, "lb194", plat::kNoIndex, 1, 6.2, 19, 1, G.MessageTexts[70] + ":");
    PageLabel(n, "lb195", plat::kNoIndex, 19, 6.2, 12, 1, NumberTextInWidth(win.IntensityMax, 12));
    PageButton(n, "cmdOk191", plat::kNoIndex, 1, Cells(9, e), 14, 1.2, G.ButtonTexts[2], ButtonRole::Default);
    PageButton(n, "cmdCancel192", plat::kNoIndex, 21, Cells(9, e), 14, 1.2, G.ButtonTexts[1],
               ButtonRole::Cancel);
    if (fit) {
      PageLabel(n, "lb196", plat::kNoIndex, 1, 7.4, 18, 1, G.MessageTexts[60] + ":");
      // Index peaks + 1 of ComponentMax is the sum of the components, the same slot the table
      // loads for its "SC" column.
      PageLabel(n, "lb197", plat::kNoIndex, 19, 7.4, 12, 1, NumberTextInWidth(win.ComponentMax[peaks + 1], 10));
      for (int i = 1; i <= peaks; ++i) {
        // Each peak row reuses the control names lb198 and lb199 with the peak number as the
        // control index.
        PageLabel(n, "lb198", i, 1, 7.4 + 1.2 * i, 18, 1,
                  G.MessageTexts[77] + " " + plat::NumberToText(i) + ":");
        PageLabel(n, "lb199", i, 19, 7.4 + 1.2 * i, 12, 1, NumberTextInWidth(win.ComponentMax[i], 10));
      }
    }
  });
}

void cmdOk191_Click() {
  const int n = kScalingPage;
  const bool on = plat::Value(n, "chk191") != 0;
  const double divisor = ReadPageNumber(n, "ed191");
  // Dividing by 0 would write infinities into the table.
  if (on && (divisor == 0 || !std::isfinite(divisor))) {
    ShowMessage(MessageInconsistent, PageTarget(n));
    return;
  }
  G.ExportScaleOn = on ? 1 : 0;
  G.ExportDivisor = divisor;
  G.ExportOffset = ReadPageNumber(n, "ed192");
  ClosePage(n, AnswerOk);
}

void cmdCancel192_Click() { ClosePage(kScalingPage, AnswerCancel); }

// ---- Page 18x ----

void ShowSpectrumColumnsPage(int& w) {
  if (!IsSpectrumWindow(w)) return;
  const bool fit = Win[w].HasFit == 1;
  const int e = fit ? CellsToPixelsY(Cells(3.6)) : 0;
  PageSpec spec;
  spec.dialogWindow = kColumnsPage;
  spec.width = 36;
  spec.height = Cells(14, e);
  spec.caption = G.MessageTexts[68];
  spec.spectrumWindow = w;
  spec.pointerGiven = true;
  spec.pointerX = 7.5;
  spec.pointerY = Cells(12.6, e);
  RunPage(spec, [&] {
    const int n = kColumnsPage;
    PageButton(n, "cmdOk181", plat::kNoIndex, 1, Cells(11, e), 13, 1.2, G.ButtonTexts[2], ButtonRole::Default);
    PageButton(n, "cmdCancel182", plat::kNoIndex, 21, Cells(11, e), 13, 1.2, G.ButtonTexts[1],
               ButtonRole::Cancel);
    PageFrame(n, "frm181", plat::kNoIndex, 1, 1, 33, Cells(9, e), G.MessageTexts[69]);
    // Check box k shows message texts[k - 1]. Boxes 5..7 (components, sum, residual) exist only
    // for a fitted window and match the C, SC and R columns of the table.
    static const int texts[7] = {56, 70, 57, 58, 59, 60, 71};
    const int boxes = fit ? 7 : 4;
    for (int k = 1; k <= boxes; ++k)
      PageCheck(n, "chk18" + std::to_string(k), plat::kNoIndex, 2, 2.5 + 1.2 * (k - 1), 25, 1,
                G.MessageTexts[texts[k - 1]], G.ExportColumns[k]);
  });
}

void cmdOk181_Click() {
  const int n = kColumnsPage;
  for (int k = 1; k <= 7; ++k) {
    const std::string name = "chk18" + std::to_string(k);
    if (!plat::ControlExists(n, name)) continue;  // the fit columns keep their flags
    G.ExportColumns[k] = plat::Value(n, name) != 0 ? 1 : 0;
  }
  ClosePage(n, AnswerOk);
}

void cmdCancel182_Click() { ClosePage(kColumnsPage, AnswerCancel); }

// ---- The table ----

std::vector<std::string> SpectrumTableLines(int w) {
  std::vector<std::string> lines;
  if (!IsSpectrumWindow(w)) return lines;
  const WindowRecord& win = Win[w];
  const std::string& sep = G.ColumnSeparator;
  // A chemical-state plot writes at most 100 rows and no header. Each row holds background, sigma,
  // data and then the entry text.
  if (win.WindowKind == ChemicalStatePlot) {
    const int n = std::clamp(static_cast<int>(win.ChemStatePointCount), 0, 100);
    LoadWorkData(w, 1, 1, n);
    LoadWorkBackground(w, 2, 1, n);
    LoadWorkSigma(w, 3, 1, n);
    // A point that a work vector does not hold is written as 0.
    auto at = [](const CheckedVector<double>& v, int i) { return v.Contains(i) ? v[i] : 0.0; };
    for (int i = 1; i <= n; ++i) {
      const std::string& entry = win.ChemStateEntries[i];
      // The text written is everything after the entry's first blank; an entry without a blank
      // gives an empty field.
      const std::size_t blank = entry.find(' ');
      lines.push_back(Trimmed(plat::NumberToText(at(WorkBackground, i))) + sep +
                      Trimmed(plat::NumberToText(at(WorkSigma, i))) + sep +
                      Trimmed(plat::NumberToText(at(WorkData, i))) + sep +
                      Trimmed(blank == std::string::npos ? "" : entry.substr(blank + 1)));
    }
    return lines;
  }
  if (win.WindowKind != SingleSpectrum) return lines;

  const SpectrumHeaderRecord& h = win.SpectrumHeader;
  // The region is clamped to channels 1..PointCount. If it is then empty, the table is only its
  // header line.
  const int first = std::max<int>(win.RegionStart, 1);
  const int last = std::min<int>(win.RegionEnd, h.PointCount);
  // The divisor is checked again here, so an invalid or zero divisor exports the values unscaled
  // and without the offset.
  const bool scale = G.ExportScaleOn == 1 && G.ExportDivisor != 0 && std::isfinite(G.ExportDivisor);
  const double f = scale ? G.ExportDivisor : 1, o = scale ? G.ExportOffset : 0;
  std::vector<std::string> rows(last >= first ? last - first + 1 : 0);
  std::string header = "E";
  for (int i = first; i <= last; ++i) {
    const double e = ShownEnergyOfChannel(win, i);
    // The energy is rounded to three decimals: 284.12345 becomes floor(284123.45 + 0.5) / 1000 =
    // 284.123.
    rows[i - first] = ExportNumber(std::floor(e * 1000 + 0.5) / 1000);
  }
  // Each call adds the column's code to the header and one value to every row. A channel missing
  // from the values is written as 0 before scaling.
  auto column = [&](const std::string& code, const CheckedVector<double>& values, double factor,
                    double offset) {
    header += G.ColumnSeparator + code;
    for (int i = first; i <= last; ++i) {
      const double v = values.Contains(i) ? values[i] : 0;
      rows[i - first] += sep + ExportNumber(v / factor + offset);
    }
  };
  const auto& flags = G.ExportColumns;
  if (flags[1] == 1) {
    // The source as imported, read again from its file.
    const bool read = ReloadSourceData(w) && LoadWindowSource(w);
    if (!read) WorkData.Resize(0);
    // The source is also divided by the window's counts factor, on top of the chosen divisor.
    column("S", WorkData, f * CountsFactor(w), o);
  }
  if (flags[2] == 1) {
    LoadWorkData(w, 1, first, last);
    column("MS", WorkData, f, o);
  }
  if (flags[3] == 1) {
    LoadWorkData(w, 2, first, last);
    column("BG", WorkData, f, o);
  }
  if (flags[4] == 1) {
    LoadWorkData(w, 3, first, last);
    column("ST", WorkData, f, o);
  }
  // The fit columns are written only for a fitted window, whatever their flags say.
  if (win.HasFit == 1) {
    const int peaks = PeaksOf(win);
    if (flags[5] == 1)
      for (int k = 1; k <= peaks; ++k) {
        LoadComponent(w, k, first, last);
        column("C" + plat::NumberToText(k), WorkData, f, o);
      }
    if (flags[6] == 1) {
      LoadComponent(w, peaks + 1, first, last);
      column("SC", WorkData, f, o);
    }
    if (flags[7] == 1) {
      LoadComponent(w, peaks + 2, first, last);
      // The residual column is written as it is, never divided or offset.
      column("R", WorkData, 1, 0);
    }
  }
  // The header goes first and the rows are moved after it, in channel order.
  lines.reserve(rows.size() + 1);
  lines.push_back(header);
  for (std::string& row : rows) lines.push_back(std::move(row));
  return lines;
}

std::string AskTableFile(const std::string& title, const std::string& mask, const std::string& extension) {
  // The dialog filters on the given mask with "*.*" as a second choice, and the empty folder
  // argument leaves the start folder unset.
  return ChooseFileToSave({G.CaptionTexts[15], mask, G.CaptionTexts[14], "*.*"}, mask, extension, "", title);
}

bool FreeSpaceFor(const std::string& path, double bytes, int w) {
  // A failed check shows message MessageNotWritten naming the path, so the caller only has to
  // return.
  if (plat::FreeDiskSpace(path) >= bytes) return true;
  ShowMessageNamingNoted(MessageNotWritten, w, path);
  return false;
}

void ExportSpectrumTable(int& w) {
  if (!IsSpectrumWindow(w)) return;
  const WindowRecord& win = Win[w];
  const std::string path = AskTableFile(G.MessageTexts[94], "*.dat", "dat");
  if (path.empty()) return;
  // The size estimate is 1000 bytes per peak plus 30 per point, with the point part doubled for a
  // fit. With 2 peaks, 500 points and a fit it is 2000 + 30 · 500 · 2 = 32000.
  const double estimate =
      1000.0 * PeaksOf(win) + 30.0 * win.SpectrumHeader.PointCount * (1 + (win.HasFit == 1 ? 1 : 0));
  if (!FreeSpaceFor(path, estimate, w)) return;
  // WriteTableFile shows its own message when the write fails.
  WriteTableFile(path, SpectrumTableLines(w));
}

void RemoveWhatAKilledExportLeft(const std::string& path) {
  std::string folder = FolderOfPath(path);
  // rfind with position 0 tests only whether the path starts with a backslash.
  if (folder.empty()) folder = path.rfind('\\', 0) == 0 ? "\\" : ".";  // the root, or the current folder
  // A file of that name form that an open window reads is the user's.
  plat::RemoveLeftoverTemporaries(folder, FileNameOfPath(path),
                                  [&] { return WindowFilesNamedLikeTemporaries(folder); });
}

bool WriteTableFile(const std::string& path, const std::function<void(plat::FileBuffer&)>& rows) {
  // Leftovers are removed before the write, so a temporary left by an earlier killed export does
  // not stay beside the new table.
  RemoveWhatAKilledExportLeft(path);
  try {
    // Through a temporary file: a failed write leaves an old table whole.
    plat::ReplaceFileWithStream(path, rows);
    return true;
  } catch (const plat::FileError& e) {
    ShowFileNotWrittenMessage(e);
    return false;
  }
}

bool WriteTableFile(const std::string& path, const std::vector<std::string>& lines) {
  // Each string becomes one line of the file, in order.
  return WriteTableFile(path, [&lines](plat::FileBuffer& out) {
    for (const std::string& line : lines) out.Line(line);
  });
}

void RunSpectrumTableCommand(int w) {
  if (!IsSpectrumWindow(w) || !Win[w].WindowOpen) return;
  // A single spectrum must pass page 19x and then page 18x with OK before it is written. A
  // chemical-state plot is written at once, and any other window kind is not written at all.
  if (Win[w].WindowKind == SingleSpectrum) {
    ShowExportScalingPage(w);
    if (G.DialogResult != AnswerOk) return;
    ShowSpectrumColumnsPage(w);
    if (G.DialogResult != AnswerOk) return;
    ExportSpectrumTable(w);
  } else if (Win[w].WindowKind == ChemicalStatePlot) {
    ExportSpectrumTable(w);
  }
}

void RegisterExportPageEvents() {
  // Each event name is the control name followed by "_Click", so renaming a control on the pages
  // means renaming its entry here too.
  RegisterEvent("cmdOk191_Click", [](plat::EventArgs&) { cmdOk191_Click(); });
  RegisterEvent("cmdCancel192_Click", [](plat::EventArgs&) { cmdCancel192_Click(); });
  RegisterEvent("cmdOk181_Click", [](plat::EventArgs&) { cmdOk181_Click(); });
  RegisterEvent("cmdCancel182_Click", [](plat::EventArgs&) { cmdCancel182_Click(); });
}

}  // namespace sorvan
