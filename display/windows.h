// Spectrum windows: opening at the default place, the bookkeeping of a
// closed window, and the default geometry in blocks of 30.
#pragma once
#include <string>

namespace sorvan {

// Opens spectrum window w with `title` as its caption at its default place,
// marks it open and makes it the current window (MakeCurrentWindow).
// Numbers outside 1..100 do nothing.
void OpenSpectrumWindow(int w, const std::string& title);

// Window n becomes the one commands act on, as a change of the focus makes
// it: a half-finished region pick is dropped, a finished one when it was
// taken on another window, and the window that was current is drawn again
// without it. A new window so starts without the pick of another.
void MakeCurrentWindow(int n);

// Whether window w stands aside because a page waits for another window
// (plat::HeldActiveWindow): a click there makes it neither current nor
// starts anything in it (a pick, a point edit, a label drag); only the line
// identification page still marks the lines at the energy under the pointer.
bool WindowStandsAside(int w);

// Brings the data model in line with a window the user has closed: asks a
// running fit or error analysis to stop (FitStopRequested), whichever window
// it runs in, clears the open bit, resets the window, loads the default peak
// table of its line shape, empties its labels and updates the menus for the
// current window (which does not move).
void CloseSpectrumWindow(int w);

// Fills WindowLeft, WindowTop, WindowWidth and WindowHeight of window w from
// the screen width and the usable height.
void SetDefaultWindowGeometry(int w);

}  // namespace sorvan
