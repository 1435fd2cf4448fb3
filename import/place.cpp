/*
 * Places imported spectra into spectrum windows once a reader has filled the store.
 * PlaceImportedSpectra runs after a reader: it sets the menu flags, and in depth-profile mode it
 * first asks for blocks and reads the chosen regions. It then offers the spectrum choice, and on
 * OK PlaceChosenSpectra puts each chosen header index into the lowest free window. Window 0's
 * ImportFormat is copied to every placed window as its source format.
 */
#include "import/place.h"

#include <algorithm>
#include <string>

#include "core/count_rate.h"
#include "core/menu_commands.h"
#include "core/messages.h"
#include "core/model.h"
#include "core/model_codes.h"
#include "core/store.h"
#include "core/window_state.h"
#include "display/ranges.h"
#include "display/redraw.h"
#include "display/windows.h"
#include "import/formats.h"
#include "import/import_pages.h"
#include "import/reader_support.h"
#include "platform/menus.h"
#include "platform/text.h"
#include "shell/menu_state.h"

namespace sorvan {

namespace {

// Keeps a menu flag (0 enabled, 1 grayed) and applies it to the bar at once.
void SetMenuFlag(Int32& flag, int command, int flags) {
  // The flag is kept even when no menu bar exists, so it can be applied when a bar is built.
  flag = flags;
  const int bar = plat::CurrentMenuBar();
  if (bar != 0) plat::EnableMenuItem(bar, command, flags);
}

// True when header index h holds a spectrum whose values are in the store.
bool HoldsSpectrum(int h) {
  // Index 0 means the header index has no spectrum; a point count of zero, or fewer stored values
  // than PointCount, also rejects it.
  const int k = SpectrumOfHeaderIndex(h);
  if (k == 0) return false;
  const int n = ImportedHeader[h].PointCount;
  return n >= 1 && ImportedValues[k].Upper() >= n;
}

}  // namespace

int LowestFreeSpectrumWindow() {
  // Returns kMaxWindows + 1 when every window is open, which callers test for.
  int w = 1;
  while (w <= kMaxWindows && Win[w].WindowOpen) ++w;
  return w;
}

std::string ChosenBlockListText() {
  std::string list;
  // The count is clamped so a BlockCount beyond the array, or below zero, reads no element outside
  // it.
  const int count = std::clamp<int>(G.BlockCount, 0, G.ChosenDepthBlocks.upper());
  for (int r = 1; r <= count; ++r) list += plat::NumberToText(G.ChosenDepthBlocks[r]);
  return list;
}

void ReadChosenDepthProfileRegions() {
  if (const ImportFormatInfo* profile = DepthProfileFormatRead()) {
    Win[0].ImportFormat = static_cast<Byte>(profile->code);
    G.BlockCount = static_cast<Int16>(profile->depthProfileRegions());
    profile->readDepthProfileRegions(G.CurrentWindow);
  }
  G.ChosenBlockList = ChosenBlockListText();
}

void PlaceChosenSpectra() {
  // ChosenBlocks is indexed from 0, hence upper() + 1 as the largest count.
  const int count = std::clamp<int>(G.ChosenBlockCount, 0, G.ChosenBlocks.upper() + 1);
  for (int i = 0; i < count; ++i) {
    const int h = G.ChosenBlocks[i];
    if (!HoldsSpectrum(h)) continue;
    const int w = LowestFreeSpectrumWindow();
    if (w > kMaxWindows) {
      // Windows placed before this point stay open; the remaining choices are dropped.
      ShowMessageNoted(MessageNoFreeWindow, w);
      return;
    }
    WindowRecord& win = Win[w];
    win.SourceBlockList = G.ChosenBlockList;
    win.SourceSpectrumIndex = static_cast<Int16>(h);
    win.ImportFormat = Win[0].ImportFormat;
    AssignImportedToWindow(w, h);
    LoadImportedSpectrum(h);
    const int n = win.SpectrumHeader.PointCount;
    if (G.CpsMode == 1) {
      // In counts-per-second mode the loaded values are divided before ranges are computed, so the
      // ranges describe the scaled data.
      const double f =
          CountsPerSecondDivisor(win.SpectrumHeader.ScanCount, win.SpectrumHeader.DwellTime);
      for (int p = 1; p <= n && p <= WorkData.Upper(); ++p) WorkData[p] /= f;
    }
    ComputeIntensityRange(w);
    ComputeEnergyRange(w);
    DimSlotData(w);
    StoreWorkData(w, 1);
    // The cursor spans the whole spectrum, 1 to PointCount.
    G.CursorStart = 1;
    G.CursorEnd = static_cast<Int16>(n);
    OpenSpectrumWindow(w, ImportedHeader[h].Name);
    RedrawWindow(w);
    G.CurrentWindow = static_cast<Byte>(w);
  }
}

void PlaceImportedSpectra() {
  if (G.SpectraReadCount != 0) {
    SetMenuFlag(G.FileBlocksItemFlag, CmdOpenFileBlocks, plat::kMenuEnabled);
    const bool depthProfile = plat::Left(G.ImportMode, 3) == "SDP";
    if (depthProfile) {
      SetMenuFlag(G.DepthProfileItemFlag, CmdOpenDepthProfileBlocks, plat::kMenuEnabled);
      UpdateMenuState(0);
      if (ImportPageHooks().blockChoicePage) ImportPageHooks().blockChoicePage(G.CurrentWindow);
      // The block page's answer is put back after the regions are read, so the test below judges
      // the user's answer and not what the reading left in DialogResult.
      const int answer = G.DialogResult;
      ReadChosenDepthProfileRegions();
      G.DialogResult = static_cast<Int16>(answer);
    } else {
      SetMenuFlag(G.DepthProfileItemFlag, CmdOpenDepthProfileBlocks, plat::kMenuGrayed);
    }
    const bool offerSpectra = G.ImportMode == "NORM" || G.ImportMode == "MAP" ||
                              (depthProfile && G.DialogResult == AnswerOk);
    if (offerSpectra) {
      G.ChosenBlockCount = 0;
      if (ImportPageHooks().spectrumChoicePage) ImportPageHooks().spectrumChoicePage();
      if (G.ChosenBlockCount > 0) {
        // A state with spectra: the spectrum popups and items are usable,
        // the language can no longer be switched.
        G.SpectrumPopupsFlag = plat::kMenuEnabled;
        G.SpectrumItemsFlag = plat::kMenuEnabled;
        G.LanguagePopupFlag = plat::kMenuGrayed;
      }
      if (G.DialogResult == AnswerOk) PlaceChosenSpectra();
    }
  }
  // An import that read nothing falls back to SpectraReadSaved.
  if (G.SpectraReadCount == 0) G.SpectraReadCount = G.SpectraReadSaved;
}

}  // namespace sorvan
