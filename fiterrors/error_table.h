// The error table of a fit: the standard errors that an error analysis left
// per fit variable (in fit units: channels, half widths in channels, partner
// ratios) turned into what the error pages, the printed report and the
// export show: one row per peak and one column per peak parameter, in table
// units (heights, eV on the current energy axis, full widths in eV, absolute
// partner values) or in percent of the value; the background-term errors;
// the area errors as shown. Cells without a value hold kEmptyResultCell,
// except that in percent a peak's area errors whose area is 0, and the error
// of a held background term whose value is 0, keep what they held.
#pragma once

#include <string>

namespace sorvan {

// One row of the table, computed on plain numbers.
struct ErrorRowInput {
  double e[11] = {};      // errors of the peak's entries 1..10 (fit units)
  double x[11] = {};      // the fitted entries 1..10 (fit units)
  double energyStep = 0;  // eV per channel
  bool relative = false;  // peaks 2..n hold ratios and offsets to peak 1
  bool firstPeak = true;  // peak 1 of its table
  int lineShape = 0;       // PeakModelCode: its rules give columns 3 and 4 in table units
  bool percent = false;
  // Energies (on the window's axis) of the channels x5 and x5 + x6.
  double positionEnergy = 0;
  double partnerEnergy = 0;
};
// Writes row[1..10].
void ErrorTableRow(const ErrorRowInput& in, double row[11]);

// Rebuilds window w's error table from its ParamErrors and area errors in the
// mode of its ErrorsInPercent, and marks it valid. The fit arrays are sized
// again and reloaded from w's peak table (the caller restores its own fit
// vector if it still needs it).
void BuildErrorTable(int w);

// What stands before the error of fit entry k of window w where it is shown
// (the error pages, the printed report): "\u2265" ("at least") when the
// profile walk that gave it ended before chi-square had risen by 1 (a limit
// of the entry, the cut after the walk's most steps, a step that no longer
// changed the value or left the number range), else nothing. `PeakEntry` gives k of a cell.
std::string ErrorLimitMark(int w, int k);
inline int PeakEntry(int p, int j) { return 10 * (p - 1) + j; }

}  // namespace sorvan
