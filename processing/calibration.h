// Energy calibration of the windows: the total energy correction of one
// window, the offset shared by all windows, and the fitted peak positions
// that move along so that a fit stays on its peaks.
#pragma once

namespace sorvan {

// Moves the fitted peak positions of window w by a change `delta` of its
// total energy correction: on a binding-energy display every moved entry
// decreases by delta, on a kinetic display it increases. Independent peaks:
// the positions of main line and partner and the limits of the main
// position of every peak; peaks relative to the first: peak 1's main
// position and its limits only.
void MovePeakPositions(int w, double delta);

// True when window w can take `total` as its total energy correction: a
// finite value whose size is no larger than the largest of the sizes of the
// window's excitation energy, start energy and end energy. No photoelectron
// has more energy than the excitation, so a shift beyond it is no
// calibration, and peak positions moved by it lose every digit when it is
// taken back.
bool CorrectionFits(int w, double total);
// True when every open spectrum window can take the shared offset `offset`
// together with its own correction (views and chemical-state plots do not
// take it).
bool GlobalOffsetFits(double offset);

// Window w's total correction becomes `total` (its EnergyShift the part
// beyond the shared offset); the peaks of an open fitted window move by
// `delta`, the change of the total.
void SetWindowEnergyCorrection(int w, double total, double delta);
// The offset shared by all windows becomes `offset`; the peaks of every open
// fitted window move by `delta`, and every open window is redrawn.
void SetGlobalEnergyOffset(double offset, double delta);

}  // namespace sorvan
