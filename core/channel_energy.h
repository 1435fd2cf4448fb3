// The energy of a channel of a window's spectrum and the channel of an
// energy: the start energy, the energy step, the window's own shift and the
// offset of all windows, on the kinetic axis or the axis shown.
#pragma once

#include "core/model.h"

namespace sorvan {

// Kinetic energy of channel i (1-based): E0 + s (i - 1) + shift + offset,
// summed in that order.
double KineticEnergyOfChannel(const WindowRecord& win, double i);

// The same energy on the axis shown (binding: the excitation energy less it).
double ShownEnergyOfChannel(const WindowRecord& win, double i);
// The binding energy of channel i as the extremes of the intensity range
// take it: the excitation energy less the offset, the shift and E0 + s (i - 1),
// in that order.
double BindingEnergyOfChannel(const WindowRecord& win, double i);

// The fit's conversions between channels (fractional, 1-based) and energies on
// the axis shown. They sum the window's origin (E0 + offset + shift) first, as
// every stored fit was computed with it.
double EnergyOfChannel(int w, double channel);
double ChannelOfEnergy(int w, double energy);

}  // namespace sorvan
