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

// The guide lines at +-1 across window w's residual strip, whose middle row
// is `middle` and height `height`, G.ResidualScale pixels per unit, when they
// fall inside it, and their labels "1" and "-1" left of the strip where the
// window shows its intensity scale and the ticks of +-1 have room (a redraw
// and a fit draw them alike). The drawing colour is the frame's afterwards.
void DrawResidualGuides(int w, double middle, double height);

}  // namespace sorvan
