/*
 * Computes the divisor between counts and counts per second from a header's scan count and dwell
 * time. It also checks spectrum numbers, headers and counts against kLargestSpectrumNumber before
 * they are shown or converted.
 */
#include "core/count_rate.h"

#include <cmath>

namespace sorvan {

double CountsPerSecondDivisor(double scanCount, double dwellTime) {
  const double f = scanCount * dwellTime;
  return f == 0 ? 1.0 : f;
}

double CountsPerSecondDivisor(const SpectrumHeaderRecord& header) {
  return CountsPerSecondDivisor(header.ScanCount, header.DwellTime);
}

bool UsableSpectrumNumber(double v) { return std::isfinite(v) && std::fabs(v) <= kLargestSpectrumNumber; }

bool UsableSpectrumHeader(const SpectrumHeaderRecord& h) {
  for (double v : {h.StartEnergy, h.EndEnergy, h.EnergyStep, h.PassEnergy, h.ExcitationEnergy})
    if (!UsableSpectrumNumber(v)) return false;
  // The product is checked as well, because two usable factors can multiply past the limit: 1e100
  // scans times 1e100 seconds gives 1e200.
  return UsableSpectrumNumber(h.ScanCount) && h.ScanCount >= 0 && UsableSpectrumNumber(h.DwellTime) &&
         h.DwellTime >= 0 && UsableSpectrumNumber(h.ScanCount * h.DwellTime);
}

bool UsableCount(double counts, double divisor) {
  return UsableSpectrumNumber(counts) && UsableSpectrumNumber(counts / divisor);
}

}  // namespace sorvan
