// Reverting a spectrum and reloading a window's source.
#include "processing/revert.h"

#include <string>

#include "core/count_rate.h"
#include "core/messages.h"
#include "core/model.h"
#include "core/model_codes.h"
#include "core/paramset.h"
#include "core/store.h"
#include "core/window_state.h"
#include "display/ranges.h"
#include "display/redraw.h"
#include "display/run_redraws.h"
#include "import/formats.h"
#include "import/reader_support.h"
#include "platform/files.h"
#include "platform/labels.h"
#include "shell/menu_state.h"

namespace sorvan {

namespace {

// Whether the last reload found a plain (not depth-profile, not map) file.
bool g_lastReadNormal = true;

// The imported spectrum of header index h holds values.
bool HoldsSpectrum(int h) {
  const int k = SpectrumOfHeaderIndex(h);
  return k >= 1 && ImportedValues[k].Upper() >= 1;
}

}  // namespace

bool ReloadSourceData(int w) {
  if (!IsSpectrumWindow(w)) return false;
  WindowRecord& win = Win[w];
  bool ok = true;
  if (win.SourcePath != G.SourceFilePath || win.SourceBlockList != G.ChosenBlockList) {
    const int code = FormatOfCode(win.ImportFormat);
    ok = !win.SourcePath.empty() && plat::FileExists(win.SourcePath);
    bool said = false;
    if (ok) {
      // A refusal of the reader names the file: the user did not just
      // choose it.
      const SourceReread reread(win.SourcePath);
      // The reader reads the file named here; the store counts as holding
      // it only when the read succeeded. A reader that refuses the file
      // before it changes the store (a parameter file no longer of its
      // form) would leave another file's spectra there to be taken for
      // this one's: they go first.
      EraseImportedSpectra();
      G.SourceFilePath = win.SourcePath;
      G.ChosenBlockList = win.SourceBlockList;
      Win[0].ImportFormat = static_cast<Byte>(code);
      win.ImportFormat = static_cast<Byte>(code + 1);
      try {
        ok = ReadSourceAgain(code, w) && HoldsSpectrum(win.SourceSpectrumIndex);
      } catch (const plat::FileError&) {
        ok = false;
      }
      win.ImportFormat = static_cast<Byte>(code);
      g_lastReadNormal = G.ImportMode == "NORM";
      said = reread.Said();
    }
    if (!ok) {
      // Whatever the store holds now belongs to no file that can be named.
      G.SourceFilePath.clear();
      G.ChosenBlockList.clear();
      // Said once, naming the file with what is wrong with it: gone, no
      // plain file, or there but not readable.
      if (!said) ShowFileNotReadMessage(w, win.SourcePath);
    }
  }
  ShowDepthProfileItemAfterReload(g_lastReadNormal);
  return ok;
}

void RevertSpectrum(int w) {
  if (!IsSpectrumWindow(w) || Win[w].WindowKind != SingleSpectrum) return;
  // Nothing is thrown away unless the measured values can be had again,
  // all of the window's points of them.
  if (!ReloadSourceData(w)) return;
  if (!LoadWindowSource(w)) {
    ShowMessageNoted(MessageUnexpectedData, w);
    return;
  }
  WindowRecord& win = Win[w];
  ReadDefaultParameterSet(w);

  for (int k = 1; k <= 100; ++k) {
    const int L = (w - 1) * 100 + k;
    Labels[L].AnnotationText.clear();
    Labels[L].TitleLabelText.clear();
  }
  plat::DeleteWindowLabels(w);
  win.AnnotationCount = 0;
  win.TitleLabelCount = 0;

  ResetWindowState(w);
  const int points = WindowPointCount(w);
  win.RegionStart = 1;
  win.RegionEnd = static_cast<Int16>(points);
  win.RegionLength = static_cast<Int16>(points);
  G.CursorStart = 1;
  G.CursorEnd = static_cast<Int16>(points);

  // The background goes; the removed satellite curve (column 3) stays.
  if (!SlotData[w].Contains(points, 3)) DimSlotData(w);
  for (int i = 0; i <= points; ++i) SlotData[w](i, 2) = 0;

  if (G.CpsMode == 1) {
    const double f = CountsPerSecondDivisor(win.SpectrumHeader);
    for (int i = 1; i <= points; ++i) WorkData[i] /= f;
  }
  StoreWorkData(w, 1);
  UpdateMenuState(w);
  ComputeIntensityRange(w);
  ComputeEnergyRange(w);
  RedrawWindow(w);
  // The caption the window was opened with (the spectrum's name), not the
  // statistics of the fit just thrown away.
  SetRunCaption(w, [name = win.SpectrumHeader.Name] { return name; });
}

}  // namespace sorvan
