// The rows of the background kinds (see background_kinds.h).
#include "core/background_kinds.h"

#include <algorithm>
#include <iterator>

#include "core/menu_commands.h"
#include "core/model.h"
#include "core/page_answers.h"

namespace sorvan {

namespace {

// In code order.
constexpr BackgroundKind kKinds[] = {
    {.code = BackgroundKindConstant, .nameText = 1, .command = CmdBackgroundConstant, .menuText = 15,
     .oneShot = true, .keepAnswer = AnswerKeep},
    {.code = BackgroundKindLinear, .nameText = 2, .command = CmdBackgroundLinear, .menuText = 16,
     .oneShot = true, .newSegment = true, .keepAnswer = AnswerKeep},
    {.code = BackgroundKindShirley, .nameText = 3, .command = CmdBackgroundShirley, .menuText = 17,
     .oneShot = true, .furtherPasses = true, .newSegment = true, .keepAnswer = AnswerKeep},
    {.code = BackgroundKindTougaard, .nameText = 4, .command = CmdBackgroundTougaard, .menuText = 18,
     .oneShot = true, .tougaardConstant = true, .keepAnswer = AnswerKeep},
    // Its own page, the background polynomial page.
    {.code = BackgroundKindPolyShirley, .nameText = 5, .command = CmdBackgroundPolyShirley, .menuText = 19,
     .oneShot = true, .keepAnswer = AnswerPolynomialKeep},
    // Built on the peaks of a fit made with that background fitted alongside
    // (in files written before the next-but-one row, also on the spectrum
    // without a fit) ...
    {.code = BackgroundKindFitted, .nameText = kFittedBackgroundText, .fitted = true},
    // ... or on the peaks of a fit made without any background ...
    {.code = BackgroundKindFittedOnPeaksAlone, .nameText = kFittedBackgroundText, .fitted = true},
    // ... or on the spectrum, without a fit.
    {.code = BackgroundKindFittedOnSpectrum, .nameText = kFittedBackgroundText, .fitted = true},
};

}  // namespace

std::span<const BackgroundKind> BackgroundKinds() { return kKinds; }

const BackgroundKind* BackgroundKindOf(int code) {
  for (const BackgroundKind& k : kKinds)
    if (k.code == code) return &k;
  return nullptr;
}

const BackgroundKind* BackgroundKindNamed(const std::string& name) {
  for (const BackgroundKind& k : kKinds)
    if (k.oneShot && name == G.MessageTexts[k.nameText]) return &k;
  return nullptr;
}

const BackgroundKind* BackgroundKindOfCommand(int command) {
  if (command == 0) return nullptr;
  for (const BackgroundKind& k : kKinds)
    if (k.command == command) return &k;
  return nullptr;
}

std::string BackgroundKindName(int code) {
  const BackgroundKind* k = BackgroundKindOf(code);
  return k != nullptr ? G.MessageTexts[k->nameText] : std::string();
}

int HighestBackgroundKind() {
  return std::max_element(std::begin(kKinds), std::end(kKinds),
                          [](const BackgroundKind& a, const BackgroundKind& b) { return a.code < b.code; })
      ->code;
}

bool BackgroundRecipeRecord::Recorded() const {
  const BackgroundKind* k = BackgroundKindOf(Kind);
  return k != nullptr && k->oneShot;
}

bool BackgroundRecipeRecord::Fitted() const {
  const BackgroundKind* k = BackgroundKindOf(Kind);
  return k != nullptr && k->fitted;
}

}  // namespace sorvan
