// The rows of the last quantification, as the quantification page shows them
// and the window printout prints them: row i is the position of a window in
// QuantWindows (1..QuantWindowCount), p a peak of that window. A window
// closed since it was chosen has left the quantification (LeaveQuantification),
// so the page and the printout read the same rows through the same rule.
// The computation that fills them is dialogs/quantification.h.
#pragma once

namespace sorvan {

// The number of rows of the quantification (QuantWindowCount, 0..100).
int QuantRowCount();
// The window of row i (0 when the entry is no spectrum window, or its window
// was closed since the quantification).
int QuantWindow(int i);
// The peaks of row i's window that take part (its peak count, 0..15; none
// once the window has left the quantification or is closed).
int QuantPeakCount(int i);

// True when row i, peak p has an effective factor.
bool QuantRowHasFactor(int i, int p);
// True when the percentage of row i, peak p is a current share of the sum.
bool QuantPercentShown(int i, int p);
// The percentages of row i's peaks added up, rounded to 0.01 at each step;
// false when none of them is a share of the sum.
bool QuantWindowPercentSum(int i, double& sum);

// The sum of the normalised areas of every row and peak that take part
// (QuantNormalisedSum), and each one's percentage of it, rounded half up to
// 0.01. Rows without a factor take no part; when the sum is 0 no percentage
// is formed, and a percentage that cannot be formed is cleared.
void FormQuantificationPercentages();

// Window w, closed, leaves the quantification: its rows name no window any
// more (whatever spectrum is placed in the window later takes no part), and
// the percentages of the rows left are formed again as shares of what is
// left. Nothing changes when w is in no row.
void LeaveQuantification(int w);

}  // namespace sorvan
