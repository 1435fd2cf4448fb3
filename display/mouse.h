// Mouse on spectrum windows: the cursor readout in the caption, the picking
// of a processing range, point editing and the toggles of the views of
// several spectra.
#pragma once
#include "display/frame.h"  // LayOutSingleSpectrum

namespace sorvan {

// Handles a mouse move or press on spectrum window w. Reads the pointer from
// the platform (the event's own arguments are not used), leaves the cursor
// values (CursorChannel, CursorEnergy, CursorIntensity, MouseIntensity,
// PickedHeight) and the region pick (RegionPickState, CursorStart,
// CursorEnd), writes the readout into the window's caption, places a
// waiting label and fills open dialog pages from the cursor. A window that
// stands aside while a page waits for another (WindowStandsAside) only
// gives the open line identification page its readout.
void HandleWindowMouse(int w);

// The single-spectrum part: layout, the point under the pointer, point
// editing and region picking (when `act`), then the cursor energy and
// intensity.
void HandleSpectrumMouse(int w, bool act);

// The pointer row y turned into an intensity on window w's intensity axis;
// 0 for a window that was never drawn.
double IntensityAtRow(int w, double y);

// Runs when a left click has taken the start of a region pick on window w
// (CursorStart holds it): the processing part sets it at start-up, so that
// the background page's new segment is extended from that click. Not set,
// the click only takes the start.
using RegionStartHook = void (*)(int w);
RegionStartHook& RegionStartPickedHook();

// Ends a region pick that was started in window w (its window closes): the
// pick no longer acts on a window that is gone, nor on the next spectrum
// placed in it.
void EndRegionPickOf(int w);

}  // namespace sorvan
