// Page 8x: the user names the window whose spectrum is combined point by
// point with the current window's; ApplyWindowArithmetic
// (processing/arithmetic.h) does it.
#include "processing/pages/arithmetic_page.h"

#include <cmath>
#include <string>

#include "core/events.h"
#include "core/model.h"
#include "pagekit/page.h"
#include "platform/controls.h"
#include "platform/text.h"
#include "processing/arithmetic.h"

namespace sorvan {

namespace {

constexpr int kPage = 8;

}  // namespace

void ShowWindowArithmeticPage(int w) {
  if (!IsSpectrumWindow(w) || !PageCanOpen(kPage)) return;
  int phrase = 26;
  switch (CurrentArithmeticOperation()) {
    case ArithmeticOperation::Subtract: phrase = 27; break;
    case ArithmeticOperation::Multiply: phrase = 28; break;
    case ArithmeticOperation::Divide: phrase = 29; break;
    default: break;
  }
  PageSpec spec;
  spec.dialogWindow = kPage;
  spec.width = 31;
  spec.height = 8;
  spec.caption = G.ArithmeticOperationName;
  spec.spectrumWindow = w;
  spec.pointerGiven = true;
  spec.pointerX = 7.5;
  spec.pointerY = 6.6;
  spec.firstEntry = "ed81";
  RunPage(spec, [&] {
    const auto none = plat::kNoIndex;
    PageLabel(kPage, "lb81", none, 1, 1, 21, 1.2, G.MessageTexts[25]);
    PageEdit(kPage, "ed81", none, 23, 1, 5, 1.1, plat::NumberToText(G.OtherWindow));
    PageLabel(kPage, "lb82", none, 1, 2.5, 29, 1.2,
              G.MessageTexts[phrase] + " " + G.MessageTexts[25] + plat::Trim(plat::NumberToText(w)));
    PageButton(kPage, "cmdOk81", none, 1, 5, 13, 1.2, G.ButtonTexts[2], ButtonRole::Default);
    PageButton(kPage, "cmdCancel82", none, 16, 5, 13, 1.2, G.ButtonTexts[1], ButtonRole::Cancel);
  });
}

void cmdOk81_Click() {
  const int w = G.CurrentWindow;
  // The range is checked on the typed number itself, so that no number
  // wraps round into a window number; a number outside it combines nothing.
  if (IsSpectrumWindow(w) && plat::ControlExists(kPage, "ed81")) {
    const double typed = std::nearbyint(ReadPageNumber(kPage, "ed81"));
    if (typed >= 1 && typed <= kHighestOtherWindow) {
      G.OtherWindow = static_cast<Byte>(plat::RoundHalfEven(ReadPageNumber(kPage, "ed81")));
      ApplyWindowArithmetic(w);
    }
  }
  ClosePage(kPage, AnswerOk);
}

void cmdCancel82_Click() { ClosePage(kPage, AnswerCancel); }

void RegisterArithmeticPageEvents() {
  RegisterEvent("cmdOk81_Click", [](plat::EventArgs&) { cmdOk81_Click(); });
  RegisterEvent("cmdCancel82_Click", [](plat::EventArgs&) { cmdCancel82_Click(); });
}

}  // namespace sorvan
