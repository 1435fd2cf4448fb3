// The printout of a view after the global energy offset changed: a view
// keeps the offset it was built with, on the screen and in the project, and
// the printed page shows the view as the screen does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/menu_commands.h"
#include "display/multi_windows.h"
#include "display/plotters.h"
#include "display/ranges.h"
#include "platform/forms.h"
#include "platform/recording_canvas.h"
#include "platform/surfaces.h"
#include "platform/text.h"
#include "processing/calibration.h"
#include "page_overlaps.h"
#include "report_fixture.h"

namespace {

using namespace sorvan;
using namespace reporttest;
namespace script = plat::script;

class ViewPrint : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    plat::SetRecordingPrinter(&page_);
  }
  void TearDown() override {
    plat::SetRecordingCanvas(kView, nullptr);
    ReportTest::TearDown();
  }
  static constexpr int kView = 3;
  plat::RecordingCanvas page_{4800, 6800, plat::RecordingCanvas::Metrics::Fixed};

  // The texts of view w printed alone with its header box, through File >
  // Print window.
  std::vector<std::string> PrintedWithItsHeader(int w) {
    Win[w].PrintHeaderBlock = 1;
    Win[0].PrintHeaderBlock = 0;
    page_.Clear();
    script::Click("cmdOk91");
    script::AnswerDialog("print", "ok");
    plat::driver::ChooseMenu(CmdPrintWindow);
    return page_.Texts();
  }
};

// The texts that are numbers (the ticks of the axes), each once.
std::vector<std::string> Numbers(const std::vector<std::string>& texts) {
  std::vector<std::string> numbers;
  for (const std::string& t : texts) {
    const std::string s = plat::Trim(t);
    if (!s.empty() && s.find_first_not_of("0123456789.-") == std::string::npos) numbers.push_back(s);
  }
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

TEST_F(ViewPrint, AfterCorrectEnergyAllThePrintedViewIsTheScreens) {
  MakeSpectrumWindow(2, 11, 1200.0, 50.0, "C1s b");
  for (int w : {1, 2}) Win[w].EnergyShift = 0.25;
  plat::driver::FocusWindow(1);
  OpenView(CmdStackedView, {1, 2});
  ASSERT_EQ(G.CurrentWindow, kView);
  ASSERT_EQ(Win[kView].WindowKind, StackedCurves);

  // Series > Correct energy (all windows) to 1.5 eV, with the view open.
  plat::driver::FocusWindow(1);
  script::SetText("ed131", -1, "1.5");
  script::Click("cmdOK131");
  plat::driver::ChooseMenu(CmdCorrectEnergyAll);
  ASSERT_EQ(G.GlobalEnergyOffset, 1.5);

  plat::RecordingCanvas screen;
  plat::SetRecordingCanvas(kView, &screen);
  plat::driver::FocusWindow(kView);
  RedrawWindow(kView);
  const std::vector<std::string> printed = PrintedWithItsHeader(kView);
  // The energy shift the view was built with, as the window texts page and
  // the project give it, not the one of the spectra now.
  const std::string shift = G.MessageTexts[117] + " " + plat::NumberToText(0.25) + " eV";
  EXPECT_NE(std::find(printed.begin(), printed.end(), shift), printed.end()) << shift;
  // The axes carry the screen's numbers.
  const std::vector<std::string> shown = Numbers(screen.Texts());
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(Numbers(printed), shown);
}

// The printed header of each kind of view names its first and last members
// by name, as the view's readout does, not by their labels (the first four
// characters of each name here, alike for both members).
TEST_F(ViewPrint, TheHeaderNamesTheFirstAndLastMembers) {
  MakeSpectrumWindow(2, 11, 1200.0, 50.0, "Au4f first");
  MakeSpectrumWindow(3, 11, 1200.0, 60.0, "Au4f last");
  const std::string names = G.MessageTexts[81] + " Au4f first - Au4f last";
  for (const int command : {CmdColourMapView, CmdStackedView, CmdWaterfallView, CmdMirroredWaterfallView}) {
    SCOPED_TRACE(command);
    plat::driver::FocusWindow(2);
    const int view = OpenView(command, {2, 3});
    ASSERT_EQ(view, 4);
    ASSERT_EQ(Win[view].MemberLabel[1], "Au4f");
    const std::vector<std::string> printed = PrintedWithItsHeader(view);
    EXPECT_NE(std::find(printed.begin(), printed.end(), names), printed.end()) << names;
    // The view's readout names them so.
    plat::driver::MouseMove(view, 60, 60);
    EXPECT_NE(plat::Caption(view).find("Au4f first - Au4f last"), std::string::npos) << plat::Caption(view);
    ASSERT_TRUE(plat::driver::CloseWindow(view));
  }
}

// The colour map's legend on the page: its outline is the smallest box in
// the frame colour, of seven boxes; the top intensity stands level with the
// top box, the lowest beside the bottom box (at least a third of its text
// height level with it), both left of the legend.
void ExpectLegendValuesBesideTheirBoxes(plat::RecordingCanvas& page, int frameColour, int w) {
  const plat::DrawCall* legend = nullptr;
  for (const plat::DrawCall& c : page.Calls())
    if (c.kind == plat::DrawCall::Kind::Box && c.state.colour == frameColour &&
        (legend == nullptr || std::fabs((c.x2 - c.x1) * (c.y2 - c.y1)) <
                                  std::fabs((legend->x2 - legend->x1) * (legend->y2 - legend->y1))))
      legend = &c;
  ASSERT_NE(legend, nullptr);
  const double top = std::min(legend->y1, legend->y2), bottom = std::max(legend->y1, legend->y2);
  const double box = (bottom - top) / 7;
  MakeMultiSpectrumUnitLabels(w);
  const std::string highest = G.YTickText[0], lowest = G.YTickText[TickIntervals(Win[w].YTickCount)];
  struct Value {
    std::string text;
    double boxTop;
  };
  for (const Value& v : {Value{highest, top}, Value{lowest, bottom - box}}) {
    SCOPED_TRACE(v.text);
    const plat::DrawCall* drawn = nullptr;
    for (const plat::DrawCall& c : page.Calls())
      if (c.kind == plat::DrawCall::Kind::Text && c.text == v.text && c.x1 < std::min(legend->x1, legend->x2))
        drawn = &c;
    ASSERT_NE(drawn, nullptr);
    plat::RecordingCanvas measure(page.Width(), page.Height(), plat::RecordingCanvas::Metrics::Font600Dpi);
    measure.SetFont(drawn->state.font);
    const double height = measure.TextHeight(v.text);
    EXPECT_LT(drawn->x1 + measure.TextWidth(v.text), std::min(legend->x1, legend->x2));
    const double level = std::min(drawn->y1 + height, v.boxTop + box) - std::max(drawn->y1, v.boxTop);
    EXPECT_GE(level, height / 3) << "text from " << drawn->y1 << ", box from " << v.boxTop << " to "
                                 << v.boxTop + box;
  }
}

// Every kind of view and the chemical-state plot printed through the print
// command on paper measured as the printer measures it (the real fonts at
// 600 dots per inch): alone with its header box and without it, above a
// fitted spectrum and below one, the ticks inside, outside or across. The screen lays a view out by the measures
// of its fonts; the printout does so by the printer's, so that no text lies
// on a tick, a frame line or another text.
TEST_F(ViewPrint, PrintedTextsKeepClearOfTicksFramesAndEachOther) {
  constexpr auto kPaper = plat::RecordingCanvas::Metrics::Font600Dpi;
  plat::RecordingCanvas paper(4800, 6800, kPaper);
  plat::SetRecordingPrinter(&paper);
  constexpr int kFrame = 0x000011;
  G.LineColours[FrameLine + 10] = kFrame;
  for (int k = 10; k <= 19; ++k) G.CurveColours[k] = 0x00AA00;
  GiveFit(1, 2);
  RedrawWindow(1);
  MakeSpectrumWindow(2, 30, 1190.0, 400.0, "C1s b");
  MakeSpectrumWindow(3, 30, 1190.0, 900.0, "C1s c");
  // Spectra without short names: the members are labelled with their
  // window numbers, narrow labels that leave the plot little room on the left.
  for (int m : {2, 3}) Win[m].SpectrumHeader.ShortName.clear();
  script::AnswerFile(plat::ProgramPath(folder_->Path("auger parameters/Copper.aup")));
  plat::driver::ChooseMenu(CmdOpenAugerList);
  const int plot = G.CurrentWindow;
  ASSERT_EQ(Win[plot].WindowKind, ChemicalStatePlot);
  struct Kind {
    const char* what;
    int command;  // 0: the chemical-state plot
  };
  const Kind kinds[] = {{"stacked view", CmdStackedView},
                        {"colour map", CmdColourMapView},
                        {"waterfall", CmdWaterfallView},
                        {"mirrored waterfall", CmdMirroredWaterfallView},
                        {"chemical-state plot", 0}};
  // The printer's ticks inside, outside or across the frame, in each size
  // (the chemical-state plot takes the direction from the screen's options).
  struct Page {
    const char* what;
    bool header;
    int other;  // the window printed with it: 0 none; negative: it goes first
    int tickDirection, tickSize;
  };
  const Page pages[] = {{"alone with its header box", true, 0, 0, 1},
                        {"alone without a header box, large ticks outside", false, 0, 1, 2},
                        {"above a fitted spectrum, ticks across", true, 1, 2, 1},
                        {"below a fitted spectrum, small ticks outside", true, -1, 1, 0}};
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.what);
    plat::driver::FocusWindow(2);
    const int w = k.command == 0 ? plot : OpenView(k.command, {2, 3});
    for (const Page& p : pages) {
      SCOPED_TRACE(p.what);
      G.PrintTickDirection = G.TickDirection = p.tickDirection;
      G.PrintTickSize = p.tickSize;
      const int first = p.other < 0 ? -p.other : w;
      const int second = p.other < 0 ? w : p.other;
      plat::driver::FocusWindow(first);
      // The window printed with it, the header boxes through the print
      // options (without a second window, no quantification on the page),
      // then the page printed.
      script::SetText("ed91", -1, plat::NumberToText(p.other == 0 ? 0 : second));
      script::Click("cmd93");
      script::SetValue("chk101", -1, first == w && !p.header ? 0 : 1);
      script::SetValue("chk102", -1, p.other == 0 ? 0 : 1);
      script::Click("cmdOk101");
      script::Click("cmdOk91");
      script::AnswerDialog("print", "ok");
      paper.Clear();
      plat::driver::ChooseMenu(CmdPrintWindow);
      ASSERT_FALSE(paper.CallsOf(plat::DrawCall::Kind::Text).empty());
      const std::vector<std::string> overlaps =
          PageOverlaps(paper, kPaper, [&](const plat::DrawCall& c) { return c.state.colour == kFrame; });
      std::string all;
      for (const std::string& o : overlaps) all += "\n  " + o;
      EXPECT_TRUE(overlaps.empty()) << overlaps.size() << " overlaps:" << all;
      if (k.command == CmdColourMapView) ExpectLegendValuesBesideTheirBoxes(paper, kFrame, w);
    }
  }
}

}  // namespace
