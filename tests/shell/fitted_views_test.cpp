// The views of fitted windows, made through the Series menu from two C 1s
// windows of the real sample, each fitted with three singlets: a view shows
// what its members hold, the fitted sums (without the background kept under
// them, or with the background fitted with the peaks), so its scale must
// come from those values and not from the members' axes, which include the
// background. Every member's curve then stands inside the view's frame, the
// colour map's cells run over the whole ramp, and the waterfalls' fills stay
// in their box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/menu_commands.h"
#include "core/model.h"
#include "core/store.h"
#include "display/draw_support.h"
#include "display/multi_windows.h"
#include "display/plotters.h"
#include "display/redraw.h"
#include "platform/driver.h"
#include "platform/mouse.h"
#include "platform/recording_canvas.h"
#include "platform/surfaces.h"
#include "five_regions_fixture.h"
#include "three_singlets_pages.h"

namespace shelltest {
namespace {

using namespace sorvan;
using plat::DrawCall;
namespace driver = plat::driver;

constexpr int kCurveColour = 0x0000C0;
constexpr int kFillColour = 0x00C0C0;

class FittedViews : public FiveRegionsTest {
 protected:
  // The program started afresh, the members' curves and fills in colours
  // of their own.
  static void StartAgain() {
    driver::Reset();
    StartProgramForTest();
    G.CpsMode = 1;
    G.EnergyAxisMode = 0;
    G.CurveColours[SpectrumCurve] = kCurveColour;
    G.CurveColours[WaterfallFill] = kFillColour;
    G.PlotBackColour = plat::RgbColour(255, 255, 255);
  }
  void TearDown() override {
    for (int w = 1; w <= kMaxWindows; ++w) plat::SetRecordingCanvas(w, nullptr);
    FiveRegionsTest::TearDown();
  }

  // Two windows of the sample's C 1s block, each fitted through the menu
  // with three singlets, over the Shirley background kept or over none.
  void FitTwoC1sWindows(bool keepShirley, int (&windows)[2]) {
    for (int& w : windows) {
      w = ImportSampleBlock(3);
      ASSERT_TRUE(Win[w].WindowOpen);
      EnterThreeSingletsOnTheFitPages("4", keepShirley);
      IterationPageAndDone();
      driver::ChooseMenu(CmdNewFitSinglets);
      ASSERT_EQ(Win[w].HasFit, 1);
      ASSERT_EQ(Win[w].BackgroundState, keepShirley ? BackgroundDefined : BackgroundNone);
    }
  }

  // Draws view w into a recording canvas the size of its window, as the
  // screen shows it.
  void Record(int w) {
    recording_.Clear();
    plat::SetDrawingWindow(w);
    recording_.SetSize(plat::Surface().Width(), plat::Surface().Height());
    plat::SetRecordingCanvas(w, &recording_);
    RedrawWindow(w);
  }

  // The smallest and largest value the view's members hold over its region.
  static void MemberExtremes(int w, double& low, double& high) {
    const WindowRecord& v = Win[w];
    TransposeComponents(w);
    low = 1e300, high = -1e300;
    for (int m = 1; m <= v.MemberCount; ++m)
      for (int i = v.MultiRegionStart; i <= v.MultiRegionEnd; ++i) {
        low = std::min(low, MemberCurves(m, i));
        high = std::max(high, MemberCurves(m, i));
      }
  }

  void ExpectMembersInside(int w);

  plat::RecordingCanvas recording_{640, 420, plat::RecordingCanvas::Metrics::Fixed};
};

// A colour of the ramp from `back` to `full`: red moves first, then green,
// then blue, each between its two ends.
bool OnTheRamp(int colour, int back, int full) {
  const int c[3] = {plat::RedOf(colour), plat::GreenOf(colour), plat::BlueOf(colour)};
  const int lo[3] = {plat::RedOf(back), plat::GreenOf(back), plat::BlueOf(back)};
  const int hi[3] = {plat::RedOf(full), plat::GreenOf(full), plat::BlueOf(full)};
  for (int k = 0; k < 3; ++k) {
    if (c[k] < std::min(lo[k], hi[k]) || c[k] > std::max(lo[k], hi[k])) return false;
    // A later channel has left its start only when the earlier ones are at their ends.
    if (k > 0 && c[k] != lo[k] && c[k - 1] != hi[k - 1]) return false;
  }
  return true;
}

int ColourDistance(int a, int b) {
  return std::max({std::abs(plat::RedOf(a) - plat::RedOf(b)), std::abs(plat::GreenOf(a) - plat::GreenOf(b)),
                   std::abs(plat::BlueOf(a) - plat::BlueOf(b))});
}

// What view w shows of its members, drawn as the screen draws it: each
// member's curve inside the frame (stacked), the cells running over the
// whole ramp (colour map), each profile's fill inside the box (waterfalls).
void FittedViews::ExpectMembersInside(int w) {
  const WindowRecord& v = Win[w];
  // The scale holds every value the members hold.
  double low = 0, high = 0;
  MemberExtremes(w, low, high);
  EXPECT_LE(v.MultiYBottom, low);
  EXPECT_GE(v.MultiYTop, high);

  Record(w);
  const double PL = G.PlotLeft, PR = G.PlotRight, SU = G.SpacingUnit, AY = G.AxisY;
  if (v.WindowKind == StackedCurves) {
    // Both members' curves, each from end to end, inside the frame.
    int segments = 0, outside = 0;
    for (const DrawCall& d : recording_.CallsOf(DrawCall::Kind::Line)) {
      if (d.state.colour != kCurveColour) continue;
      ++segments;
      if (std::min(d.y1, d.y2) < SU || std::max(d.y1, d.y2) > AY) ++outside;
    }
    EXPECT_GE(segments, 2 * (v.MultiRegionEnd - v.MultiRegionStart));
    EXPECT_EQ(outside, 0) << "segments of " << segments << " outside the frame from " << SU << " to " << AY;
  } else if (v.WindowKind == ColourMap) {
    // The cells of the bands (a band's height and two pixels) run over the
    // ramp: the lowest value in about the background colour, the highest in
    // about the curve colour, none off the ramp.
    const double band = (AY - SU) / v.MemberCount + 2;
    int lightest = -1, darkest = -1, cells = 0, offRamp = 0;
    for (const DrawCall& d : recording_.CallsOf(DrawCall::Kind::FilledBox)) {
      if (std::fabs(std::fabs(d.y1 - d.y2) - band) > 1.01) continue;
      ++cells;
      if (!OnTheRamp(d.state.colour, G.PlotBackColour, kCurveColour)) ++offRamp;
      if (lightest < 0 || ColourDistance(d.state.colour, G.PlotBackColour) < ColourDistance(lightest, G.PlotBackColour))
        lightest = d.state.colour;
      if (darkest < 0 || ColourDistance(d.state.colour, kCurveColour) < ColourDistance(darkest, kCurveColour))
        darkest = d.state.colour;
    }
    ASSERT_GT(cells, 0);
    EXPECT_EQ(offRamp, 0) << "cells of " << cells << " in colours off the ramp";
    EXPECT_LE(ColourDistance(lightest, G.PlotBackColour), 32) << std::hex << lightest;
    EXPECT_LE(ColourDistance(darkest, kCurveColour), 32) << std::hex << darkest;
  } else {
    // Each profile's fill between the floor and the back wall's top.
    int fills = 0, outside = 0;
    for (const DrawCall& d : recording_.CallsOf(DrawCall::Kind::FilledPolygon)) {
      if (d.state.colour != kFillColour) continue;
      ++fills;
      for (std::size_t k = 0; k < d.xs.size(); ++k)
        if (d.xs[k] < PL || d.xs[k] > PR || d.ys[k] < SU || d.ys[k] > AY) ++outside;
    }
    EXPECT_EQ(fills, 2);
    EXPECT_EQ(outside, 0) << "corners of the fills outside the box from " << SU << " to " << AY;
  }
}

// Each view of the two fitted windows as it is made, and again after the
// intensity unit was switched to counts and its members were reversed with
// a right click.
TEST_F(FittedViews, EveryViewShowsEachMemberInsideItsFrame) {
  struct Background {
    const char* what;
    bool keepShirley;
  };
  for (const Background& b : {Background{"Shirley kept under the peaks", true}, Background{"no background", false}}) {
    SCOPED_TRACE(b.what);
    StartAgain();
    int members[2] = {0, 0};
    FitTwoC1sWindows(b.keepShirley, members);
    if (HasFatalFailure()) return;

    struct Case {
      const char* what;
      int command;
    };
    const Case cases[] = {{"stacked view", CmdStackedView},
                          {"colour map", CmdColourMapView},
                          {"waterfall", CmdWaterfallView},
                          {"mirrored waterfall", CmdMirroredWaterfallView}};
    std::vector<int> views;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      driver::FocusWindow(members[0]);
      const int view = OpenView(c.command, {members[0], members[1]});
      ASSERT_NE(view, members[0]);
      ASSERT_NE(view, members[1]);
      ExpectMembersInside(view);
      views.push_back(view);
    }
    driver::FocusWindow(members[0]);
    driver::ChooseMenu(CmdCountsUnit);
    ASSERT_EQ(G.CpsMode, 0);
    for (std::size_t k = 0; k < views.size(); ++k) {
      SCOPED_TRACE(std::string(cases[k].what) + " in counts, members reversed");
      const int view = views[k];
      const double first = Win[view].MemberWindow[1];
      driver::FocusWindow(view);
      driver::MouseDown(view, 200, 150, plat::kRightButton);
      ASSERT_EQ(Win[view].MemberWindow[2], first) << "the right click reverses the members";
      ExpectMembersInside(view);
    }
  }
}

}  // namespace
}  // namespace shelltest
