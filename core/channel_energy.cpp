// Channel energies of a window's spectrum.
#include "core/channel_energy.h"

#include <cmath>

namespace sorvan {

namespace {

// True when the energy axis mode is 0, the binding axis; any other mode is taken as kinetic.
bool Binding() { return G.EnergyAxisMode == 0; }

// Sums start energy, then the global offset, then the window's shift, so the two fit conversions
// below round alike.
double Origin(const WindowRecord& win) {
  return win.SpectrumHeader.StartEnergy + G.GlobalEnergyOffset + win.EnergyShift;
}

}  // namespace

double KineticEnergyOfChannel(const WindowRecord& win, double i) {
  const SpectrumHeaderRecord& h = win.SpectrumHeader;
  return h.StartEnergy + h.EnergyStep * (i - 1) + win.EnergyShift + G.GlobalEnergyOffset;
}

double ShownEnergyOfChannel(const WindowRecord& win, double i) {
  const double kinetic = KineticEnergyOfChannel(win, i);
  // On the binding axis the kinetic sum is subtracted from the excitation energy as a whole.
  return Binding() ? win.SpectrumHeader.ExcitationEnergy - kinetic : kinetic;
}

double BindingEnergyOfChannel(const WindowRecord& win, double i) {
  const SpectrumHeaderRecord& h = win.SpectrumHeader;
  // Subtracts offset and shift before the channel's own energy, so the result may differ in its
  // last bits from ShownEnergyOfChannel.
  return h.ExcitationEnergy - G.GlobalEnergyOffset - win.EnergyShift - (h.StartEnergy + h.EnergyStep * (i - 1));
}

double LimitEnergyOfKinetic(const WindowRecord& win, double kinetic) {
  const double e = kinetic + G.GlobalEnergyOffset + win.EnergyShift;
  if (!Binding()) return e;
  // E.g. excitation 1486.6 and e 1200.0004 give 286.5996, then 286599.6 + 0.5 floored to 286600,
  // so 286.6.
  return std::floor((win.SpectrumHeader.ExcitationEnergy - e) * 1000.0 + 0.5) / 1000.0;
}

double ChannelOfEnergy(int w, double energy) {
  const SpectrumHeaderRecord& h = Win[w].SpectrumHeader;
  const double origin = Origin(Win[w]);
  // E.g. excitation 1486.6, origin 1186.6, step 0.1 and energy 300 give channel 1.
  if (Binding()) return (h.ExcitationEnergy - origin - energy) / h.EnergyStep + 1.0;
  return (energy - origin) / h.EnergyStep + 1.0;
}

double EnergyOfChannel(int w, double channel) {
  const SpectrumHeaderRecord& h = Win[w].SpectrumHeader;
  const double origin = Origin(Win[w]);
  if (Binding()) return h.ExcitationEnergy - origin - (channel - 1.0) * h.EnergyStep;
  return (channel - 1.0) * h.EnergyStep + origin;
}

}  // namespace sorvan
