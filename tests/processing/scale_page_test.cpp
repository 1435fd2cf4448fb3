// Scaling, shifting and normalising: the numeric steps on small spectra, and
// the three commands driven from the menu with page 7x answered.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/model.h"
#include "core/store.h"
#include "display/mouse.h"
#include "pagekit/page.h"
#include "platform/controls.h"
#include "platform/driver.h"
#include "platform/mouse.h"
#include "platform/text.h"
#include "processing/pages/scale_page.h"
#include "processing/scale.h"
#include "processing_menu_fixture.h"
#include "shell/commands.h"

namespace sorvan {
namespace {

using plat::script::Click;
using plat::script::SetText;
using plat::script::SetValue;

// ---- Numeric steps ----

TEST(ShiftRegion, MovesOnlyTheRegionAndRepeatsItsEndValue) {
  struct Case {
    const char* what;
    long long s;
    std::vector<double> expected;  // points 1..8, region 3..6
  };
  const std::vector<Case> cases = {
      {"no shift", 0, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"two points towards the start", 2, {1, 2, 5, 6, 6, 6, 7, 8}},
      {"one point towards the end", -1, {1, 2, 3, 3, 4, 5, 7, 8}},
      {"as long as the region", 4, {1, 2, 6, 6, 6, 6, 7, 8}},
      {"far beyond the region", 1000, {1, 2, 6, 6, 6, 6, 7, 8}},
      {"far beyond the region, backwards", -1000, {1, 2, 3, 3, 3, 3, 7, 8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<double> y = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    ShiftRegion(y, 3, 6, c.s);
    EXPECT_EQ(std::vector<double>(y.begin() + 1, y.end()), c.expected);
    EXPECT_EQ(y[0], 0);
  }
}

// The region -5..10 is held to points 1..3. Shifting by 1 gives point 1 the value 2 and point 2
// the value 3, and point 3 repeats the end value 3.
TEST(ShiftRegion, ARegionReachingPastTheSpectrumIsHeldToIt) {
  std::vector<double> y = {0, 1, 2, 3};
  ShiftRegion(y, -5, 10, 1);
  EXPECT_EQ(y, (std::vector<double>{0, 2, 3, 3}));
}

// The count is energy / step rounded with halves going up, so -2.5 gives -2 and 2.5 gives 3. 0.3 /
// 0.1 is just below 3 in doubles and still rounds to 3. A zero step gives 0, and so does 1e300 /
// 1e-300, whose quotient is infinite. A quotient of 1e10 is expected back as 1000000000, so very
// large counts are held there.
TEST(ShiftPointCount, RoundsHalvesUpAndRefusesAZeroStep) {
  struct Case {
    double energy, step;
    long long points;
  };
  const std::vector<Case> cases = {
      {2.4, 1, 2}, {2.5, 1, 3}, {-2.4, 1, -2}, {-2.5, 1, -2}, {-2.6, 1, -3},
      {0.3, 0.1, 3}, {1, 0, 0},  {1e10, 1, 1000000000}, {1e300, 1e-300, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ShiftPointCount(c.energy, c.step), c.points) << c.energy << " / " << c.step;
}

// Each value in the given points becomes value * factor + offset: point 2 gives 2 * 10 + 1 = 21. A
// range of 0..99 is held to points 1..4, so the spare slot at index 0 (9) stays.
TEST(ScaleValues, MultipliesThenAddsWithinTheGivenPoints) {
  std::vector<double> y = {9, 1, 2, 3, 4};
  ScaleValues(y, 2, 3, 10, 1);
  EXPECT_EQ(y, (std::vector<double>{9, 1, 21, 31, 4}));
  ScaleValues(y, 0, 99, 2, 0);  // held to points 1..n
  EXPECT_EQ(y, (std::vector<double>{9, 2, 42, 62, 8}));
}

// ---- The commands ----

class ScalePage : public processingtest::ProcessingMenu {
 protected:
  // With AveragePoints at 1, a picked point offers only its own value. Window 1 starts every test
  // with the eight-point spectrum below.
  void SetUp() override {
    ProcessingMenu::SetUp();
    G.AveragePoints = 1;
    Place(1, spectrum_);
  }
  // The maximum is 16 at point 4 and the minimum is 2 at point 1; the normalise tests divide by
  // these.
  const std::vector<double> spectrum_ = {2, 4, 8, 16, 10, 5, 4, 3};
};

// The typed divisor d scales by 1 / d and the offset is then added. For example, "0,5" reads as
// 0.5 and so doubles each point.
TEST_F(ScalePage, ScaleByTypedDivisorAndOffset) {
  struct Case {
    const char* divisor;
    const char* offset;
    double factor, added;
  };
  const std::vector<Case> cases = {
      {"4", "10", 0.25, 10},
      {"0,5", "-1", 2, -1},     // a decimal comma is read as a point
      {"0", "3", 1, 3},         // a divisor of 0 scales by 1
      {"abc", "x", 1, 0},       // no number at all reads as 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.divisor);
    // The previous case already scaled the window, so the spectrum is placed again before each
    // case.
    Place(1, spectrum_);
    // No start point is picked, so OK takes the divisor from the typed text.
    G.RegionPickState = 0;
    // These steps are queued first; they answer page 7x once the menu command opens it.
    SetText("ed71", -1, c.divisor);
    SetText("ed72", -1, c.offset);
    Click("cmdOk71");
    plat::driver::ChooseMenu(2920);
    const std::vector<double> y = Column(1, 1);
    for (std::size_t i = 0; i < y.size(); ++i)
      EXPECT_DOUBLE_EQ(y[i], spectrum_[i] * c.factor + c.added) << i;
    EXPECT_EQ(Win[1].ScaleMode, ScaleByTypedValue);
    // After OK, both the pick flag for the page and the command id are back at 0.
    EXPECT_EQ(G.PickToScalePage, 0);
    EXPECT_EQ(G.CommandId, 0);
  }
}

// The start point is 3 and three points are averaged, so the page offers (8 + 16 + 10) / 3 = 34 /
// 3. OK still divides by point 3 itself (8) and then adds the offset 1.
TEST_F(ScalePage, APickedPointScalesByItsOwnValue) {
  // A start point picked with the mouse: the page offers the mean of three
  // points from there, and OK divides by the picked point itself.
  G.AveragePoints = 3;
  G.RegionPickState = 1;
  G.CursorStart = 3;
  // The check runs while the page is open, before OK is clicked.
  plat::script::Expect([] { return std::fabs(ReadPageNumber(7, "ed71") - 34.0 / 3) < 1e-9; },
                       "mean of points 3 to 5 offered");
  SetText("ed72", -1, "1");
  Click("cmdOk71");
  plat::driver::ChooseMenu(2920);
  EXPECT_EQ(Win[1].ScaleMode, ScaleByPickedPoint);
  EXPECT_EQ(G.PickedChannel, 3);
  const std::vector<double> y = Column(1, 1);
  for (std::size_t i = 0; i < y.size(); ++i) EXPECT_DOUBLE_EQ(y[i], spectrum_[i] / 8 + 1) << i;
  EXPECT_EQ(G.RegionPickState, 0);
}

// Cancel on page 7x, whatever the page was opened on and whatever was done
// on it, gives back the window as it was: its spectrum, its scale mode, its
// fixed intensity range and its picture, the pick with the mouse (a start
// point, or the point of the last normalisation) and the divisor offered.
TEST_F(ScalePage, CancelChangesNothing) {
  // Each entry is a state the window starts in. Each entry is tried with every visit below, which
  // gives 3 x 8 runs.
  struct Entry {
    const char* what;
    Byte scaleMode;
    Byte pickState;
  };
  const Entry entries[] = {
      {"nothing picked", ScaleByTypedValue, 0},
      {"a start point picked", ScaleByMaximum, 1},
      {"the last normalisation by a picked point", ScaleByPickedPoint, 0},
  };
  // Point 6 clicked while the page waits.
  auto clickPoint = [] {
    // The pointer reads out point p halfway towards point p - 1. The x position for point 6 is
    // therefore FirstPointX + 4.5 steps in pixels.
    plat::script::Run([] {
      LayOutSingleSpectrum(1);
      const double stepPixels = G.PixelsPerEnergy * Win[1].SpectrumHeader.EnergyStep;
      const int x = static_cast<int>(std::lround(G.FirstPointX + (6 - 1.5) * stepPixels));
      plat::driver::MouseDown(1, x, 100, plat::kLeftButton);
    }, "click on point 6");
  };
  struct Visit {
    const char* what;
    int command;
    std::function<void()> steps;  // before Cancel
  };
  // There are eight visits: typed text for each of the three commands, each normalise button, and
  // a picked point with or without cmd75 first.
  const Visit visits[] = {
      {"shift, typed", 2910, [] { SetText("ed71", -1, "7"); }},
      {"scale, typed", 2920, [] {
         SetText("ed71", -1, "7");
         SetText("ed72", -1, "1");
       }},
      {"normalise, typed", 2930, [] { SetText("ed71", -1, "7"); }},
      {"normalise, maximum", 2930, [] { Click("cmd72"); }},
      {"normalise, minimum", 2930, [] { Click("cmd73"); }},
      {"normalise, typed value", 2930, [] {
         SetText("ed71", -1, "7");
         Click("cmd74");
       }},
      {"normalise, picked point", 2930, [&] {
         Click("cmd75");
         clickPoint();
       }},
      {"normalise, a click only", 2930, [&] { clickPoint(); }},
  };
  for (const Entry& e : entries) {
    for (const Visit& v : visits) {
      SCOPED_TRACE(std::string(e.what) + ", " + v.what);
      Place(1, spectrum_);
      WindowRecord& win = Win[1];
      // Distinct values for the scale mode, the fixed y range, the divisor, the picked point and
      // the cursors are set here. Any of them that Cancel failed to restore would then show in the
      // comparison.
      win.ScaleMode = e.scaleMode;
      win.YAxisBottom = -5;
      win.YAxisTop = 40;
      win.YAxisSpan = 45;
      win.YRangeFixed = 1;
      G.ScaleDivisor = 3;
      G.PickedEnergy = 504;
      G.PickedChannel = 5;
      G.RegionPickState = e.pickState;
      G.CursorStart = 3;
      G.CursorEnd = 8;
      // The redraw makes the picture match this state before the snapshot of what is on screen is
      // taken.
      RedrawWindow(1);
      const processingtest::WindowsSeen before = processingtest::WindowsSeen::Now();
      v.steps();
      Click("cmdCancel72");
      plat::driver::ChooseMenu(v.command);
      EXPECT_EQ(Column(1, 1), spectrum_);
      EXPECT_EQ(G.PickToScalePage, 0);
      EXPECT_FALSE(PageOpen(7));
      // The windows seen after Cancel must match the snapshot taken before the page was opened.
      processingtest::WindowsSeen::Now().ExpectSameAs(before);
    }
  }
}

// Column 2 is the background, with point i set to i. Dividing by 2 halves it along with the data,
// and the integrated area goes from 50 to 25.
TEST_F(ScalePage, ScalingCarriesTheBackgroundAndTheAreaAlong) {
  Win[1].BackgroundState = 1;
  Win[1].IntegratedArea[1] = 50;
  for (int i = 1; i <= 8; ++i) SlotData[1](i, 2) = i;
  SetText("ed71", -1, "2");
  SetText("ed72", -1, "0");
  Click("cmdOk71");
  plat::driver::ChooseMenu(2920);
  for (int i = 1; i <= 8; ++i) {
    EXPECT_DOUBLE_EQ(SlotData[1](i, 1), spectrum_[i - 1] / 2);
    EXPECT_DOUBLE_EQ(SlotData[1](i, 2), i / 2.0);
  }
  EXPECT_DOUBLE_EQ(Win[1].IntegratedArea[1], 25);
}

// With 1 eV per point, "2.4" shifts by 2 points and "2.5" by 3. "-1" moves region values one point
// towards the end, so point 2 repeats its start value 4. "99" fills the whole region with point
// 6's value 5.
TEST_F(ScalePage, ShiftMovesTheRegionByWholePoints) {
  struct Case {
    const char* energy;
    std::vector<double> expected;
  };
  // Region 2..6 of {2, 4, 8, 16, 10, 5, 4, 3}, 1 eV per point.
  const std::vector<Case> cases = {
      {"2.4", {2, 16, 10, 5, 5, 5, 4, 3}},
      {"2.5", {2, 10, 5, 5, 5, 5, 4, 3}},
      {"-1", {2, 4, 4, 8, 16, 10, 4, 3}},
      {"99", {2, 5, 5, 5, 5, 5, 4, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.energy);
    Place(1, spectrum_);
    G.RegionPickState = 0;
    Win[1].RegionStart = 2;
    Win[1].RegionEnd = 6;
    Win[1].BackgroundState = 2;
    for (int i = 1; i <= 8; ++i) SlotData[1](i, 2) = 1;
    SetText("ed71", -1, c.energy);
    Click("cmdOk71");
    plat::driver::ChooseMenu(2910);
    EXPECT_EQ(Column(1, 1), c.expected);
    EXPECT_EQ(Column(1, 2), std::vector<double>(8, 1.0));  // a shift leaves the background
    EXPECT_EQ(Win[1].ScaleMode, ScaleShifted);
  }
}

// Each case gives the button, the text typed first, the expected scale mode and the divisor the
// page shows. A typed 0 is shown as the divisor 1.
TEST_F(ScalePage, NormaliseToMaximumMinimumOrTypedValue) {
  struct Case {
    const char* button;
    const char* typed;
    Byte mode;
    double divisor;
  };
  const std::vector<Case> cases = {
      {"cmd72", "", ScaleByMaximum, 16},
      {"cmd73", "", ScaleByMinimum, 2},
      {"cmd74", "8", ScaleByTypedValue, 8},
      {"cmd74", "0", ScaleByTypedValue, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button + std::string(" ") + c.typed);
    Place(1, spectrum_);
    G.RegionPickState = 0;
    // An empty text skips typing, so the button acts on the text the page opened with.
    if (*c.typed != 0) SetText("ed71", -1, c.typed);
    Click(c.button);
    // The divisor must be in ed71 before OK, so the button itself sets the value that is then
    // divided by.
    plat::script::Expect([&] { return ReadPageNumber(7, "ed71") == c.divisor; }, "divisor shown");
    Click("cmdOk71");
    plat::driver::ChooseMenu(2930);
    EXPECT_EQ(Win[1].ScaleMode, c.mode);
    const std::vector<double> y = Column(1, 1);
    for (std::size_t i = 0; i < y.size(); ++i) EXPECT_DOUBLE_EQ(y[i], spectrum_[i] / c.divisor);
  }
}

// Point 7 is set to 0, which makes the minimum 0. OK then brings a message, answered with button
// 1. The spectrum must stay as it was, with no infinite or NaN values.
TEST_F(ScalePage, NormalisingToAZeroMinimumIsRefusedAndChangesNothing) {
  std::vector<double> withZero = spectrum_;
  withZero[6] = 0;
  Place(1, withZero);
  Click("cmd73");
  Click("cmdOk71");
  plat::script::AnswerMessage(1);
  plat::driver::ChooseMenu(2930);
  EXPECT_EQ(Column(1, 1), withZero);
  for (double v : Column(1, 1)) EXPECT_TRUE(std::isfinite(v));
}

// Window 2's maximum is 50 at point 2. With chk71 set, each open window is divided by its own
// maximum under the same mode.
TEST_F(ScalePage, NormaliseAllOpenWindowsWithTheCurrentMode) {
  const std::vector<double> other = {1, 50, 25, 5, 5, 5, 5, 5};
  Place(2, other);
  G.CurrentWindow = 1;
  UpdateMenuState(1);
  Click("cmd72");
  SetValue("chk71", -1, 1);
  Click("cmdOk71");
  plat::driver::ChooseMenu(2930);
  EXPECT_EQ(Win[1].ScaleMode, ScaleByMaximum);
  EXPECT_EQ(Win[2].ScaleMode, ScaleByMaximum);
  for (int i = 1; i <= 8; ++i) {
    EXPECT_DOUBLE_EQ(SlotData[1](i, 1), spectrum_[i - 1] / 16);
    EXPECT_DOUBLE_EQ(SlotData[2](i, 1), other[i - 1] / 50);
  }
}

// cmd75 makes the page wait for a click on the spectrum, and the picked channel must be 5 before
// OK divides by its value.
TEST_F(ScalePage, NormaliseByAClickedPoint) {
  // Point 5 (value 10) is clicked while the page waits.
  Click("cmd75");
  plat::script::Run([] {
    LayOutSingleSpectrum(1);
    // The pointer reads out point p halfway towards point p - 1.
    const double stepPixels = G.PixelsPerEnergy * Win[1].SpectrumHeader.EnergyStep;
    const int x = static_cast<int>(std::lround(G.FirstPointX + (5 - 1.5) * stepPixels));
    plat::driver::MouseDown(1, x, 100, plat::kLeftButton);
  }, "click on point 5");
  plat::script::Expect([] { return G.PickedChannel == 5; }, "point 5 picked");
  Click("cmdOk71");
  plat::driver::ChooseMenu(2930);
  EXPECT_EQ(Win[1].ScaleMode, ScaleByPickedPoint);
  const std::vector<double> y = Column(1, 1);
  for (std::size_t i = 0; i < y.size(); ++i) EXPECT_DOUBLE_EQ(y[i], spectrum_[i] / 10);
}

// Each page is told apart by its controls: only the normalise page has chk71, and the scale page
// has ed72 where the shift page has not.
TEST_F(ScalePage, LayoutFollowsTheOperationAlsoFromTheToolbar) {
  auto layout = [] {
    if (plat::ControlExists(7, "chk71")) return std::string("normalise");
    if (plat::ControlExists(7, "ed72")) return std::string("scale");
    return std::string("shift");
  };
  struct Step {
    const char* what;
    int command;  // 0: toolbar action 25
    const char* expected;
  };
  const std::vector<Step> steps = {
      {"normalise", 2930, "normalise"}, {"repeat normalise", 0, "normalise"},
      {"scale after normalise", 2920, "scale"}, {"repeat scale", 0, "scale"},
      {"shift", 2910, "shift"}, {"repeat shift", 0, "shift"},
  };
  // The layout is read while the page is open, and Cancel then closes it. A step with command 0
  // repeats the previous operation through the toolbar, and the layout must stay the same.
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    std::string seen;
    plat::script::Run([&] { seen = layout(); }, "layout");
    Click("cmdCancel72");
    if (s.command != 0) {
      plat::driver::ChooseMenu(s.command);
    } else {
      RunToolbarAction(25);
    }
    EXPECT_EQ(seen, s.expected);
  }
}

}  // namespace
}  // namespace sorvan
