// Redraw of a window: ranges, frame and curves, cursor line, residual curve,
// satellite preview, label controls, and the menu state at the end (of the
// current window).
#pragma once

namespace sorvan {

// Redraws window w completely; when w is the current window it ends with
// UpdateMenuState(w) (also when it is not open and so not drawn), while a
// window drawn beside it leaves the menus, the toolbar and the cursor pair
// to the current window. Only the current window shows the cursor line of a
// region pick that waits.
void RedrawWindow(int w);

// Takes the energy and intensity ranges of the working data and, in an open
// window, draws the frame and the spectrum from it alone, shown at once:
// what a procedure shows of a spectrum it has just changed.
void DrawWorkingSpectrum(int w);

// The guide lines at +-1 across window w's residual strip, whose middle row
// is `middle` and height `height`, G.ResidualScale pixels per unit, when they
// fall inside it, and their labels "1" and "-1" left of the strip where the
// window shows its intensity scale and the ticks of +-1 have room (a redraw
// and a fit draw them alike). When it draws the labels, the drawing colour
// is the frame's afterwards.
void DrawResidualGuides(int w, double middle, double height);

}  // namespace sorvan
