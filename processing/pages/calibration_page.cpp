// Page 13x: the energy correction of one window or of all windows.
#include "processing/pages/calibration_page.h"

#include <cmath>

#include "core/events.h"
#include "core/messages.h"
#include "core/menu_commands.h"
#include "core/model.h"
#include "display/redraw.h"
#include "pagekit/page.h"
#include "platform/text.h"
#include "processing/calibration.h"

namespace sorvan {

namespace {

constexpr int kPage = 13;
constexpr int kCommandWindowCorrection = CmdCorrectEnergy;
constexpr int kCommandGlobalOffset = CmdCorrectEnergyAll;

// The mode the page was opened in; a later command must not change what OK
// does.
int g_pageMode = kCommandWindowCorrection;

// True when the typed value x can be taken: for one window its total
// correction, for the global offset the total of every open window.
bool TypedCorrectionFits(int c, double x) {
  if (!std::isfinite(x) || !std::isfinite(x - G.ReferenceEnergy)) return false;
  if (g_pageMode == kCommandWindowCorrection) return !IsSpectrumWindow(c) || CorrectionFits(c, x);
  return GlobalOffsetFits(x);
}

}  // namespace

void ShowEnergyValuePage(int w) {
  if (!IsSpectrumWindow(w) || !PageCanOpen(kPage)) return;
  g_pageMode = G.CommandId == kCommandGlobalOffset ? kCommandGlobalOffset : kCommandWindowCorrection;
  G.ReferenceEnergy = G.GlobalEnergyOffset;
  if (g_pageMode == kCommandWindowCorrection) G.ReferenceEnergy += Win[w].EnergyShift;

  PageSpec spec;
  spec.dialogWindow = kPage;
  spec.width = 18;
  spec.height = 6;
  spec.caption = G.MessageTexts[13];
  spec.spectrumWindow = w;
  // The shared offset needs no window: only a window's own correction is
  // over when its window closes.
  spec.endsWithWindow = g_pageMode == kCommandWindowCorrection;
  spec.pointerGiven = true;
  spec.pointerX = 8.5;
  spec.pointerY = 4.6;
  spec.firstEntry = "ed131";
  spec.onCloseBox = [] {};  // closing by the frame leaves everything as it was
  RunPage(spec, [&] {
    const auto none = plat::kNoIndex;
    PageEdit(kPage, "ed131", none, 1, 1, 10, 1.1, plat::NumberToText(G.ReferenceEnergy));
    PageLabel(kPage, "lb131", none, 13, 1, 4, 1.2, "eV");
    PageButton(kPage, "cmdOK131", none, 2, 3, 13, 1.2, G.ButtonTexts[2], ButtonRole::Default);
  });
}

void cmdOK131_Click() {
  if (!PageOpen(kPage)) return;
  const double x = ReadPageNumber(kPage, "ed131");
  const double delta = x - G.ReferenceEnergy;
  int c = PageWindow(kPage);
  if (!IsSpectrumWindow(c)) c = G.CurrentWindow;
  // A value the axis cannot take changes nothing; the page waits for another.
  if (!TypedCorrectionFits(c, x)) {
    ShowMessage(MessageInconsistent, c);
    return;
  }
  // The corrected window is drawn anew, also when the user made another
  // window current while the page waited; the shared offset draws every
  // open window.
  if (g_pageMode == kCommandWindowCorrection) {
    SetWindowEnergyCorrection(c, x, delta);
    RedrawWindow(c);
  } else {
    SetGlobalEnergyOffset(x, delta);
  }
  ClosePage(kPage, AnswerOk);
}

void RegisterCalibrationPageEvents() {
  RegisterEvent("cmdOK131_Click", [](plat::EventArgs&) { cmdOK131_Click(); });
}

}  // namespace sorvan
