// Backgrounds of a window driven as the user drives them: computed, shown on
// the acceptance page and answered there; the commit of a kept background
// and the negation of a spectrum.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../display/display_fixture.h"
#include "core/events.h"
#include "core/model.h"
#include "core/store.h"
#include "display/windows.h"
#include "platform/controls.h"
#include "platform/driver.h"
#include "platform/surfaces.h"
#include "processing/background_procedures.h"
#include "processing/pages/background_page.h"
#include "processing/kernels/backgrounds.h"
#include "processing/region.h"

namespace sorvan {
namespace {

constexpr int kW = 4;
constexpr int kN = 40;

using plat::script::Click;
using plat::script::Expect;

// A line on a step background: left end higher than the right.
std::vector<double> LineOnStep() {
  // The step falls from about 150 at point 1 to about 100 at point 40, and the Gaussian sits at
  // point 20 (x = 0), where the value is 100 + 25 + 1000 = 1125. So the two ends differ and a
  // Shirley background is not flat.
  std::vector<double> v(kN);
  for (int i = 1; i <= kN; ++i) {
    const double x = i - 20.0;
    v[i - 1] = 100 + 50.0 / (1 + std::exp(x / 2.0)) + 1000 * std::exp(-x * x / 8.0);
  }
  return v;
}

class BackgroundPage : public ::testing::Test {
 protected:
  // Tests that loop over cases call SetUp again at the start of each case, so every case begins
  // from a freshly placed spectrum in an opened window.
  void SetUp() override {
    displaytest::StartWithPlotStyles();
    G.CharWidth = 8;
    G.CharHeight = 16;
    // One averaging point makes the page's end levels the end values themselves, matching the
    // AverageEnds call with one point in ExpectedShirley and the end checks in the linear test.
    G.AveragePoints = 1;
    G.MessageTexts[1] = "Constant background";
    G.MessageTexts[2] = "Linear background";
    G.MessageTexts[3] = "Shirley background";
    G.MessageTexts[4] = "Tougaard background";
    G.MessageTexts[6] = "Area above background:";
    G.MessageTexts[109] = "B = ";
    G.MessageTexts[110] = "C =";
    for (int k = 1; k <= 7; ++k) G.ButtonTexts[k] = "Button " + std::to_string(k);
    BuildEventRegistry();
    spectrum_ = LineOnStep();
    displaytest::PlaceSpectrum(kW, spectrum_, 1000, 0.5);
    Win[kW].SpectrumHeader.ScanCount = 1;
    Win[kW].SpectrumHeader.DwellTime = 1;
    Win[kW].WindowOpen = false;
    OpenSpectrumWindow(kW, "C 1s");
    G.CurrentWindow = kW;
    G.RegionPickState = 0;
  }
  // Each test queues its scripted clicks and answers before the call that runs the page, and
  // Finish ends the driver after the test body.
  void TearDown() override {
    plat::SetDrawingMainWindow();
    plat::driver::Finish();
  }

  // SlotData is indexed (point, column) with points counted from 1. Column 1 holds the spectrum
  // (or spectrum minus background), and column 2 holds the background.
  static double Column(int c, int i) { return SlotData[kW](i, c); }

  // The Shirley background of the region from the numeric routine, `passes`
  // passes, as the page should have left it in column 2.
  std::vector<double> ExpectedShirley(int passes) const {
    // Index 0 is left unused so points 1..kN line up with the work vectors. The background starts
    // flat at the right level, and each ShirleyPass refines it in place using sigma as scratch.
    std::vector<double> y(kN + 1, 0.0);
    for (int i = 1; i <= kN; ++i) y[i] = spectrum_[i - 1];
    const EndLevels lr = AverageEnds(y, 1, kN, 1);
    std::vector<double> b(kN + 1, 0.0), sigma(kN + 2, 0.0);
    FillFlat(b, 1, kN, lr.right);
    for (int k = 0; k < passes; ++k) ShirleyPass(y, b, sigma, 1, kN, lr.left, lr.right);
    return b;
  }

  std::vector<double> spectrum_;
};

// cmdOk11 subtracts and keeps the background, cmd13 only keeps it, and cmdCancel12 leaves both
// columns as they were with state None. DialogWindow1Busy must be back to 0 after each answer.
TEST_F(BackgroundPage, EachAnswerLeavesItsStateAndColumns) {
  struct Case {
    const char* button;
    int state;
    bool subtracted;  // column 1 holds spectrum minus background
    bool kept;        // column 2 holds the background
  };
  const Case cases[] = {
      {"cmdOk11", BackgroundSubtracted, true, true},
      {"cmd13", BackgroundDefined, false, true},
      {"cmdCancel12", BackgroundNone, false, false},
  };
  for (const Case& c : cases) {
    SetUp();
    // One pass is expected because no "another pass" click is scripted for these cases.
    const std::vector<double> b = ExpectedShirley(1);
    Click(c.button);
    ComputeShirleyBackground(kW);
    plat::driver::Finish();
    EXPECT_EQ(Win[kW].BackgroundState, c.state) << c.button;
    EXPECT_EQ(G.DialogWindow1Busy, 0) << c.button;
    for (int i = 1; i <= kN; ++i) {
      const double y = spectrum_[i - 1];
      EXPECT_NEAR(Column(1, i), c.subtracted ? y - b[i] : y, 1e-9) << c.button << " " << i;
      EXPECT_NEAR(Column(2, i), c.kept ? b[i] : 0.0, 1e-9) << c.button << " " << i;
    }
  }
}

// Two clicks on cmd14 followed by OK give three passes in all: the first pass plus two more. The
// pass counters only record the two extra passes.
TEST_F(BackgroundPage, AnotherPassRefinesBeforeSubtracting) {
  Expect([] { return plat::FindControlWindow("cmd14") == 1; }, "Shirley page has another pass");
  Click("cmd14");
  Click("cmd14");
  Click("cmdOk11");
  ComputeShirleyBackground(kW);
  const std::vector<double> b = ExpectedShirley(3);
  EXPECT_EQ(G.ShirleyPassCount, 2);
  EXPECT_EQ(G.ShirleyPassTarget, 2);
  for (int i = 1; i <= kN; ++i) EXPECT_NEAR(Column(2, i), b[i], 1e-9) << i;
}

// The Shirley page answered with Cancel after a subtracted linear background undoes that earlier
// subtraction as well. Column 1 returns to the raw spectrum and column 2 to zero.
TEST_F(BackgroundPage, UndoAfterARepeatedBackgroundLeavesTheSpectrumUnsubtracted) {
  Click("cmdOk11");
  ComputeLinearBackground(kW);
  ASSERT_EQ(Win[kW].BackgroundState, BackgroundSubtracted);
  Click("cmdCancel12");
  ComputeShirleyBackground(kW);
  EXPECT_EQ(Win[kW].BackgroundState, BackgroundNone);
  for (int i = 1; i <= kN; ++i) {
    EXPECT_NEAR(Column(1, i), spectrum_[i - 1], 1e-9) << i;
    EXPECT_EQ(Column(2, i), 0.0) << i;
  }
}

TEST_F(BackgroundPage, LinearBackgroundPassesThroughTheEndLevels) {
  Click("cmd13");
  ComputeLinearBackground(kW);
  EXPECT_NEAR(Column(2, 1), spectrum_[0], 1e-9);
  EXPECT_NEAR(Column(2, kN), spectrum_[kN - 1], 1e-9);
  // The slope between neighbouring points is the end difference over kN - 1 = 39 intervals,
  // checked between points 10 and 11.
  EXPECT_NEAR(Column(2, 11) - Column(2, 10), (spectrum_[kN - 1] - spectrum_[0]) / (kN - 1), 1e-9);
}

TEST_F(BackgroundPage, AreaLabelInCountsPerSecondTimesEv) {
  // 1000 counts x eV above a constant background, ten scans of 0.1 s.
  std::vector<double> v(kN, 0.0);
  // One point of 1000 counts with a step of 1 eV, and 10 scans x 0.1 s give one second per point,
  // so the label shows 1000 cps*eV.
  v[10] = 1000;
  displaytest::PlaceSpectrum(kW, v, 1000, 1.0);
  Win[kW].SpectrumHeader.ScanCount = 10;
  Win[kW].SpectrumHeader.DwellTime = 0.1;
  G.CpsMode = 0;
  Expect([] { return plat::Text(1, "lb12") == " 1000 cps*eV"; }, "area label");
  // Kept, the window keeps the area too (Cancel gives back the one before).
  Click("cmd13");
  ComputeConstantBackground(kW);
  // IntegratedArea[1] takes the area only because the background was kept.
  EXPECT_DOUBLE_EQ(Win[kW].IntegratedArea[1], 1000);
}

TEST_F(BackgroundPage, AreaOfAHeaderWithoutScansStaysFinite) {
  // With no scans, BackgroundArea leaves the counts undivided rather than dividing by zero.
  Win[kW].SpectrumHeader.ScanCount = 0;
  G.CpsMode = 0;
  Click("cmd13");  // kept with the area computed
  ComputeShirleyBackground(kW);
  EXPECT_TRUE(std::isfinite(Win[kW].IntegratedArea[1]));
}

TEST_F(BackgroundPage, TougaardTakesATypedConstantAndTurnsANegativeOneToZero) {
  // The default constant is shown with a leading space in the sign position. cmd17 reads the typed
  // text into G.TougaardC.
  Expect([] { return plat::Text(1, "ed11") == " 1643"; }, "default C shown");
  plat::script::SetText("ed11", -1, "2000,5");
  Click("cmd17");
  Expect([] { return G.TougaardC == 2000.5; }, "comma read as a point");
  plat::script::SetText("ed11", -1, "-12");
  Click("cmd17");
  Expect([] { return G.TougaardC == 0; }, "negative C is 0");
  Click("cmdOk11");
  ComputeTougaardBackground(kW);
  EXPECT_EQ(Win[kW].BackgroundState, BackgroundSubtracted);
  // The background meets the spectrum at the start of the range.
  EXPECT_NEAR(Column(1, 1), 0.0, 1e-9);
}

TEST_F(BackgroundPage, TougaardWithoutEnergyStepIsRefused) {
  // A zero energy step gives no loss scale for the kernel, so the page must refuse before opening.
  Win[kW].SpectrumHeader.EnergyStep = 0;
  plat::script::AnswerMessage(1);
  ComputeTougaardBackground(kW);
  EXPECT_EQ(Win[kW].BackgroundState, BackgroundNone);
  for (int i = 1; i <= kN; ++i) EXPECT_EQ(Column(1, i), spectrum_[i - 1]);
  EXPECT_EQ(G.DialogWindow1Busy, 0);  // no page opened
  // The refusal is message 3; the answer above is dropped where the message
  // boxes do not show yet.
  if (plat::driver::StepsLeft() > 0) plat::driver::Reset();
}

TEST_F(BackgroundPage, CommitSubtractsOnlyAKeptOrFittedBackground) {
  // States 0 to 5 are checked one by one. Only Defined and Fitted are committed: the state becomes
  // Subtracted and the error table is marked invalid. Every other state leaves everything
  // untouched.
  for (int state = 0; state <= 5; ++state) {
    SetUp();
    // A background of 10 * i makes any subtraction visible point by point, and column 2 must stay
    // as it is in every case.
    for (int i = 1; i <= kN; ++i) SlotData[kW](i, 2) = 10.0 * i;
    Win[kW].BackgroundState = static_cast<Byte>(state);
    Win[kW].ErrorTableValid = 1;
    CommitBackground(kW);
    const bool commits = state == BackgroundDefined || state == BackgroundFitted;
    EXPECT_EQ(Win[kW].BackgroundState, commits ? BackgroundSubtracted : state) << state;
    EXPECT_EQ(Win[kW].ErrorTableValid, commits ? 0 : 1) << state;
    for (int i = 1; i <= kN; ++i) {
      EXPECT_NEAR(Column(1, i), spectrum_[i - 1] - (commits ? 10.0 * i : 0.0), 1e-9) << state;
      EXPECT_EQ(Column(2, i), 10.0 * i) << state;
    }
    plat::driver::Finish();
  }
}

// Negation flips column 1 only and toggles SpectrumNegated, so a second call restores the exact
// values.
TEST_F(BackgroundPage, NegatingTwiceRestoresTheSpectrum) {
  for (int i = 1; i <= kN; ++i) SlotData[kW](i, 2) = 5;
  NegateSpectrum(kW);
  EXPECT_EQ(Win[kW].SpectrumNegated, 1);
  EXPECT_EQ(Column(1, 3), -spectrum_[2]);
  EXPECT_EQ(Column(2, 3), 5);
  NegateSpectrum(kW);
  EXPECT_EQ(Win[kW].SpectrumNegated, 0);
  for (int i = 1; i <= kN; ++i) EXPECT_EQ(Column(1, i), spectrum_[i - 1]);
}

// The page is opened for kW, and window 9 becomes current while the page waits. Keeping must still
// go to kW, leaving window 9's state and background column alone.
TEST_F(BackgroundPage, HandlersActOnTheWindowThePageWasOpenedFor) {
  std::vector<double> other(kN, 7.0);
  displaytest::PlaceSpectrum(9, other, 1000, 0.5);
  Win[9].WindowOpen = false;
  OpenSpectrumWindow(9, "other");
  plat::script::Run([] { G.CurrentWindow = 9; }, "another window becomes current");
  Click("cmd13");
  G.CurrentWindow = kW;
  ComputeShirleyBackground(kW);
  EXPECT_EQ(Win[kW].BackgroundState, BackgroundDefined);
  EXPECT_EQ(Win[9].BackgroundState, BackgroundNone);
  EXPECT_EQ(SlotData[9](5, 2), 0.0);
}

// The region length counts both ends: 20 - 5 + 1 = 16. Setting it clears the fixed axis ranges and
// returns the pick state to 0.
TEST(Region, FromCursorsAndFull) {
  plat::driver::Reset();
  InitialiseModel();
  displaytest::SetPlotStyles();
  std::vector<double> v(30, 1.0);
  displaytest::PlaceSpectrum(kW, v, 1000, 0.5);
  Win[kW].WindowOpen = false;
  Win[kW].XRangeFixed = 1;
  Win[kW].YRangeFixed = 1;
  G.CursorStart = 5;
  G.CursorEnd = 20;
  G.RegionPickState = 2;
  SetRegionFromCursors(kW);
  EXPECT_EQ(Win[kW].RegionStart, 5);
  EXPECT_EQ(Win[kW].RegionEnd, 20);
  EXPECT_EQ(Win[kW].RegionLength, 16);
  EXPECT_EQ(Win[kW].RegionPartial, 1);
  EXPECT_EQ(Win[kW].XRangeFixed, 0);
  EXPECT_EQ(Win[kW].YRangeFixed, 0);
  EXPECT_EQ(G.RegionPickState, 0);
  // A pair over the whole spectrum keeps the mark; the full region clears it.
  G.CursorStart = 1;
  G.CursorEnd = 30;
  SetRegionFromCursors(kW);
  EXPECT_EQ(Win[kW].RegionPartial, 1);
  SetRegionFull(kW);
  EXPECT_EQ(Win[kW].RegionPartial, 0);
  EXPECT_EQ(Win[kW].RegionLength, 30);
  plat::driver::Finish();
}

TEST(Region, EndAveragingNearTheSpectrumEndsStaysInside) {
  InitialiseModel();
  std::vector<double> v(10);
  for (int i = 0; i < 10; ++i) v[i] = i + 1;
  displaytest::PlaceSpectrum(kW, v, 1000, 0.5);
  Win[kW].WindowOpen = false;
  LoadWorkData(kW, 1, 1, 10);
  WorkBackground.Resize(10);
  // Five averaging points are asked for, but the pair 9..10 holds only two, so both end levels are
  // the mean of 9 and 10, 9.5. Both background ends are set to that value too.
  G.AveragePoints = 5;
  G.CursorStart = 9;
  G.CursorEnd = 10;
  const EndLevels ends = AverageRegionEnds();
  EXPECT_DOUBLE_EQ(ends.left, 9.5);
  EXPECT_DOUBLE_EQ(ends.right, 9.5);
  EXPECT_DOUBLE_EQ(WorkBackground[9], 9.5);
  EXPECT_DOUBLE_EQ(WorkBackground[10], 9.5);
}

}  // namespace
}  // namespace sorvan
