// The progress page (page 41x).
#include "fiterrors/pages/progress_page.h"

#include <algorithm>

#include "core/events.h"
#include "core/model.h"
#include "core/model_codes.h"
#include "pagekit/page.h"
#include "platform/controls.h"
#include "platform/forms.h"
#include "platform/loop.h"

namespace sorvan {

namespace {

// Drives a progress bar page. ShowProgressPage opens it with range 1..1 and value 1,
// SetProgressMaximum widens the range, and AdvanceProgress adds to G.ProgressValue and redraws the
// bar clamped to g_maximum. PollProgressStop reads a key into FitKey and reports whether the
// Cancel button has marked ProgressKey cancelled.
constexpr int kPage = kProgressDialogWindow;
// Kept at 1 or more so the clamp range is never empty.
double g_maximum = 1;

}  // namespace

void ShowProgressPage() {
  PageSpec spec;
  spec.dialogWindow = kPage;
  spec.width = 50;
  spec.height = 5.2;
  spec.caption = G.LabelTexts[114];
  // RunPage returns with the page still open, so the value can be set after it.
  spec.wait = false;
  spec.movePointer = false;
  const bool shown = RunPage(spec, [] {
    PageControl(kPage, plat::ControlKind::ProgressBar, "pb411", plat::kNoIndex, 2, 0.5, 45, 1, "");
    PageButton(kPage, "cmdCancel411", plat::kNoIndex, 2, 2, 45, 1.4, G.LabelTexts[129],
               ButtonRole::Cancel);
    g_maximum = 1;
    plat::SetProgressRange(kPage, "pb411", plat::kNoIndex, 1, g_maximum);
  });
  G.ProgressValue = 1;
  if (shown) plat::SetValue(kPage, "pb411", plat::kNoIndex, 1);
}

void SetProgressMaximum(double maximum) {
  // A maximum of 0 or less gives the range 1..1; ShowProgressPage resets this to 1, so set it
  // after opening.
  g_maximum = std::max(1.0, maximum);
  if (ProgressPageOpen()) plat::SetProgressRange(kPage, "pb411", plat::kNoIndex, 1, g_maximum);
}

void ShowProgressValue() {
  if (!ProgressPageOpen()) return;
  // The count may run past the maximum (one peak: 69 steps of 60); the bar
  // then stays full instead of freezing at an out-of-range value.
  const double shown = std::clamp(static_cast<double>(static_cast<float>(G.ProgressValue)), 1.0,
                                  g_maximum);
  plat::SetValue(kPage, "pb411", plat::kNoIndex, shown);
}

void AdvanceProgress(double step) {
  G.ProgressValue += step;
  ShowProgressValue();
}

bool PollProgressStop() {
  G.FitKey = static_cast<Byte>(plat::PollKey());
  // The result depends only on ProgressKey, which only cmdCancel411 sets here.
  return G.ProgressKey == ProgressCancelled;
}

void CloseProgressPage() {
  // Closing twice does nothing the second time.
  if (plat::DialogWindowOpen(kPage)) ClosePage(kPage, -1);
}

bool ProgressPageOpen() { return plat::DialogWindowOpen(kPage); }

void cmdCancel411_Click() {
  // Cancel leaves the page open; whoever polls must stop and close it.
  G.ProgressKey = ProgressCancelled;
  G.ErrorRunState = ErrorsIdle;
}

void RegisterProgressPageEvents() {
  RegisterEvent("cmdCancel411_Click", [](plat::EventArgs&) { cmdCancel411_Click(); });
}

}  // namespace sorvan
