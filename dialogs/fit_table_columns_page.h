// The fit table columns page (29x): which column groups the fit table and
// the fit-error table exports write (G.FitTableColumns 1..6: height, shape,
// position, width, asymmetry, the six background terms).
#pragma once

namespace sorvan {

// The page serves the windows in ChosenWindows[1..ChosenWindowCount]: one
// of them closed while it waits is taken off that list, and the page ends as
// cancelled when none is left; opened for the window of an error page
// (`pageWindow`, else 0) it ends with that window, as that page does.
// DialogResult is 1 after OK (the flags taken from the boxes) and 2 after
// Cancel (the flags unchanged). The shape and width boxes are captioned for
// the program-wide default line shape.
void ShowFitTableColumnsPage(int pageWindow);

void cmdOk291_Click();
void cmdCancel292_Click();

void RegisterFitTableColumnsPageEvents();

}  // namespace sorvan
