// Moving a spectrum window between its states: giving it the identity of an
// imported spectrum, and taking it back to the state of an empty window.
#pragma once

#include <string>

namespace sorvan {

// Copies header, source path, point count and region (the whole spectrum) of
// the imported spectrum at header index h into window w, loads the default
// parameter set of the window's peak model and copies the transmission
// coefficients kept in TransmissionCoefCopy/TransmissionFixedCopy. Callers
// set ImportFormat, SourceSpectrumIndex and SourceBlockList of w before, and
// size and fill the window's store after. Changes nothing and returns false
// for a window outside 1..100 or a header index that names no spectrum.
bool AssignImportedToWindow(int w, int h);

// Restores the reset values of window w: titles by the current energy scale
// and intensity unit, an intensity tick count of 5 with the scale shown,
// ranges and title no longer fixed, label counts of 0, a single spectrum, the
// processing marks and the fit mark cleared, the fit's peak areas and
// statistics cleared and its error results marked absent, one peak, member
// labels shown at a free step. Keeps the open flag, geometry, header,
// source, region, peak type and table, label texts and the store, and leaves
// the other display settings as they were: the grid lines, the energy tick
// count, the intensity unit, the member order, count and label step, the
// maximum trace, the print choices, the transmission coefficients and the
// error method. Changes nothing and returns false for a window outside
// 1..100.
bool ResetWindowState(int w);

// The results a closed window still held beyond ResetWindowState, cleared as
// in a window never used, so that the next spectrum placed there inherits
// none of the fit's and error run's results: the fit's results (every area,
// the trial count, the residual range, the component maxima, the total
// area), the error run's matrices and tables, and the background terms. The
// display settings ResetWindowState keeps stay as they were. Returns false
// for a window outside 1..100.
bool ClearClosedWindowResults(int w);

// The source path of a numbered region file: the extension of the file name
// in `path` replaced by `shortName` (a dot in a folder name is left alone).
std::string NumberedRegionSourcePath(const std::string& path, const std::string& shortName);

}  // namespace sorvan
