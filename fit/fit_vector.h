// The fit arrays and the fit vector: sizing them for a window, completing the
// limit tables, and converting a window's peak table (heights, energies in eV
// on the current axis, full widths at half maximum, absolute partner values)
// to the fit vector (channels, half widths in channels, partner ratios) and
// back, for independent peaks and for peaks relative to the first.
#pragma once

// The load and store convert with ChannelOfEnergy / EnergyOfChannel.
#include "core/channel_energy.h"

namespace sorvan {

// value / divisor, or 0 where the divisor is 0 (a partner's ratio to an
// entry that is 0).
double FitRatio(double value, double divisor);

// The error of a doublet partner's Lorentz share m = x3 x4 (raw error t):
// never more than the larger of m's distances to 0 and 1.
double LimitPartnerShareError(double share, double error);

// True when the window's peak type is the doublet type (`PeakTypeOf`).
bool IsDoubletWindow(int w);

// Size the fit arrays (and the window's component matrix) for window w.
// AllocFitArraysGaussLorentz sizes them for the Gauss-Lorentz shape;
// AllocFitArraysDoniachSunjic, whatever its name, for every shape judged on
// whole curves (`CurvePeakFitModel`: one more fit entry and a curve per
// peak, G.PeakCurves), the Doniach-Sunjic shape and any shape added so, and
// for the transmission editor's one peak.
void AllocFitArraysGaussLorentz(int w);
void AllocFitArraysDoniachSunjic(int w);

// Fill G.FitVector, the fit limits and G.ParameterScale from w's peak table.
// A window whose energy step is 0 cannot be converted to channels: nothing
// is loaded and false is returned.
bool LoadFitParameters(int w);
bool LoadFitParametersRelative(int w);

// Write G.FitVector, the areas and the last statistics back into w's tables.
void StoreFitParameters(int w);
void StoreFitParametersRelative(int w);

// Give empty or out-of-range limit cells their defaults, keep position
// limits inside the spectrum and put the main entries' start values
// (height, shape, position, width, asymmetry) inside their limits.
void CompleteLimitTables(int w);
void CompleteLimitTablesRelative(int w);

}  // namespace sorvan
