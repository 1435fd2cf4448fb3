// Page 22x: the texts, labels and axis settings of a spectrum window. This
// file shows the page in its mode, lays out the controls every axis and
// member mode shares, and holds the buttons; the modes' own layouts and
// stores stand in dialogs/window_texts_*.cpp.
#include "dialogs/window_texts_page.h"

#include <algorithm>
#include <string>

#include "core/events.h"
#include "core/model.h"
#include "dialogs/window_texts_internal.h"
#include "display/redraw.h"
#include "pagekit/page.h"
#include "platform/controls.h"

namespace sorvan {

namespace window_texts {

// One state serves the whole run and is made on first use; allWindows outlives the page, while
// ShowWindowTextsPage resets mode and labelAdded at each showing.
PageState& State() {
  static PageState state;
  return state;
}

namespace {

// The all-windows option and the four buttons of the axis and member pages,
// from row y down.
void BuildCommonControls(int w, double x, double y) {
  const int n = kPage;
  const auto none = plat::kNoIndex;
  // Below the all-windows box at y come cmd223 (defaults) and cmd224 (store without closing) at y
  // + 1.4, then OK and Cancel at y + 2.9.
  const std::string all = Win[w].WindowKind == SingleSpectrum ? G.LabelTexts[166] : G.LabelTexts[209];
  PageCheck(n, "chk2214", none, x, y, 28, 1, WithoutMnemonic(all), State().allWindows ? 1 : 0);
  PageButton(n, "cmd223", none, x, y + 1.4, 13, 1.2, WithoutMnemonic(G.LabelTexts[164]));
  PageButton(n, "cmd224", none, x + 15, y + 1.4, 13, 1.2, WithoutMnemonic(G.LabelTexts[122]));
  PageButton(n, "cmdOk221", none, x, y + 2.9, 13, 1.2, G.ButtonTexts[2], ButtonRole::Default);
  PageButton(n, "cmdCancel222", none, x + 15, y + 2.9, 13, 1.2, G.ButtonTexts[1], ButtonRole::Cancel);
}

// The Defaults button: the mode's settings of w back to their defaults, and
// with the all-windows option those of the open windows the mode reaches.
void ApplyDefaults(int w) {
  PageState& g = State();
  WindowRecord& win = Win[w];
  // The box is read from the page, since cmd223_Click closes and rebuilds the page right after
  // this.
  const bool all = Checked("chk2214");
  g.allWindows = all;
  // One grid value serves every window reached: the page's box, or w's own value when the box is
  // not shown.
  const Byte grid = CheckOr("chk2216", win.MemberGridLines);
  for (int v = 1; v <= kMaxWindows; ++v) {
    // w is always reset; other windows are reset only when the option is on and they are open.
    if (v != w && !(all && Win[v].WindowOpen)) continue;
    WindowRecord& target = Win[v];
    switch (g.mode) {
      case kTextsMemberLabels:
      case kTextsMemberAxis:
        // Member defaults reach windows on w's grid with w's member count, energy defaults reach
        // those on w's grid, and intensity defaults reach every open window.
        if (v != w && (!SameGridAs(w, v) || target.MemberCount != win.MemberCount)) continue;
        MemberDefaults(target, grid);
        break;
      case kTextsEnergyAxis:
        if (v != w && !SameGridAs(w, v)) continue;
        EnergyDefaults(target);
        break;
      case kTextsIntensityAxis: IntensityDefaults(target); break;
      // Label modes have no defaults, so nothing is redrawn.
      default: continue;
    }
    if (target.WindowOpen) RedrawWindow(v);
  }
}

// ---- Showing ----

void BuildPage(int w) {
  switch (State().mode) {
    case kTextsMemberLabels: {
      BuildMemberLabelsPage(w);
      int columns = 1, rows = 1;
      CountMemberColumns(std::clamp<int>(Win[w].MemberCount, 0, 99) + 1, columns, rows);
      // The shared controls follow the member fields: 45 fields give 21 rows, so the controls
      // start at row 26.
      BuildCommonControls(w, 1, rows + 5.0);
      break;
    }
    case kTextsMemberAxis:
      BuildMemberAxisPage(w);
      BuildCommonControls(w, 1, 10.6);
      break;
    case kTextsEnergyAxis:
      BuildEnergyAxisPage(w);
      BuildCommonControls(w, 1, 8.9);
      break;
    case kTextsIntensityAxis:
      BuildIntensityAxisPage(w);
      BuildCommonControls(w, 1, 14.9);
      break;
    // Label modes bring their own OK and Cancel and no shared controls.
    default: BuildLabelPage(w); break;
  }
}

void PageSize(int w, PageSpec& spec) {
  const PageState& g = State();
  switch (g.mode) {
    case kTextsMemberLabels: {
      int columns = 1, rows = 1;
      CountMemberColumns(std::clamp<int>(Win[w].MemberCount, 0, 99) + 1, columns, rows);
      // Each extra column of fields adds 28: 3 columns give a width of 83, and 21 rows give a
      // height of 32.
      spec.width = 27 + 28 * (columns - 1);
      spec.height = 11 + rows;
      spec.caption = WithoutMnemonic(G.LabelTexts[152]);
      break;
    }
    case kTextsMemberAxis:
      spec.width = 31;
      spec.height = 15.5;
      spec.caption = WithoutMnemonic(G.LabelTexts[153]);
      break;
    case kTextsEnergyAxis:
      spec.width = 31;
      spec.height = 14.4;
      spec.caption = WithoutMnemonic(G.LabelTexts[157]);
      break;
    case kTextsIntensityAxis:
      spec.width = 31;
      spec.height = 20.5;
      spec.caption = WithoutMnemonic(G.LabelTexts[158]);
      break;
    default:
      spec.width = 31;
      // One row per label field: 3 fields give a height of 7, and no fields give 4.
      spec.height = 5 + g.fields - 1;
      spec.caption = WithoutMnemonic(G.LabelTexts[g.mode == kTextsTitleLabels ? 179 : 180]);
      break;
  }
}

int TargetWindow() {
  const int w = PageWindow(kPage);
  // Falls back on the current window when the page's window is not a spectrum window.
  return IsSpectrumWindow(w) ? w : G.CurrentWindow;
}

}  // namespace

}  // namespace window_texts

using namespace window_texts;

void ShowWindowTextsPage(int w) {
  if (!IsSpectrumWindow(w) || !Win[w].WindowOpen || !PageCanOpen(kPage)) return;
  const int mode = G.CommandId;
  if (!IsLabelMode(mode) && !IsMemberMode(mode) && mode != kTextsEnergyAxis && mode != kTextsIntensityAxis)
    return;
  PageState& g = State();
  g.mode = mode;
  g.labelAdded = false;
  if (IsLabelMode(mode)) {
    AddModeLabel(w);
  } else if (G.DialogResult == AnswerNone) {
    TakeCancelCopy(w);
  }
  PageSpec spec;
  spec.dialogWindow = kPage;
  spec.spectrumWindow = w;
  PageSize(w, spec);
  spec.firstEntry = kField;
  spec.firstEntryIndex = 1;
  // A window with no label fields has no entry to focus.
  if (IsLabelMode(mode) && g.fields == 0) spec.firstEntry.clear();
  RunPage(spec, [w] { BuildPage(w); });
}

bool StoreWindowTexts(int w) {
  if (!IsSpectrumWindow(w)) return false;
  const PageState& g = State();
  // Cancel puts the copy back instead of reading the page.
  if (G.DialogResult == AnswerWindowTextsCancel) {
    PutBackCancelCopy(w);
    RedrawWindow(w);
    return true;
  }
  if (IsLabelMode(g.mode)) {
    StoreLabels(w);
    return true;
  }
  if (IsMemberMode(g.mode)) {
    StoreMembers(w);
    return true;
  }
  // These two return false on an unusable range, which keeps the page open.
  if (g.mode == kTextsEnergyAxis) return StoreEnergyAxis(w);
  if (g.mode == kTextsIntensityAxis) return StoreIntensityAxis(w);
  return false;
}

void cmdOk221_Click() {
  const int w = TargetWindow();
  if (!StoreWindowTexts(w)) return;  // the page stays open for a correction
  ClosePage(kPage, -1);
}

void cmdCancel222_Click() {
  const int w = TargetWindow();
  // Label modes have no Cancel copy: only the label that this showing added is deleted.
  if (IsLabelMode(State().mode)) {
    DropAddedLabel(w);
  } else {
    G.DialogResult = AnswerWindowTextsCancel;
    StoreWindowTexts(w);
  }
  ClosePage(kPage, 0);
  // Afterwards no label waits for a click, and the next showing takes a fresh Cancel copy.
  G.PendingTitleWindow = kNoWindow;
  G.PendingLabelWindow = kNoWindow;
  G.DialogResult = AnswerNone;
}

void cmd223_Click() {
  const int w = TargetWindow();
  if (!IsSpectrumWindow(w) || IsLabelMode(State().mode)) return;
  ApplyDefaults(w);
  // Marks the reopening so that no new Cancel copy is taken, and puts back the mode that
  // ShowWindowTextsPage reads from G.CommandId.
  G.DialogResult = AnswerWindowTextsDefaults;
  ClosePage(kPage, -1);
  G.CommandId = static_cast<Int16>(State().mode);
  ShowWindowTextsPage(w);
}

// Stores the page's values without closing the page.
void cmd224_Click() { StoreWindowTexts(TargetWindow()); }

void RegisterWindowTextsPageEvents() {
  RegisterEvent("cmdOk221_Click", [](plat::EventArgs&) { cmdOk221_Click(); });
  RegisterEvent("cmdCancel222_Click", [](plat::EventArgs&) { cmdCancel222_Click(); });
  RegisterEvent("cmd223_Click", [](plat::EventArgs&) { cmd223_Click(); });
  RegisterEvent("cmd224_Click", [](plat::EventArgs&) { cmd224_Click(); });
}

}  // namespace sorvan
