// The Windows menu (see shell/menu_windows.h).
#include "shell/menu_windows.h"

#include <iterator>
#include <vector>

#include "core/menu_commands.h"
#include "core/model.h"
#include "core/paramset.h"
#include "core/quantification_rows.h"
#include "core/window_state.h"
#include "display/redraw.h"
#include "platform/app.h"
#include "platform/forms.h"
#include "shell/menu_bar.h"
#include "shell/menu_state.h"

namespace sorvan {

namespace {

// Every open window drawn again for its new size and shown at the next
// repaint: a window the arrangement resized without a resize event of its
// own (one the user had just resized, say) would keep its old picture.
void RedrawAllWindows() {
  for (int w = 1; w <= kMaxWindows; ++w)
    if (Win[w].WindowOpen && plat::SpectrumWindowOpen(w)) RedrawWindow(w);
}

// Cascade and tile (platform/app.h).
void OnArrangeWindowsA(int) {
  plat::ArrangeCascade();
  RedrawAllWindows();
}

void OnArrangeWindowsB(int) {
  plat::ArrangeTile();
  RedrawAllWindows();
}

// Closes every open window; each closed window takes the default peak table
// of its line shape again.
void OnCloseAllWindows(int) {
  G.GlobalEnergyOffset = 0;
  for (int w = 1; w <= kMaxWindows; ++w) {
    if (!Win[w].WindowOpen) continue;
    // The window's own close event does the display's part; the steps
    // below bring the window to its closed state either way.
    if (plat::SpectrumWindowOpen(w)) plat::CloseSpectrumWindow(w);
    if (plat::SpectrumWindowOpen(w)) plat::DestroySpectrumWindow(w);
    Win[w].WindowOpen = false;
    LeaveQuantification(w);
    ResetWindowState(w);
    ClearClosedWindowResults(w);
    ReadDefaultParameterSet(w);
  }
  UpdateMenuState(G.CurrentWindow);
}

using namespace row_columns;

// clang-format off
constexpr CommandRow kRows[] = {
    // name                            menu            window   enabling             button  handler
    {CmdArrangeWindowsA,                Windows,        Any,     Window,              67, OnArrangeWindowsA},
    {CmdArrangeWindowsB,                Windows,        Any,     Window,              68, OnArrangeWindowsB},
    {CmdCloseAllWindows,                Windows,        Any,     Window,              69, OnCloseAllWindows},
};
// clang-format on

}  // namespace

void AppendWindowsMenuRows(std::vector<CommandRow>& rows) {
  rows.insert(rows.end(), std::begin(kRows), std::end(kRows));
}

void BuildWindowsMenu() {
  using namespace menu_items;
  const int windows = NewPopup(PopupWindows);
  Item(windows, CmdArrangeWindowsA, M(77));
  Item(windows, CmdArrangeWindowsB, M(78));
  Item(windows, CmdCloseAllWindows, M(79));
}

}  // namespace sorvan
