// Energy calibration: page 13x edits the total energy correction of the
// current window (CmdCorrectEnergy) or the offset shared by all windows
// (CmdCorrectEnergyAll);
// the new value is carried out by processing/calibration.h, and fitted peak
// positions move along so that a fit stays on its peaks.
#pragma once

namespace sorvan {

// Opens the page for window w in the mode of CommandId (CmdCorrectEnergy or
// CmdCorrectEnergyAll) and waits. Closing it by its frame changes nothing.
// OK refuses, with message 9, a value that is not finite or that would make
// the total correction of a window larger than the largest of its excitation,
// start and end energies (CorrectionFits); the page then stays open.
void ShowEnergyValuePage(int w);
void cmdOK131_Click();

void RegisterCalibrationPageEvents();

}  // namespace sorvan
