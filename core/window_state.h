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
// and intensity unit, every processing, fit and display mark cleared, the
// fit's peak areas and statistics cleared, one peak. Keeps the open flag,
// geometry, header, source, region, peak table, label texts and the store.
// Changes nothing and returns false for a window outside 1..100.
bool ResetWindowState(int w);

// What a closed window still held beyond ResetWindowState, cleared as in a
// window never used, so that the next spectrum placed there inherits none
// of it: the fit's results (every area, the trial count, the residual
// range, the component maxima, the total area), the error run's matrices
// and tables, and the background terms. Returns false for a window outside
// 1..100.
bool ClearClosedWindowResults(int w);

// The source path of a numbered region file: the extension of the file name
// in `path` replaced by `shortName` (a dot in a folder name is left alone).
std::string NumberedRegionSourcePath(const std::string& path, const std::string& shortName);

}  // namespace sorvan
