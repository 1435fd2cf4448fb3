// The Windows menu (see shell/menu_windows.h).
#include "shell/menu_windows.h"

#include "core/menu_commands.h"
#include "core/model.h"
#include "core/paramset.h"
#include "core/window_state.h"
#include "display/redraw.h"
#include "platform/app.h"
#include "platform/forms.h"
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
    ResetWindowState(w);
    ReadDefaultParameterSet(w);
  }
  UpdateMenuState(G.CurrentWindow);
}

using enum CommandGroup;
using enum Enabling;

// clang-format off
constexpr CommandRow kWindowsRows[] = {
    {.command = CmdArrangeWindowsA, .group = Windows, .actsOnCurrentWindow = false, .enabling = Window,
     .toolbarAction = 67, .run = OnArrangeWindowsA, .menuText = 77},
    {.command = CmdArrangeWindowsB, .group = Windows, .actsOnCurrentWindow = false, .enabling = Window,
     .toolbarAction = 68, .run = OnArrangeWindowsB, .menuText = 78},
    {.command = CmdCloseAllWindows, .group = Windows, .actsOnCurrentWindow = false, .enabling = Window,
     .toolbarAction = 69, .run = OnCloseAllWindows, .menuText = 79},
};
// clang-format on

}  // namespace

std::span<const CommandRow> WindowsMenuRows() { return kWindowsRows; }

}  // namespace sorvan
