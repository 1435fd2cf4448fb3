// The fit table columns page (29x).
#include "dialogs/fit_table_columns_page.h"

#include <algorithm>
#include <string>

#include "core/events.h"
#include "core/line_shapes.h"
#include "core/model.h"
#include "pagekit/page.h"
#include "platform/controls.h"

namespace sorvan {

namespace {

constexpr int kPage = 29;

// Gives the six check box names chk291 to chk296, one per column flag.
std::string BoxName(int k) { return "chk29" + std::to_string(k); }

// A chosen window closed while the page waits leaves the list of windows
// the table is written for; with none left there is nothing to write.
void ChosenWindowClosed(int w) {
  // Compacts ChosenWindows in place, keeping order and dropping every copy of w. For example,
  // {2,5,2,7} with w=2 becomes {5,7} with a count of 2.
  int kept = 0;
  const int chosen = std::clamp<int>(G.ChosenWindowCount, 0, kMaxWindows);
  for (int i = 1; i <= chosen; ++i)
    if (G.ChosenWindows[i] != w) G.ChosenWindows[++kept] = G.ChosenWindows[i];
  G.ChosenWindowCount = static_cast<Int16>(kept);
  if (kept == 0) ClosePage(kPage, AnswerCancel);
}

}  // namespace

// The answer is cleared before the page opens, so a close that sets no answer leaves AnswerNone.
void ShowFitTableColumnsPage(int pageWindow) {
  G.DialogResult = AnswerNone;
  PageSpec spec;
  spec.dialogWindow = kPage;
  // The page is tied to the window only when it is a spectrum window; otherwise 0 is passed.
  spec.spectrumWindow = IsSpectrumWindow(pageWindow) ? pageWindow : 0;
  spec.onWindowClosed = ChosenWindowClosed;
  spec.width = 31;
  spec.height = 15;
  spec.caption = G.LabelTexts[47];
  spec.pointerGiven = true;
  spec.pointerX = 7.5;
  spec.pointerY = 11.6;
  const LineShape& shape = LineShapeOf(G.DefaultPeakModel);
  RunPage(spec, [&] {
    const int n = kPage;
    PageButton(n, "cmdOk291", plat::kNoIndex, 1, 12, 13, 1.2, G.ButtonTexts[2], ButtonRole::Default);
    PageButton(n, "cmdCancel292", plat::kNoIndex, 16, 12, 13, 1.2, G.ButtonTexts[1], ButtonRole::Cancel);
    PageFrame(n, "frm291", plat::kNoIndex, 1, 1, 28, 9, G.LabelTexts[48]);
    // Index 0 is blank so that texts[k] matches box k. Headings 2 and 4 come from the line shape
    // of the default peak model.
    const std::string texts[7] = {"", G.MessageTexts[37], TextOf(shape.shapeHead), G.MessageTexts[39],
                                  TextOf(shape.widthHead), G.MessageTexts[41], G.MessageTexts[107]};
    // Box k sits at 2.5 + 1.2(k-1), from 2.5 to 8.5, inside the frame spanning 1 to 10.
    for (int k = 1; k <= 6; ++k)
      PageCheck(n, BoxName(k), plat::kNoIndex, 2, 2.5 + 1.2 * (k - 1), 25, 1, texts[k],
                G.FitTableColumns[k]);
  });
}

void cmdOk291_Click() {
  // Any nonzero box value is stored as 1, so each FitTableColumns entry is a 0/1 flag.
  for (int k = 1; k <= 6; ++k) G.FitTableColumns[k] = plat::Value(kPage, BoxName(k)) != 0 ? 1 : 0;
  ClosePage(kPage, AnswerOk);
}

// Cancel leaves FitTableColumns as it was.
void cmdCancel292_Click() { ClosePage(kPage, AnswerCancel); }

void RegisterFitTableColumnsPageEvents() {
  RegisterEvent("cmdOk291_Click", [](plat::EventArgs&) { cmdOk291_Click(); });
  RegisterEvent("cmdCancel292_Click", [](plat::EventArgs&) { cmdCancel292_Click(); });
}

}  // namespace sorvan
