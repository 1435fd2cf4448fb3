// Redraw of a window: ranges, frame and curves, cursor line, residual curve,
// satellite preview, label controls, and the menu state at the end.
#pragma once

namespace sorvan {

// Redraws window w completely and ends with UpdateMenuState(w). A window
// that is not open is not drawn; the menus are still updated.
void RedrawWindow(int w);

// Takes the energy and intensity ranges of the working data and, in an open
// window, draws the frame and the spectrum from it alone, shown at once:
// what a procedure shows of a spectrum it has just changed.
void DrawWorkingSpectrum(int w);

}  // namespace sorvan
