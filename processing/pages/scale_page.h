// Page 7x, which scaling, shifting and normalising a spectrum share: it asks
// for the factor, offset or shift and hands the operation to ApplyScaleShift
// (processing/scale.h).
#pragma once

namespace sorvan {

// Opens the page for window w in the layout of CurrentScaleOperation() and
// waits until it is closed. While it is open, clicks into the window fill
// its value (PickToScalePage).
void ShowScaleShiftPage(int w);

void cmdOk71_Click();
void cmdCancel72_Click();
void cmd72_Click();  // normalise to the maximum
void cmd73_Click();  // normalise to the minimum
void cmd74_Click();  // normalise to the typed value
void cmd75_Click();  // normalise to the value at the picked point

void RegisterScalePageEvents();

}  // namespace sorvan
