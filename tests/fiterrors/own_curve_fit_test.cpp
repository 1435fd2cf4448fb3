// Every line shape of the table fits its own drawn curve: one peak's curve
// as the window draws it (the evaluation that also fills the peak areas),
// sampled onto a spectrum over a flat background, is fitted from the menu
// from a start moved off it, and the fit finds it again with chi-square
// near 0 and the area the drawing gave. A drawing of another curve than the
// one the fit runs leaves chi-square far above 0.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../fit/fit_window_fixture.h"
#include "../shell/shell_fixture.h"
#include "core/line_shapes.h"
#include "core/menu_commands.h"
#include "core/model_codes.h"
#include "core/store.h"
#include "display/redraw.h"
#include "display/windows.h"
#include "fit/fit_vector.h"
#include "fit/window_fit.h"
#include "platform/driver.h"
#include "platform/forms.h"

namespace {

using namespace sorvan;
namespace script = plat::script;

constexpr int kW = 1;
constexpr int kPoints = 121;
constexpr double kExcitation = 1486.6;
constexpr double kStep = 0.1;
constexpr double kStart = kExcitation - 300;  // binding 300 eV at point 1
constexpr double kBackground = 100;

class OwnCurveFit : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    G.EnergyAxisMode = 0;
    G.CpsMode = 0;
  }

  // Window kW of line shape `shape` with `counts` over the defined flat
  // background and one peak of the main entries `values` (height, column 3,
  // position, width, asymmetry in table units), all free; the partner
  // entries fixed. The values suit every shape's columns: column 3 is a
  // Lorentz share of 0..1 or a second width in eV.
  static void Prepare(int shape, const std::vector<double>& counts, const double (&values)[5]) {
    OpenSpectrumWindow(kW, "line");
    WindowRecord& win = Win[kW];
    win.SpectrumHeader.Name = "line";
    const std::vector<double> background(counts.size(), kBackground);
    fittest::PlaceCounts(kW, counts, kStep, kStart, &background, kExcitation);
    win.BackgroundState = BackgroundDefined;
    win.PeakModel = static_cast<Byte>(shape);
    win.RelativeMode = PeaksIndependent;
    win.PeakType = G.MessageTexts[47];
    win.HasFit = 0;
    const double lower[5] = {0, 0.01, 288, 0.2, 0}, upper[5] = {1e5, 1, 300, 4, 0.3};
    fittest::SetFreeSinglet(kW, values, lower, upper);
    G.CurrentWindow = kW;
    RedrawWindow(kW);
  }
};

TEST_F(OwnCurveFit, EveryLineShapeFitsItsOwnDrawnCurveBack) {
  // Binding 294 eV is channel 61.
  const double truth[5] = {2000, 0.3, 294.03, 1.0, 0.05};
  const double start[5] = {1700, 0.4, 294.2, 1.2, 0.1};
  for (const LineShape* shape = LineShapesBegin(); shape != LineShapesEnd(); ++shape) {
    SCOPED_TRACE(TextOf(shape->name));
    // The peak as the window draws it.
    Prepare(shape->code, std::vector<double>(kPoints, kBackground), truth);
    SetUpAndLoadFit(kW);
    const WindowFitKind kind = WindowFitKindOf(kW);
    ASSERT_TRUE(kind.evaluatePeaks);
    kind.evaluatePeaks(kW);
    const double drawnArea = G.PeakAreaSums[1] * kStep;
    std::vector<double> counts(kPoints);
    for (int c = 1; c <= kPoints; ++c) counts[c - 1] = kBackground + WorkFitSum[c];
    plat::driver::CloseWindow(kW);

    // Fitted back from the menu, with Fit again twice.
    Prepare(shape->code, counts, start);
    for (int pass = 0; pass < 3; ++pass) {
      script::SetText("ed161", -1, "100");
      script::SetText("ed162", -1, "3");
      script::Click("cmdOk161");
      script::Click(pass < 2 ? "cmdOk241" : "cmdCancel242");
    }
    plat::driver::ChooseMenu(CmdRunFit);
    EXPECT_EQ(plat::driver::StepsLeft(), 0u);
    const WindowRecord& win = Win[kW];
    ASSERT_EQ(win.HasFit, 1);
    EXPECT_LT(win.FitChi2, 1e-4);
    for (int k = 0; k <= 4; ++k)
      EXPECT_NEAR(win.ParameterValue[1][2 * k + 1], truth[k], 1e-3 * std::fabs(truth[k])) << "column " << 2 * k + 1;
    EXPECT_NEAR(win.PeakArea[1], drawnArea, 1e-4 * drawnArea);
    plat::driver::CloseWindow(kW);
  }
}

}  // namespace
