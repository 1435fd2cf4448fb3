// The acceptance page of the one-shot backgrounds (page 1x: subtract, keep,
// undo or refine). The backgrounds themselves are computed, and the page's
// answer carried out (`AcceptBackground`), in processing/background_procedures.h.
#pragma once
#include <string>

#include "core/page_answers.h"

namespace sorvan {

struct BackgroundKind;

// Answers of page 1x in DialogResult: core/page_answers.h.

// Page 1x for window w and a background of kind `kind`: titled with its
// name, with the buttons its row names. False when the page could not open
// (dialog window 1 busy); DialogResult then keeps its value.
bool ShowBackgroundAcceptPage(int w, const BackgroundKind& kind);
// The area label of page 1x for an area in cps x eV.
std::string BackgroundAreaText(double area);

// After the new-segment answer of page 1x, a click that takes a region start
// left of the segment's start on window w extends the background at once
// over the clicked point up to the point before that start; page 1x then
// opens again. Only a window whose background waits in its preview state is
// extended. Set as the display's region-start hook at start-up.
void ExtendBackgroundSegment(int w);

// Handlers of page 1x; they act on the window the page was opened for.
void cmdOk11_Click();
void cmdCancel12_Click();
void cmd13_Click();
void cmd14_Click();
void cmd15_Click();
void cmd16_Click();
void cmd17_Click();
void RegisterBackgroundPageEvents();

}  // namespace sorvan
