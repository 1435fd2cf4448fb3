// The editor of a spectrum window's transmission function
// (processing/transmission.h): the reference spectrum times the function shown
// over the window's measured spectrum, the fit of the function's coefficients
// by the fit's iteration, and the menu commands that load a reference of gold,
// silver or copper or edit the function of an imported parameter file.
#pragma once

namespace sorvan {

// The editor loop of window w: the reference times the function drawn over
// the spectrum, then the coefficient page again and again (recompute, fit)
// until its Cancel. Each call on a window without a fit resets the
// coefficients (unless the window shows a parameter file) and takes the
// reference from WorkPeak, scaled to the data at 1000 eV unless the window
// shows a parameter file and NormaliseTransmission is off (a reference of 0
// there is left as it is, with a message).
void EditTransmissionFunction(int w);

// The fit model of the transmission fit: the reference times the function
// of G.FitVector(1..7) (a positive b2 taken as 0) over w's region into
// WorkPeak, WorkFitSum and row 1 of G.PeakCurves; G.TransmissionCurve from
// the same coefficients.
void EvaluateTransmissionModel(int w);

// Fits the coefficients of window w's function so that the reference times
// the function matches the spectrum over the region: the iteration-limit
// page first, then the iteration with its redraws and Esc; the coefficients
// and the statistics of the closing evaluation stored into the window.
void FitTransmissionFunction(int w);

// A window of a project load that shows the fit of its transmission
// function (its coefficients and reference curve restored): the curve, the
// sum and the residual columns and the statistics of the fit's closing
// evaluation computed again, as the fit left them, with the trial count of
// the fit that was saved at the head of its caption. A source that cannot
// be read again (message 8, or 3 when it no longer holds the window's
// points) leaves the curve and the sum without residuals and statistics.
// Nothing is drawn: the load draws every window once it has made them all.
void ShowStoredTransmissionFit(int w, double trials);

// Commands CmdTransmissionGold, CmdTransmissionSilver, CmdTransmissionCopper:
// the reference of gold, silver or copper loaded
// for the current window, then the editor.
void RunTransmissionReferenceCommand(int command);
// Command CmdEditTransmission: the editor on a window that shows a parameter file, over a
// reference of ones, or again on a window whose function was fitted.
void RunEditTransmissionCommand();

}  // namespace sorvan
