// Clicks in a spectrum window fill the dialog pages that wait for them: the
// line list, the scale page in its normalise mode, and the start values of
// single peaks and doublets. Stand-in pages carry the controls that the real
// pages create; the mouse is driven through the test driver while they wait.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/events.h"
#include "core/model.h"
#include "core/store.h"
#include "display/mouse.h"
#include "display/page_picking.h"
#include "display/redraw.h"
#include "display/windows.h"
#include "display_fixture.h"
#include "pagekit/page.h"
#include "platform/controls.h"
#include "platform/driver.h"
#include "platform/loop.h"
#include "platform/mouse.h"
#include "platform/text.h"

namespace sorvan {
namespace {

namespace script = plat::script;

constexpr int kW = 6;
// 501 points at 0.02 eV cover 10 eV, from binding 290 down to 280.
constexpr int kPoints = 501;
constexpr double kStep = 0.02;
constexpr double kExcitation = 1486.6;
constexpr int kPointAt28496 = 253;  // binding 290 - 252 * 0.02

class PagePicking : public ::testing::Test {
 protected:
  void SetUp() override {
    // Plot styles and the event registry are set up before any window is opened.
    displaytest::StartWithPlotStyles();
    G.ReadoutPrefix = "Cursor ";
    BuildEventRegistry();
    Open(kW);
  }
  void TearDown() override {
    plat::SetDrawingMainWindow();
    plat::driver::Finish();
  }

  // A ramp from 0 to 2000 counts, binding 290 eV down to 280 eV.
  static void Open(int w) {
    std::vector<double> v(kPoints);
    // The counts are 4 * i, so the last point (i = 500) reads 2000.
    for (int i = 0; i < kPoints; ++i) v[i] = 4.0 * i;
    // The start is passed as the kinetic energy excitation - 290, which is binding 290.
    displaytest::PlaceSpectrum(w, v, kExcitation - 290, kStep, kExcitation);
    Win[w].SpectrumHeader.Name = "C 1s";
    Win[w].WindowOpen = false;
    OpenSpectrumWindow(w, "C 1s");
    RedrawWindow(w);
    // The layout sets FirstPointX and PixelsPerEnergy, which ColumnOf turns into pixel columns.
    LayOutSingleSpectrum(w);
    // The picking code reads CurrentWindow as the window the clicks belong to.
    G.CurrentWindow = static_cast<Byte>(w);
  }

  // Pixel column where the pointer reads out point p (halfway to p - 1).
  static int ColumnOf(int p) {
    LayOutSingleSpectrum(kW);
    // Point p lies (p - 1) steps from the first point, and the extra half step lands midway
    // towards p - 1. For example, p = 253 lands 251.5 steps, or 5.03 eV, from the first point.
    return static_cast<int>(std::lround(G.FirstPointX + (p - 1.5) * G.PixelsPerEnergy * kStep));
  }
  static int RowOf(double intensity) {
    // The scan covers rows 1..999 and starts from row 0. On a tie the earlier row wins.
    int best = 0;
    for (int y = 1; y < 1000; ++y)
      if (std::fabs(IntensityAtRow(kW, y) - intensity) < std::fabs(IntensityAtRow(kW, best) - intensity))
        best = y;
    return best;
  }

  static void Click(int p, int y = 100, int button = plat::kLeftButton, int w = kW) {
    // The press goes to the given window at the column of point p. The row only matters where the
    // page reads an intensity.
    plat::driver::MouseDown(w, ColumnOf(p), y, button);
  }

  // Runs a stand-in page on dialog window n for window kW: `build` creates its
  // controls, `steps` queue what happens while it waits, and a last step
  // closes it.
  static void RunStandIn(int n, const std::function<void()>& build, const std::function<void()>& steps) {
    // The steps are queued before the page runs and are played while it waits. The close step is
    // queued last, so the page ends after all of them.
    steps();
    script::Run([n] { ClosePage(n, 1); }, "close the page");
    PageSpec spec;
    spec.dialogWindow = n;
    spec.width = 40;
    spec.height = 20;
    spec.spectrumWindow = kW;
    spec.movePointer = false;
    // RunPage builds the page's controls and waits until the queued close returns.
    ASSERT_TRUE(RunPage(spec, build));
  }

  static double Field(int n, const std::string& name, int index) {
    // The control's text is parsed back to a number, so the checks compare numbers and not
    // formatting.
    return plat::TextToNumber(plat::Text(n, name, index));
  }
};

// ---- Line list ----

std::vector<bool> Selection(int entries) {
  std::vector<bool> s;
  // Only the first `entries` items of the list are read, in list order.
  for (int i = 0; i < entries; ++i) s.push_back(plat::ItemSelected(kLinePageWindow, "lib231", plat::kNoIndex, i));
  return s;
}

TEST_F(PagePicking, LineListMarksTheLinesAtTheClickedEnergy) {
  struct Case {
    const char* what;
    Byte ownFile;
    std::vector<std::string> entries;
    std::vector<bool> selected;
  };
  const std::vector<Case> cases = {
      {"standard list: whole eV, 283.5 up to but not 285.5",
       0,
       {"283.4 C 1s", "283.5 C 1s", "284.0 C 1s", "285.49 C 1s", "285.5 C 1s", "290.0 K 2p"},
       {false, true, true, true, false, true}},
      {"own line file: the same tenth of an eV",
       1,
       {"284.9 a", "284.96 b", "285.04 c", "285.1 d", "290.0 e"},
       {false, true, true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    G.LinePickActive = 1;
    G.LineFilterOwnFile = c.ownFile;
    // ListEntryCount tells the picking code how many list items it may mark.
    G.ListEntryCount = static_cast<Int16>(c.entries.size());
    const int last = static_cast<int>(c.entries.size()) - 1;
    RunStandIn(
        kLinePageWindow,
        [&] {
          PageList(kLinePageWindow, "lib231", plat::kNoIndex, 1, 1, 30, 10, true);
          for (const std::string& e : c.entries) plat::AddListItem(kLinePageWindow, "lib231", plat::kNoIndex, e);
          // Marked before: a click never deselects.
          plat::SetItemSelected(kLinePageWindow, "lib231", plat::kNoIndex, last, true);
        },
        [&] {
          script::Run([] { Click(kPointAt28496); }, "click at 284.96 eV");
          // This confirms that the column from ColumnOf reads out point 253 at 284.96 eV.
          script::Run([] { EXPECT_DOUBLE_EQ(G.CursorEnergy, 284.96); });
          script::Run([&] { EXPECT_EQ(Selection(static_cast<int>(c.entries.size())), c.selected); });
          // While a page picks, clicks do not pick a region.
          script::Expect([] { return G.RegionPickState == 0; }, "no region pick");
        });
  }
}

TEST_F(PagePicking, LineListTakesOnlyTheLeftButtonAloneAndOnlyCountedEntries) {
  G.LinePickActive = 1;
  G.ListEntryCount = 1;  // the second entry is not part of the list yet
  RunStandIn(
      kLinePageWindow,
      [] {
        PageList(kLinePageWindow, "lib231", plat::kNoIndex, 1, 1, 30, 10, true);
        plat::AddListItem(kLinePageWindow, "lib231", plat::kNoIndex, "284.5 C 1s");
        plat::AddListItem(kLinePageWindow, "lib231", plat::kNoIndex, "284.6 C 1s");
      },
      [] {
        script::Run([] { Click(kPointAt28496, 100, plat::kRightButton); }, "right click");
        // A right press alone marks nothing.
        script::Run([] { EXPECT_EQ(Selection(2), (std::vector<bool>{false, false})); });
        script::Run([] { Click(kPointAt28496, 100, plat::kLeftButton | plat::kRightButton); }, "both");
        // Both buttons pressed together also mark nothing.
        script::Run([] { EXPECT_EQ(Selection(2), (std::vector<bool>{false, false})); });
        script::Run([] { plat::driver::MouseMove(kW, ColumnOf(kPointAt28496), 100, plat::kLeftButton); },
                    "drag with the left button");
        // Only entry 0 (284.5) is marked. Entry 1 is near enough, but it lies beyond
        // ListEntryCount.
        script::Run([] { EXPECT_EQ(Selection(2), (std::vector<bool>{true, false})); });
      });
}

TEST_F(PagePicking, ChemicalStatePlotMarksThePointAtBothEnergies) {
  constexpr int kChem = 8;
  WindowRecord& win = Win[kChem];
  OpenSpectrumWindow(kChem, "Cu");
  win.WindowKind = ChemicalStatePlot;
  win.WindowOpen = true;
  win.ChemStateXMin = 930;
  win.ChemStateXMax = 936;
  win.ChemStateYMin = 914;
  win.ChemStateYMax = 920;
  // The plot has three points, one for each list entry, and DimSlotData sizes its data for
  // PointCount 3.
  win.ChemStatePointCount = 3;
  win.WindowPlotHeight = 300;
  win.SpectrumHeader.PointCount = 3;
  DimSlotData(kChem);
  G.LinePickActive = 1;
  G.ListEntryCount = 3;
  RunStandIn(
      kLinePageWindow,
      [] {
        PageList(kLinePageWindow, "lib231", plat::kNoIndex, 1, 1, 30, 10, true);
        for (const char* e : {"Cu", "Cu2O", "CuO"}) plat::AddListItem(kLinePageWindow, "lib231", plat::kNoIndex, e);
      },
      [&] {
        // Moving the pointer first sets CursorEnergy and CursorIntensity, which the next step uses
        // to place the points.
        script::Run([] { plat::driver::MouseMove(8, 200, 150); }, "point at the plot");
        script::Run([&] {
          // Entry 2 lies at the pointer; 1 and 3 differ in one energy by 0.2 eV.
          const double b = G.CursorEnergy, k = G.CursorIntensity;
          const double points[3][2] = {{b + 0.2, k}, {b, k}, {b, k - 0.2}};
          for (int i = 1; i <= 3; ++i) {
            SlotData[kChem](i, 2) = points[i - 1][0];
            SlotData[kChem](i, 3) = points[i - 1][1];
          }
        });
        script::Run([] { plat::driver::MouseDown(8, 200, 150, plat::kLeftButton); }, "click");
        // Only entry 2 matches both energies, so it is the only one marked.
        script::Run([] { EXPECT_EQ(Selection(3), (std::vector<bool>{false, true, false})); });
      });
}

// ---- Scale page ----

TEST_F(PagePicking, ScalePageTakesTheIntensityAndItsReciprocal) {
  G.LabelTexts[217] = "&Factor";
  G.LabelTexts[218] = "&Divide";
  G.LabelTexts[219] = "by the value";
  struct Case {
    const char* what;
    Byte mode;
    double counts;
    std::string caption;
    std::string reciprocal;
  };
  const std::vector<Case> cases = {
      {"divide by a picked point", 2, 1000, "Divide by the value E =  284.96 eV", " = " + plat::NumberToText(0.001)},
      {"factor and offset", 1, 500, "Factor by the value", " = " + plat::NumberToText(0.002)},
      {"another mode keeps the caption", 0, 250, "earlier caption", " = " + plat::NumberToText(0.004)},
      {"a zero intensity has no reciprocal", 2, 0, "Divide by the value E =  284.96 eV", " =  ----"},
  };
  G.PickToScalePage = 1;
  // This command fills the page. The next test shows that command 2900 leaves it untouched.
  G.CommandId = 2930;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Win[kW].ScaleMode = c.mode;
    G.CaptionBuffer = "earlier caption";
    // PickedChannel is reset in each case, because only mode 2 should set it, to point 253.
    G.PickedChannel = 0;
    // Every point holds the same count, so the value read does not depend on exactly where the
    // click lands.
    for (int i = 1; i <= kPoints; ++i) SlotData[kW](i, 1) = c.counts;
    RunStandIn(
        kScalePageWindow,
        [] {
          PageEdit(kScalePageWindow, "ed71", plat::kNoIndex, 1, 1, 10, 1.1, "");
          PageLabel(kScalePageWindow, "lb74", plat::kNoIndex, 1, 3, 30, 1, "");
          PageLabel(kScalePageWindow, "lb75", plat::kNoIndex, 1, 5, 30, 1, "");
        },
        [&] {
          script::Run([] { Click(kPointAt28496); }, "click");
          script::Run([&] {
            EXPECT_EQ(Field(kScalePageWindow, "ed71", plat::kNoIndex), c.counts);
            EXPECT_EQ(plat::Text(kScalePageWindow, "lb74"), c.caption);
            EXPECT_EQ(plat::Text(kScalePageWindow, "lb75"), c.reciprocal);
            EXPECT_DOUBLE_EQ(G.PickedEnergy, 284.96);
            EXPECT_EQ(G.PickedChannel, c.mode == 2 ? kPointAt28496 : 0);
          });
        });
  }
}

TEST_F(PagePicking, ScalePageFillsOnlyForTheNormaliseCommand) {
  G.PickToScalePage = 1;
  G.CommandId = 2900;
  RunStandIn(
      kScalePageWindow,
      [] {
        PageEdit(kScalePageWindow, "ed71", plat::kNoIndex, 1, 1, 10, 1.1, "7");
        PageLabel(kScalePageWindow, "lb74", plat::kNoIndex, 1, 3, 30, 1, "");
        PageLabel(kScalePageWindow, "lb75", plat::kNoIndex, 1, 5, 30, 1, "");
      },
      [] {
        script::Run([] { Click(kPointAt28496); }, "click");
        // The edit keeps its earlier "7" because the command does not match.
        script::Run([] { EXPECT_EQ(plat::Text(kScalePageWindow, "ed71"), "7"); });
      });
}

// ---- Start values of single peaks ----

void BuildPeakGrid(int peaks) {
  // Each peak has five edits. Row r starts at index 5r: index 5r holds the height and index 5r + 2
  // holds the energy.
  for (int i = 0; i < 5 * peaks; ++i) PageEdit(kPeakStartPageWindow, "ed141", i, 1 + i, 1, 1, 1.1, "");
}

TEST_F(PagePicking, PeakStartClicksFillTheRowsInTurnAndWrap) {
  Win[kW].PeakCount = 3;
  G.PeakStartPickActive = 1;
  // LoopIndexB is the row the next click fills. It starts at the first row.
  G.LoopIndexB = 0;
  // The sleep log is cleared so that only the pauses taken during this page are counted.
  plat::ClearSleepLog();
  const int points[4] = {100, 200, 300, 400};
  RunStandIn(
      kPeakStartPageWindow, [] { BuildPeakGrid(3); },
      [&] {
        for (int k = 0; k < 4; ++k) {
          // RowOf picks the pixel row that reads 600, 700, 800 or 900 counts, so each click
          // carries its own height.
          script::Run([&, k] { Click(points[k], RowOf(600 + 100 * k)); }, "click");
          script::Run([&, k] {
            // With three peaks, the fourth click (k = 3) wraps back to row 0.
            const int row = k % 3;
            // The 5-count tolerance covers the rounding to whole pixel rows.
            EXPECT_NEAR(Field(kPeakStartPageWindow, "ed141", 5 * row), 600 + 100 * k, 5);
            EXPECT_DOUBLE_EQ(Field(kPeakStartPageWindow, "ed141", 5 * row + 2), G.CursorEnergy);
          });
        }
        // A click in another window, or with another button, fills nothing.
        script::Run([] { Open(7); }, "open window 7");
        script::Run([] { Click(50, 100, plat::kLeftButton, 7); }, "click in window 7");
        script::Run([] { Click(50, 100, plat::kRightButton, kW); }, "right click");
        // Four picks over three rows leave the index at 4 mod 3 = 1. The ignored clicks did not
        // advance it.
        script::Run([] { EXPECT_EQ(G.LoopIndexB, 1); });
      });
  int picks = 0;
  // Each accepted pick logs one pause of 165 ms. The ignored clicks add none.
  for (int ms : plat::SleepLog()) picks += ms == 165;
  EXPECT_EQ(picks, 4);
}

TEST_F(PagePicking, PeakStartHeightIsCountedAboveADefinedBackground) {
  Win[kW].PeakCount = 2;
  Win[kW].BackgroundState = 2;
  // A flat background of 300 is loaded over all points before the page runs.
  for (int i = 1; i <= kPoints; ++i) SlotData[kW](i, 2) = 300;
  LoadWorkBackground(kW, 2, 1, kPoints);
  G.PeakStartPickActive = 1;
  G.LoopIndexB = 0;
  RunStandIn(
      kPeakStartPageWindow, [] { BuildPeakGrid(2); },
      [] {
        script::Run([] { Click(100, RowOf(900)); }, "click");
        // The click reads 900 counts, and the field receives 900 - 300 = 600.
        script::Run([] { EXPECT_NEAR(Field(kPeakStartPageWindow, "ed141", 0), 600, 5); });
      });
}

// ---- Start values of doublets ----

void BuildDoubletGrid(int peaks) {
  // Each doublet has ten edits. From the checks: index 0 is the height, 1 the partner height, 4
  // the energy and 5 the partner position. The second doublet starts at 10.
  for (int i = 0; i < 10 * peaks; ++i) PageEdit(kDoubletStartPageWindow, "ed151", i, 1 + i, 1, 1, 1.1, "");
}

TEST_F(PagePicking, DoubletStartFillsLineAndPartnerFromTheDoubletTable) {
  struct Case {
    const char* what;
    Byte axis;      // 0 binding, 1 kinetic
    Byte relative;  // peak mode
    double partnerHeightRow1;  // factor of the height (absolute) or the ratio itself
    double partnerPositionRow1;  // offset from the position (absolute) or the field itself
  };
  const std::vector<Case> cases = {
      {"absolute, binding scale", 0, 0, 0.5, 1.25},
      {"absolute, kinetic scale", 1, 0, 0.5, -1.25},
      {"relative, binding scale", 0, 1, 0.5, 1.25},
      {"relative, kinetic scale: the splitting reversed", 1, 1, 0.5, -1.25},
  };
  G.CurrentDoubletRatio = 0.5;
  // The current ratio and splitting supply the partner values. In absolute mode they are applied
  // to the clicked height and energy. In relative mode they are written directly.
  G.CurrentDoubletSplitting = 1.25;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    G.EnergyAxisMode = c.axis;
    // The window is reopened in each case, so it is laid out in the axis mode just set.
    Open(kW);
    Win[kW].PeakCount = 2;
    Win[kW].RelativeMode = c.relative;
    G.DoubletStartPickActive = 1;
    G.RowIndex = 0;
    // The height is read with the plot top 10 pixels below the window top.
    const auto heightAt = [](int y) {
      const WindowRecord& win = Win[kW];
      return win.YAxisTop - (y - 10) * (win.YAxisTop - win.YAxisBottom) / win.WindowPlotHeight;
    };
    RunStandIn(
        kDoubletStartPageWindow, [] { BuildDoubletGrid(2); },
        [&] {
          script::Run([] { Click(100, 120); }, "first doublet");
          script::Run([&] {
            const double e = G.CursorEnergy, h = heightAt(120);
            EXPECT_NEAR(Field(kDoubletStartPageWindow, "ed151", 0), h, 1e-3 * h);
            if (c.relative == 1) {
              EXPECT_DOUBLE_EQ(Field(kDoubletStartPageWindow, "ed151", 1), c.partnerHeightRow1);
              EXPECT_DOUBLE_EQ(Field(kDoubletStartPageWindow, "ed151", 5), c.partnerPositionRow1);
            } else {
              // Absolute mode writes the partner height as h * 0.5. The partner position is e +
              // 1.25 on the binding scale and e - 1.25 on the kinetic scale.
              EXPECT_NEAR(Field(kDoubletStartPageWindow, "ed151", 1), h * c.partnerHeightRow1, 1e-3 * h);
              EXPECT_NEAR(Field(kDoubletStartPageWindow, "ed151", 5), e + c.partnerPositionRow1, 1e-9);
            }
            EXPECT_DOUBLE_EQ(Field(kDoubletStartPageWindow, "ed151", 4), e);
          });
          script::Run([] { Click(200, 200); }, "second doublet");
          script::Run([&] {
            const double e = G.CursorEnergy;
            const double first = Field(kDoubletStartPageWindow, "ed151", 0);
            const double firstE = Field(kDoubletStartPageWindow, "ed151", 4);
            if (c.relative == 1) {
              // Relative to the first doublet: height ratio and distance.
              EXPECT_NEAR(Field(kDoubletStartPageWindow, "ed151", 10), heightAt(200) / first, 1e-4);
              // The second doublet's distance from the first is rounded to hundredths by flooring
              // after adding half.
              EXPECT_NEAR(Field(kDoubletStartPageWindow, "ed151", 14), std::floor((e - firstE) * 100 + 0.5) / 100,
                          1e-9);
              // The partner ratio of the second doublet is still the table ratio 0.5.
              EXPECT_DOUBLE_EQ(Field(kDoubletStartPageWindow, "ed151", 11), 0.5);
            } else {
              EXPECT_DOUBLE_EQ(Field(kDoubletStartPageWindow, "ed151", 14), e);
            }
            // Two doublets with PeakCount 2 send the row index back to 0.
            EXPECT_EQ(G.RowIndex, 0) << "the next click fills the first doublet again";
          });
        });
  }
}

}  // namespace
}  // namespace sorvan
