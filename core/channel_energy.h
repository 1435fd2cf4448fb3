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

// The energy on the axis shown of a spectrum's point of kinetic energy
// `kinetic` (E0 + s (i - 1)) as the fit's limit tables take it for the ends
// of the spectrum and of its region: the offset and then the shift added to
// it; on the binding axis the excitation energy less that, rounded half up
// to 1 meV, the precision the limit pages show, so that a limit typed at an
// end's energy as shown lies at that end.
double LimitEnergyOfKinetic(const WindowRecord& win, double kinetic);

// The fit's conversions between channels (fractional, 1-based) and energies on
// the axis shown. They sum the window's origin (E0 + offset + shift) first, as
// every stored fit was computed with it.
double EnergyOfChannel(int w, double channel);
double ChannelOfEnergy(int w, double energy);

}  // namespace sorvan
