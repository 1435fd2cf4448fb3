// The Quantification menu (see shell/menu_quantification.h).
#include "shell/menu_quantification.h"

#include <iterator>
#include <vector>

#include "core/menu_commands.h"
#include "core/model.h"
#include "core/reference_files.h"
#include "dialogs/quantification.h"
#include "dialogs/quantification_page.h"
#include "dialogs/window_choice_page.h"
#include "shell/menu_bar.h"

namespace sorvan {

namespace {

// The window choice, then the quantification page again and again until its
// Cancel: every other answer shows it once more (recomputed after OK, the
// next group after cmd216).
void OnQuantify(int) {
  G.ExcludedWindow = 0;
  ShowWindowChoicePage(G.ExcludedWindow, G.MessageTexts[78]);
  if (G.ChosenWindowCount == 0 || G.DialogResult == AnswerCancel) return;
  TakeChosenWindowsForQuantification();
  G.DialogResult = AnswerNone;
  do {
    ShowQuantificationPage();
  } while (G.DialogResult != AnswerCancel);
}

void OnLoadSensitivityFactors(int) { LoadSensitivityFactors(); }

void OnLoadTransmissionParameters(int) { LoadTransmissionParameters(); }

using namespace row_columns;

// clang-format off
constexpr CommandRow kRows[] = {
    // name                            menu            window   enabling             button  handler
    {CmdQuantify,                       Quantification, Any,     Spectrum,            48, OnQuantify},
    // The button is grayed with the spectrum commands beside it.
    {CmdLoadSensitivityFactors,         Quantification, Any,     Always,              49, OnLoadSensitivityFactors,
                                                                                          nullptr, Spectrum},
    {CmdLoadTransmissionParameters,     Quantification, Any,     Always,               0, OnLoadTransmissionParameters},
};
// clang-format on

}  // namespace

void AppendQuantificationMenuRows(std::vector<CommandRow>& rows) {
  rows.insert(rows.end(), std::begin(kRows), std::end(kRows));
}

void BuildQuantificationMenu() {
  using namespace menu_items;
  const int quantification = NewPopup(PopupQuantification);
  Item(quantification, CmdQuantify, M(46));
  Separator(quantification);
  Item(quantification, CmdLoadSensitivityFactors, L(5));
  Item(quantification, CmdLoadTransmissionParameters, L(132));
}

}  // namespace sorvan
