// The peak start page (page 14x): start values and fix states of a singlet
// fit, one column per peak and one row per main parameter. Peaks' heights
// and positions can be taken from the spectrum with the mouse (or Alt+Y /
// Alt+Z at the pointer); the preview draws the peaks at the typed values.
#pragma once
#include <string>

namespace sorvan {

// DialogResult is 1 after OK (the peaks are then drawn at their start
// values) and 2 after Cancel (the values of a fit present are restored).
void ShowPeakStartPage(int w);

void cmdOk141_Click();
void cmdCancel142_Click();
void cmd143_Click();
void cmd144_Click();
void cmd145_Click();
void cmd147_Click();

void RegisterPeakStartPageEvents();

}  // namespace sorvan
