// The option list page (page 5x) in its two modes: the number of points
// averaged at the ends of a processing region and used as the smoothing and
// derivative window (CmdAveragingPoints), and the choice of the toolbar's
// actions and the size of its buttons (CmdCustomiseToolbar).
#pragma once

#include "core/menu_commands.h"
#include "core/presetting.h"  // kToolbarButtonSizeMin, kToolbarButtonSizeMax

namespace sorvan {

inline constexpr int kOptionListAveraging = CmdAveragingPoints;
inline constexpr int kOptionListToolbar = CmdCustomiseToolbar;

// Shows the page in `mode` (kOptionListAveraging or kOptionListToolbar) and
// waits. Its buttons leave DialogResult alone; closing the page by its close
// box sets it to 2, as for every page (PageClosedByUser).
void ShowOptionListPage(int mode);

// Handlers.
void cmdOK51_Click();
void cmdOK54_Click();
void cmdOK55_Click();
void cmdCancel52_Click();
void RegisterOptionListPageEvents();

}  // namespace sorvan
