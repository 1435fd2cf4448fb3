// The picture a fit leaves in its window is the picture a redraw of the
// window makes: the C 1s block of a real sample, a Shirley background kept,
// three peaks fitted through the menu and its pages with the shipped pens,
// then the window redrawn; every pixel must stay as it was.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <string>

#include "core/menu_commands.h"
#include "core/model.h"
#include "display/draw_support.h"
#include "display/frame.h"
#include "display/plotters.h"
#include "display/redraw.h"
#include "platform/driver.h"
#include "platform/files.h"
#include "platform/qt_internal.h"
#include "five_regions_fixture.h"
#include "support/test_support.h"
#include "test_spectra.h"
#include "three_singlets_pages.h"

namespace shelltest {
namespace {

using namespace sorvan;
namespace script = plat::script;
namespace driver = plat::driver;

class FitPictureRedraw : public FiveRegionsTest {
 protected:

  // Pixels of window w that differ between what it shows now and what a
  // redraw of it makes.
  static int PixelsChangedByARedraw(int w) {
    driver::Finish();
    const QImage* image = plat::detail::BackingImage(w);
    if (image == nullptr) return -1;
    const QImage shown = image->copy();
    RedrawWindow(w);
    driver::Finish();
    const QImage redrawn = *plat::detail::BackingImage(w);
    if (shown.size() != redrawn.size()) return -1;
    int changed = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) changed += shown.pixel(x, y) != redrawn.pixel(x, y) ? 1 : 0;
    return changed;
  }
};

// The fit with a background kept under the peaks and without one, and the
// picture the profile error run leaves (drawn by its display pass and the
// fit that evaluates the kept set).
TEST_F(FitPictureRedraw, TheFitAndTheErrorRunLeaveThePictureARedrawMakes) {
  struct Case {
    const char* name;
    bool keepShirley;
    bool errors;
  };
  const Case cases[] = {{"Shirley kept", true, false},
                        {"no background", false, false},
                        {"Shirley kept, profile errors", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    driver::Reset();
    StartProgramForTest();
    G.CpsMode = 1;
    G.EnergyAxisMode = 0;
    driver::ChooseMenu(CmdDefaultErrorsProfile);
    const int w = ImportSampleBlock(3);  // C 1s
    ASSERT_TRUE(Win[w].WindowOpen);
    EnterThreeSingletsOnTheFitPages("4", c.keepShirley);
    IterationPageAndDone();
    driver::ChooseMenu(CmdNewFitSinglets);
    ASSERT_EQ(Win[w].HasFit, 1);
    ASSERT_EQ(Win[w].BackgroundState, c.keepShirley ? BackgroundDefined : BackgroundNone);
    if (c.errors) {
      script::Click("cmdOk321");  // the peak error page after the run
      driver::ChooseMenu(CmdEstimateErrors);
      ASSERT_EQ(Win[w].ErrorTableValid, 1);
    }
    EXPECT_EQ(PixelsChangedByARedraw(w), 0);
  }
}

// Run fit on two lines, in both line shapes (the Gauss-Lorentz fit lays out
// only the pictures that are shown; the Doniach-Sunjic fit draws every step).
// The picture it leaves is the one a redraw makes: the +-1 ticks of the strip
// from the residuals of the final values, none of them on the intensity axis
// when +-1 lies outside the strip (the Gauss-Lorentz lines are fitted to
// residuals within +-1), and a residual of 0 on the row a redraw gives it.
TEST_F(FitPictureRedraw, RunFitLeavesThePictureARedrawMakes) {
  struct Case {
    const char* name;
    int shapeCommand;  // 0: the default Gauss-Lorentz
    double line;       // counts under the two lines
    bool withinOne;    // residuals all within +-1
  };
  const Case cases[] = {{"Gauss-Lorentz", 0, 0, true}, {"Doniach-Sunjic", CmdDefaultDoniachSunjic, 50, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    driver::Reset();
    StartProgramForTest();
    G.CpsMode = 0;
    if (c.shapeCommand != 0) driver::ChooseMenu(c.shapeCommand);
    const double line = c.line;
    OpenTestSpectrum(1, "C 1s", kTwoPeakGrid, [line](int i) { return TwoPeakCounts(i, 1, line); });
    FitTwoPeaksFromTheMenu(1);
    ASSERT_EQ(Win[1].HasFit, 1);
    ASSERT_EQ(std::max(std::fabs(Win[1].ResidualMin), std::fabs(Win[1].ResidualMax)) < 1, c.withinOne);
    EXPECT_EQ(PixelsChangedByARedraw(1), 0);
  }
}

// A background computed on a fitted window (a Shirley background kept under
// three fitted peaks, so that the residual strip takes room below the plot)
// is shown over the spectrum while its page waits, whatever window was laid
// out last: here the pointer has crossed a second C 1s window without a fit,
// whose taller plot the preview took before. Every pixel of the background
// curve's colour lies inside the fitted window's frame, for every background
// shown while its page waits.
TEST_F(FitPictureRedraw, ABackgroundPreviewLiesInsideItsOwnFrame) {
  const int w = ImportSampleBlock(3);  // C 1s
  ASSERT_TRUE(Win[w].WindowOpen);
  EnterThreeSingletsOnTheFitPages("4", true);
  IterationPageAndDone();
  driver::ChooseMenu(CmdNewFitSinglets);
  ASSERT_EQ(Win[w].HasFit, 1);
  ASSERT_EQ(Win[w].BackgroundState, BackgroundDefined);
  const int other = ImportSampleBlock(3);
  ASSERT_TRUE(Win[other].WindowOpen);
  driver::FocusWindow(w);

  const int colour = ColourOf(G.CurveColours[BackgroundCurve]);
  const QRgb background = qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
  struct Case {
    const char* name;
    int command;
    const char* cancel;  // the button that ends the page waiting
  };
  const Case cases[] = {{"constant", CmdBackgroundConstant, "cmdCancel12"},
                        {"linear", CmdBackgroundLinear, "cmdCancel12"},
                        {"Shirley", CmdBackgroundShirley, "cmdCancel12"},
                        {"Tougaard", CmdBackgroundTougaard, "cmdCancel12"},
                        {"polynomial Shirley", CmdBackgroundPolyShirley, "cmdCancel272"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fitted window's frame, as its redraw lays it out, and its picture.
    LayOutSingleSpectrum(w);
    const int left = G.PlotLeft, right = G.PlotRight, top = G.SpacingUnit, bottom = G.AxisY;
    driver::Finish();
    const QImage before = plat::detail::BackingImage(w)->copy();
    // The pointer crosses the other window, which lays its plot out.
    driver::MouseMove(other, 120, 80);
    driver::MouseMove(other, 140, 90);
    // The pixels the preview changed, inside the frame (its line and the
    // pen's width over it) and elsewhere; the curve's pixels in the frame.
    int changedInside = 0, changedOutside = 0, curveInside = 0;
    script::Run([&] {
      const QImage* image = plat::detail::BackingImage(w);
      ASSERT_NE(image, nullptr);
      ASSERT_EQ(image->size(), before.size());
      const int margin = 2;
      for (int y = 0; y < image->height(); ++y)
        for (int x = 0; x < image->width(); ++x) {
          const bool in = x >= left - margin && x <= right + margin && y >= top - margin && y <= bottom + margin;
          const QRgb pixel = image->pixel(x, y);
          if (in && (pixel & 0xFFFFFF) == (background & 0xFFFFFF)) ++curveInside;
          if (pixel != before.pixel(x, y)) (in ? changedInside : changedOutside) += 1;
        }
    }, "the preview read while its page waits");
    script::Click(c.cancel);
    driver::ChooseMenu(c.command);
    driver::Finish();
    EXPECT_GT(curveInside, 0);
    EXPECT_EQ(changedOutside, 0) << "pixels of the preview below or beside the frame (" << changedInside
                                 << " inside it)";
    EXPECT_EQ(Win[w].BackgroundState, BackgroundDefined);
  }
}

}  // namespace
}  // namespace shelltest
