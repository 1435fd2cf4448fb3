// The divisor between counts and counts per second, for every place that
// converts a spectrum's intensities between the two.
#pragma once
#include "core/model.h"

namespace sorvan {

// Scan count times dwell time, or 1 when that product is 0 (a header without
// scans or dwell time): the values then stay counts rather than becoming
// infinite.
double CountsPerSecondDivisor(double scanCount, double dwellTime);
double CountsPerSecondDivisor(const SpectrumHeaderRecord& header);

// The largest magnitude a spectrum's value, energy or time may have, so that
// the sums of squares over a whole spectrum (the fit's chi-square) stay
// finite. A number written beyond the double's range reads as the largest
// double, which this refuses too.
inline constexpr double kLargestSpectrumNumber = 1e150;

// A number a spectrum may hold: finite and within kLargestSpectrumNumber.
bool UsableSpectrumNumber(double v);
// A header a window can show and convert: its energies, step, pass and
// excitation energy usable, its scan count and dwell time usable and not
// negative, and their product usable.
bool UsableSpectrumHeader(const SpectrumHeaderRecord& header);
// A value in counts that is usable both as counts and divided by the
// header's divisor, as counts per second.
bool UsableCount(double counts, double divisor);

}  // namespace sorvan
