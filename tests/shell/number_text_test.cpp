// The decimal-sign and mnemonic routines: only the first occurrence changes.
#include <gtest/gtest.h>

#include "core/model.h"
#include "core/number_text.h"

namespace {

using sorvan::G;

struct Case {
  std::string in;
  std::string out;
};

// Only the first comma becomes a point, so "1,5,6" gives "1.5,6", and the result is the same with
// either DecimalComma value.
TEST(NumberText, TypedNumbersGetAPointWhateverTheExportSetting) {
  const Case cases[] = {{"1,5", "1.5"}, {"1,5,6", "1.5,6"}, {"2.5", "2.5"}, {"", ""}, {",", "."}};
  for (int comma : {0, 1}) {
    G.DecimalComma = static_cast<sorvan::Byte>(comma);
    for (const Case& c : cases) {
      G.NumberText = c.in;
      sorvan::NormaliseNumberInput();
      EXPECT_EQ(G.NumberText, c.out) << c.in;
    }
  }
}

// Only the first ampersand is removed, so "A&&B" keeps one; caption and action buffers behave
// alike.
TEST(NumberText, MnemonicMarksLoseOnlyTheFirstAmpersand) {
  const Case cases[] = {{"&File", "File"}, {"Save &as", "Save as"}, {"A&&B", "A&B"},
                        {"plain", "plain"}, {"", ""}};
  for (const Case& c : cases) {
    G.CaptionBuffer = c.in;
    sorvan::StripMnemonic();
    EXPECT_EQ(G.CaptionBuffer, c.out);
    G.ActionTextBuffer = c.in;
    sorvan::StripActionMnemonic();
    EXPECT_EQ(G.ActionTextBuffer, c.out);
  }
}

}  // namespace
