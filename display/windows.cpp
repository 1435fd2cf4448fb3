// Spectrum windows: opening, closing and geometry (see windows.h).
#include "display/windows.h"

#include "core/model.h"
#include "core/model_codes.h"
#include "core/paramset.h"
#include "core/quantification_rows.h"
#include "core/window_state.h"
#include "display/axis_math.h"
#include "display/mouse.h"
#include "display/redraw.h"
#include "display/window_labels.h"
#include "pagekit/page.h"
#include "platform/forms.h"
#include "shell/menu_state.h"

namespace sorvan {

void SetDefaultWindowGeometry(int w) {
  const WindowPlace place = DefaultWindowPlace(w, G.ScreenWidth, G.WorkAreaHeight);
  Win[w].WindowLeft = static_cast<Int16>(place.left);
  Win[w].WindowTop = static_cast<Int16>(place.top);
  Win[w].WindowWidth = static_cast<Int16>(place.width);
  Win[w].WindowHeight = static_cast<Int16>(place.height);
}

void MakeCurrentWindow(int n) {
  if (!IsSpectrumWindow(n)) return;
  if (G.RegionPickState == 1 || (G.RegionPickState == 2 && G.CurrentWindow != n)) {
    G.RegionPickState = 0;
    RedrawWindow(G.CurrentWindow);
  }
  G.CurrentWindow = static_cast<Byte>(n);
}

bool WindowStandsAside(int w) {
  const int held = plat::HeldActiveWindow();
  return held != 0 && held != w;
}

void OpenSpectrumWindow(int w, const std::string& title) {
  if (!IsSpectrumWindow(w)) return;
  MakeCurrentWindow(w);
  SetDefaultWindowGeometry(w);
  const WindowRecord& win = Win[w];
  // The platform keeps what is drawn in a backing picture per window, so a
  // covered window shows its picture again without being drawn anew.
  plat::OpenSpectrumWindow(w, win.WindowLeft, win.WindowTop, win.WindowWidth, win.WindowHeight,
                           title);
  Win[w].WindowOpen = true;
}

void CloseSpectrumWindow(int w) {
  if (G.FitRunState == FitRunning) G.FitRunState = FitStopRequested;
  if (!IsSpectrumWindow(w)) return;
  Win[w].WindowOpen = false;
  EndRegionPickOf(w);
  EndLabelPlacementOf(w);
  ResetWindowState(w);
  ClearClosedWindowResults(w);
  // The default peak table of the window's line shape; the line shape stays.
  ReadDefaultParameterSet(w);
  Win[w].AnnotationCount = 0;
  Win[w].TitleLabelCount = 0;
  for (int k = 1; k <= 100; ++k) {
    Labels[LabelIndex(w, k)].AnnotationText.clear();
    Labels[LabelIndex(w, k)].TitleLabelText.clear();
  }
  // The window leaves the last quantification, whose page and printout
  // show the windows left.
  LeaveQuantification(w);
  // A page waiting for the window goes with it; what it would have changed
  // belongs to a spectrum that is no longer shown.
  EndPagesOfClosedWindow(w);
  UpdateMenuState(G.CurrentWindow);
}

}  // namespace sorvan
