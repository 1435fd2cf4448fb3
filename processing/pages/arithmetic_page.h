// Page 8x of the arithmetic between two spectrum windows: the user names the
// other window, whose spectrum ApplyWindowArithmetic (processing/arithmetic.h)
// then replaces by the combination.
#pragma once

namespace sorvan {

// Opens the page for window w (the current window) and waits.
void ShowWindowArithmeticPage(int w);

// OK: the typed window (1..30) becomes OtherWindow and is combined with the
// current window; a number outside 1..30 changes nothing. The page closes.
void cmdOk81_Click();
void cmdCancel82_Click();

void RegisterArithmeticPageEvents();

}  // namespace sorvan
