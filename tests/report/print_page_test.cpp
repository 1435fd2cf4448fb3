// The printed page of a window: the zone layout of each case, the header box
// texts, what reaches the recording printer, the print and print options
// pages driven through the menu, and a real PDF from the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/menu_commands.h"
#include "core/reference_files.h"
#include "display/redraw.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "platform/text.h"
#include "report/print_blocks.h"
#include "report/print_page.h"
#include "page_overlaps.h"
#include "report_fixture.h"

namespace {

using namespace sorvan;
using namespace reporttest;
using plat::DrawCall;
namespace script = plat::script;

// Each test records into a 4800 by 6800 canvas with fixed metrics that stands in as the printer,
// so a layout computed from page_ matches what the menu commands drew there.
class PrintPage : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    // The base setup runs first and the recording printer is set after it. Tests that need other
    // metrics install their own canvas later, and that replaces page_ for the rest of the test.
    plat::SetRecordingPrinter(&page_);
  }
  // The layout functions take these measured metrics. A test must measure the same canvas the
  // printout went to, or the zone edges it compares will not match the drawn ones.
  PrintMetrics Metrics() { return MeasurePrintPage(page_); }

  plat::RecordingCanvas page_{4800, 6800, plat::RecordingCanvas::Metrics::Fixed};
};

// Each case sets the header flag, the fit, the half-page flag and the tick direction. It then
// checks the layout case letter and the zone edges against the same formulas, rebuilt from the
// metrics.
TEST_F(PrintPage, ZoneLayoutFollowsHeaderFitAndHalfPage) {
  struct Case {
    const char* what;
    int header, fit, quantHalf, tickDirection;
    char layoutCase;
  };
  // Fields after the name: window 1's header flag, whether a fit is given, Win[0]'s header flag
  // (which makes the lower half unavailable, see B below), the tick direction, and the expected
  // layout case.
  const Case cases[] = {
      {"plot only", 0, 0, 0, 0, 'A'},
      {"header box", 1, 0, 0, 0, 'B'},
      {"fit without header", 0, 1, 0, 0, 'C'},
      {"fit and header, half page", 1, 1, 1, 0, 'D'},
      {"fit and header, full page", 1, 1, 0, 0, 'E'},
      {"plot only, ticks outside", 0, 0, 0, 1, 'A'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Win[1].PrintHeaderBlock = static_cast<Byte>(c.header);
    Win[1].PrintFitTable = 1;
    // HasFit is cleared on every round so that a fit given in an earlier case cannot reach a later
    // case without a fit.
    Win[1].HasFit = 0;
    if (c.fit) GiveFit(1, 2);
    Win[0].PrintHeaderBlock = static_cast<Byte>(c.quantHalf);
    // The second-window option is off here, so only Win[0]'s flag decides whether the page is
    // halved.
    G.PrintSecondWindow = 0;
    G.PrintTickDirection = c.tickDirection;
    const PrintMetrics m = Metrics();
    const double W = m.W, H = m.H, r = m.r;
    // With the 4800 by 6800 fixed canvas, W comes to about 4660.19 and H to about 6666.67; every
    // expected edge below is a fraction of these.
    EXPECT_DOUBLE_EQ(W, 4800 / 1.03);
    EXPECT_DOUBLE_EQ(H, 6800 / 1.02);
    const PrintZone z = LayoutPrintZone(1, 0, m, page_);
    EXPECT_EQ(z.layoutCase, c.layoutCase);
    // B is the lowest y the window's zone may use. For example, with the half-page flag it is
    // about 3333.33 instead of 6666.67.
    const double B = c.quantHalf ? H / 2 : H;
    // Ticks drawn outside take m.t more room below the plot, so PB rises by m.t only when the tick
    // direction is nonzero.
    const double t = c.tickDirection != 0 ? m.t : 0;
    const double th12 = m.th[2], th13 = m.th[3];
    switch (c.layoutCase) {
      case 'A':
        // Worked for case A: PT = 6666.67/80 + 6666.67/150 ≈ 83.33 + 44.44 = 127.78.
        EXPECT_DOUBLE_EQ(z.PT, H / 80 + H / 150);
        EXPECT_DOUBLE_EQ(z.PB, B - H / 60 - 2 * th13 - th12 - t);
        EXPECT_FALSE(z.wideHeader);
        break;
      case 'B':
        EXPECT_DOUBLE_EQ(z.PR, W - W / 45);
        EXPECT_DOUBLE_EQ(z.PT, H / 60 + 6.5 * r + 2 * H / 150);
        ASSERT_TRUE(z.wideHeader);
        EXPECT_DOUBLE_EQ(z.hbLeft, W / 20);
        EXPECT_DOUBLE_EQ(z.hbBottom, H / 60 + 6.5 * r);
        break;
      case 'C': {
        const double Zb = H - H / 60;
        EXPECT_DOUBLE_EQ(z.Zb, Zb);
        // The fit table of GiveFit(1, 2) has four rows. Its top, the residual strip below the plot
        // and the plot bottom are then stacked upward from Zb in that order.
        EXPECT_EQ(z.tableRows, 4);
        EXPECT_DOUBLE_EQ(z.tableTop, Zb - 4 * r);
        EXPECT_DOUBLE_EQ(z.Rb, Zb - 4 * r - H / 150);
        EXPECT_DOUBLE_EQ(z.Rt, z.Rb - H / 8);
        EXPECT_DOUBLE_EQ(z.PB, z.Rt - 3 * th13 - th12);
        break;
      }
      case 'D':
        EXPECT_DOUBLE_EQ(z.Zb, H / 2 - H / 80);
        // On half a page the residual strip is H/17 high; on a whole page (case E) it is H/8.
        EXPECT_DOUBLE_EQ(z.Rb - z.Rt, H / 17);
        ASSERT_TRUE(z.narrowHeader);
        EXPECT_GT(z.Xn, z.PR);
        // The narrow header box stands to the right of the plot at Xn, and the table stops W/80
        // short of it.
        EXPECT_DOUBLE_EQ(z.tableRight, z.Xn - W / 80);
        EXPECT_DOUBLE_EQ(z.sbTop, z.Zb - 4 * r);
        break;
      case 'E':
        EXPECT_DOUBLE_EQ(z.Zb, H - H / 80);
        EXPECT_DOUBLE_EQ(z.PT, H / 80 + 6.5 * r + 2 * H / 150);
        EXPECT_DOUBLE_EQ(z.Rb - z.Rt, H / 8);
        EXPECT_DOUBLE_EQ(z.hbLeft, z.PL - W / 20);
        break;
    }
    // In every case the plot keeps a positive height and width.
    EXPECT_GT(z.PB, z.PT);
    EXPECT_GT(z.PR, z.PL);
  }
}

// A layout with row argument 1 is the same zone moved down by H/2; its zone bottom is the page
// bottom.
TEST_F(PrintPage, SecondWindowIsTheSameLayoutHalfAPageLower) {
  MakeSpectrumWindow(2, 11, 1200.0, 50.0, "O1s");
  G.OtherWindow = 2;
  G.PrintSecondWindow = 1;
  Win[2].PrintHeaderBlock = 1;
  Win[1].PrintHeaderBlock = 1;
  const PrintMetrics m = Metrics();
  const PrintZone upper = LayoutPrintZone(1, 0, m, page_);
  const PrintZone lower = LayoutPrintZone(2, 1, m, page_);
  EXPECT_DOUBLE_EQ(lower.PT, upper.PT + m.H / 2);
  EXPECT_DOUBLE_EQ(lower.PB, upper.PB + m.H / 2);
  EXPECT_DOUBLE_EQ(lower.hbTop, upper.hbTop + m.H / 2);
  EXPECT_DOUBLE_EQ(lower.zoneBottom, m.H);
}

// Fifteen peaks of the type that the overlap test below uses for doublets give 33 table rows. The
// rows shrink below one text row r so the plot keeps at least H/20, with 1e-6 allowed for
// rounding.
TEST_F(PrintPage, ManyDoubletPeaksOnHalfAPageLeaveThePlotRoom) {
  MakeSpectrumWindow(2, 11, 1200.0, 50.0, "Au4f");
  GiveFit(1, 15);
  Win[1].PeakType = G.MessageTexts[52];
  Win[1].BackgroundState = 4;
  G.OtherWindow = 2;
  G.PrintSecondWindow = 1;
  const PrintMetrics m = Metrics();
  const PrintZone z = LayoutPrintZone(1, 0, m, page_);
  EXPECT_EQ(z.tableRows, 33);
  EXPECT_GE(z.PB - z.PT, m.H / 20 - 1e-6);
  EXPECT_LT(z.rowHeight, m.r);
  EXPECT_GE(z.tableTop, z.Rb);
}

// Printing a window with the transmission flag set must leave its peak count as it was.
TEST_F(PrintPage, TransmissionWindowKeepsItsPeakCount) {
  GiveFit(1, 1);
  Win[1].TransmissionActive = 1;
  script::AnswerDialog("print", "ok");
  int w = 1;
  PrintWindowPage(w);
  EXPECT_EQ(Win[1].PeakCount, 1);
}

TEST_F(PrintPage, HeaderBoxTexts) {
  WindowRecord& win = Win[1];
  win.SpectrumHeader.EndEnergy = 1201.594;  // binding 285.006
  win.SpectrumHeader.StartEnergy = 1200.0;
  win.EnergyShift = 0.124;
  G.GlobalEnergyOffset = 0.001;
  G.EnergyAxisMode = 0;
  const auto rows = WideHeaderTexts(1);
  EXPECT_EQ(rows[0][0], G.MessageTexts[81] + " C1s");
  EXPECT_EQ(rows[1][0], G.MessageTexts[98] + " " + plat::NumberToText(285.01) + " eV");
  EXPECT_EQ(rows[1][1], G.MessageTexts[99] + " " + plat::NumberToText(286.6) + " eV");
  EXPECT_EQ(rows[2][2], G.MessageTexts[12] + ": " + plat::NumberToText(1486.6) + " eV");
  EXPECT_EQ(rows[4][1], G.MessageTexts[117] + " " + plat::NumberToText(0.13) + " eV");
  EXPECT_EQ(rows[5][2], G.MessageTexts[97] + " 01.02.2026");
  G.EnergyAxisMode = 1;
  EXPECT_EQ(WideHeaderTexts(1)[1][0], G.MessageTexts[98] + " " + plat::NumberToText(1201.594) + " eV");
  const auto narrow = NarrowHeaderTexts(1);
  // The narrow header is a flat list of 26 texts; index 3 holds the path and index 23 the comment.
  ASSERT_EQ(narrow.size(), 26u);
  // Whole, the path with this system's separators: the printout cuts them
  // to the box.
  EXPECT_EQ(narrow[3], "C:/data/spectra/C1s.vms");
  EXPECT_EQ(narrow[23], "survey of the test sample");
  EXPECT_EQ(WideHeaderTexts(1)[0][1], G.MessageTexts[115] + " C:/data/spectra/C1s.vms");
}

TEST_F(PrintPage, StatisticsAndBackgroundFormulaTexts) {
  GiveFit(1, 2);
  // StatisticsLine takes the window and an index from 0 to 2 for its three lines.
  EXPECT_EQ(StatisticsLine(1, 0), G.MessageTexts[90] + plat::NumberToText(1.235));
  EXPECT_EQ(StatisticsLine(1, 1), G.LabelTexts[128] + plat::NumberToText(98.8));
  EXPECT_EQ(StatisticsLine(1, 2), G.MessageTexts[114] + plat::NumberToText(0.432));
  // Numbers are cut towards minus infinity: -2.000001 at 1e5 becomes -2.00001.
  auto& b = Win[1].BackgroundTermValue;
  // Cutting toward minus infinity turns 1.234567 into 1.23456, where rounding would have given
  // 1.23457.
  b[1] = 1.234567;
  b[2] = -2.000001;
  // Zero terms are still written out, each as 0 times its term.
  b[3] = b[4] = b[5] = 0;
  b[6] = 0.5;
  const auto n = [](double v) { return plat::NumberToText(v); };
  EXPECT_EQ(BackgroundFormulaText(1), G.MessageTexts[107] + ": B(E)=" + n(1.23456) + "+" + n(-2.00001) + "*E+" +
                                          n(0) + "*E\u00B2+" + n(0) + "*E\u00B3+" + n(0) + "*S(E)+" + n(0.5) +
                                          "*T(E)");
}

TEST_F(PrintPage, PrintedPageHoldsFrameHeaderAndFitTable) {
  GiveFit(1, 2);
  Win[1].PrintHeaderBlock = 1;
  Win[1].PrintFitTable = 1;
  Win[0].PrintHeaderBlock = 0;
  const PrintMetrics m = Metrics();
  const PrintZone z = LayoutPrintZone(1, 0, m, page_);
  // Clearing drops any calls left from measuring and laying out, so that the recording starts at
  // the printout's StartDocument.
  page_.Clear();
  // The click and the dialog answer are set up before the menu command, which opens the dialogs
  // that they answer.
  script::Click("cmdOk91");
  script::AnswerDialog("print", "ok");
  plat::driver::ChooseMenu(1400);
  EXPECT_EQ(G.DialogResult, 1);
  const auto calls = page_.Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front().kind, DrawCall::Kind::StartDocument);
  EXPECT_EQ(calls.front().text, "SORVAN");
  EXPECT_EQ(calls.back().kind, DrawCall::Kind::EndDocument);
  // The page background first, then the frame of the plot.
  const auto fills = page_.CallsOf(DrawCall::Kind::FilledBox);
  ASSERT_FALSE(fills.empty());
  // The background fill starts at x = -1 and runs to W.
  EXPECT_DOUBLE_EQ(fills.front().x1, -1);
  EXPECT_DOUBLE_EQ(fills.front().x2, m.W);
  const auto boxes = page_.CallsOf(DrawCall::Kind::Box);
  auto hasBox = [&](double x1, double y1, double x2, double y2) {
    return std::any_of(boxes.begin(), boxes.end(), [&](const DrawCall& b) {
      return std::fabs(b.x1 - x1) < 1e-6 && std::fabs(b.y1 - y1) < 1e-6 && std::fabs(b.x2 - x2) < 1e-6 &&
             std::fabs(b.y2 - y2) < 1e-6;
    });
  };
  // The plot frame reaches H/150 above PT and below PB; the residual strip's box uses Rt and Rb
  // exactly.
  EXPECT_TRUE(hasBox(z.PL, z.PT - m.H / 150, z.PR, z.PB + m.H / 150)) << "plot frame";
  EXPECT_TRUE(hasBox(z.PL, z.Rt, z.PR, z.Rb)) << "residual strip";
  EXPECT_TRUE(hasBox(z.hbLeft, z.hbTop, z.hbRight, z.hbBottom)) << "header box";
  // The fit table's box starts at W/20 and ends at Zb.
  EXPECT_TRUE(hasBox(m.W / 20, z.tableTop, z.tableRight, z.Zb)) << "fit table";
  const auto texts = page_.Texts();
  auto shown = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
  EXPECT_TRUE(shown(G.MessageTexts[81] + " C1s"));
  EXPECT_TRUE(shown(StatisticsLine(1, 0)));
  EXPECT_TRUE(shown(G.MessageTexts[37]));
  EXPECT_TRUE(shown(Win[1].XAxisTitle));
  // After the printout the second-window option is back at 0.
  EXPECT_EQ(G.PrintSecondWindow, 0);
  // Header texts in the first row at top + r/4.
  for (const DrawCall& c : page_.CallsOf(DrawCall::Kind::Text))
    if (c.text == G.MessageTexts[81] + " C1s") {
      EXPECT_DOUBLE_EQ(c.x1, z.hbLeft + m.c);
      // Header texts start at hbLeft + m.c, one character width in from the box edge.
      EXPECT_DOUBLE_EQ(c.y1, z.hbTop + m.r / 4);
    }
}

// The fit printout on paper measured as the printer measures it: the
// statistics lines beside the table's first rows stand inside its frame
// (a single singlet's table with a header box on a whole page grows a row
// for the third line), a transmission window's coefficients and statistics
// stand in the table's room below its plot (with a header box on a whole
// page too, and with the table option off, which they do not follow), and
// no text of the page lies on a line or another text.
TEST_F(PrintPage, FitTablesHoldTheirTextsClearOfTheirFrames) {
  // The page is measured in the font metrics of a 600 dpi printer, so the overlap test sees text
  // widths as the paper would have them.
  constexpr auto kPaper = plat::RecordingCanvas::Metrics::Font600Dpi;
  plat::RecordingCanvas paper(4800, 6800, kPaper);
  plat::SetRecordingPrinter(&paper);
  constexpr int kFrame = 0x000011;
  G.LineColours[10] = kFrame;
  // Window 2 exists so that "2" can be typed as the second window in the case that prints a window
  // below.
  MakeSpectrumWindow(2, 11, 1200.0, 50.0, "O1s");
  enum Page { kWholePage, kQuantificationBelow, kSecondWindowBelow };
  struct Case {
    const char* what;
    int peaks;
    bool doublet, fittedBackground, transmission, header, table;
    Page page;
  };
  const Case cases[] = {
      {"one singlet, header box, whole page", 1, false, false, false, true, true, kWholePage},
      {"one singlet, header box, half page", 1, false, false, false, true, true, kQuantificationBelow},
      {"one singlet, no header box", 1, false, false, false, false, true, kWholePage},
      {"one singlet with its fitted background, header box", 1, false, true, false, true, true, kWholePage},
      {"one doublet, header box, whole page", 1, true, false, false, true, true, kWholePage},
      {"two singlets, header box, whole page", 2, false, false, false, true, true, kWholePage},
      {"transmission function, header box, whole page", 1, false, false, true, true, true, kWholePage},
      {"transmission function, table option off, a window below", 1, false, false, true, false, false,
       kSecondWindowBelow},
      {"transmission function, table option off, header box, half page", 1, false, false, true, true, false,
       kQuantificationBelow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GiveFit(1, c.peaks);
    WindowRecord& win = Win[1];
    // Message texts 52 and 47 set the peak type of the doublet cases and the singlet cases.
    win.PeakType = G.MessageTexts[c.doublet ? 52 : 47];
    win.BackgroundState = c.fittedBackground ? BackgroundFitted : BackgroundNone;
    win.TransmissionActive = c.transmission ? 1 : 0;
    RedrawWindow(1);
    plat::driver::FocusWindow(1);
    // Through the dialogs: the second-window number, then the options page with the header, table
    // and half-page boxes, then OK on both pages. The half-page box is ticked whenever the page is
    // not whole.
    script::SetText("ed91", -1, c.page == kSecondWindowBelow ? "2" : "0");
    script::Click("cmd93");
    script::SetValue("chk101", -1, c.header ? 1 : 0);
    script::SetValue("chk103", -1, c.table ? 1 : 0);
    script::SetValue("chk102", -1, c.page == kWholePage ? 0 : 1);
    script::Click("cmdOk101");
    script::Click("cmdOk91");
    script::AnswerDialog("print", "ok");
    paper.Clear();
    plat::driver::ChooseMenu(CmdPrintWindow);
    // The printout leaves PrintSecondWindow at 0, so it is set again to lay out the zone as it was
    // while printing, then cleared.
    if (c.page == kSecondWindowBelow) G.PrintSecondWindow = 1;  // as it was while printing
    const PrintMetrics m = MeasurePrintPage(paper);
    const PrintZone z = LayoutPrintZone(1, 0, m, paper);
    G.PrintSecondWindow = 0;
    const std::vector<std::string> overlaps =
        PageOverlaps(paper, kPaper, [&](const DrawCall& d) { return d.state.colour == kFrame; });
    std::string all;
    for (const std::string& o : overlaps) all += "\n  " + o;
    // Every overlap is listed in the failure message, one per line, to show where the page
    // overprints.
    EXPECT_TRUE(overlaps.empty()) << overlaps.size() << " overlaps:" << all;
    // The serial correlation, the last statistics line, and a transmission
    // window's formula inside the window's zone, above the table's bottom
    // line or the statistics box's.
    std::vector<std::string> texts = {StatisticsLine(1, 2)};
    // A transmission window must also show this formula exactly once.
    if (c.transmission) texts.push_back("T(E) = a0+a1x+a2x^2+a3x^3+a4x^4+b1E^b2, x = (E-1000)/1000");
    for (const std::string& text : texts) {
      SCOPED_TRACE(text);
      int found = 0;
      for (const DrawCall& d : paper.Calls()) {
        if (d.kind != DrawCall::Kind::Text || d.text != text) continue;
        ++found;
        paper.SetFont(d.state.font);
        // Each text must appear exactly once, start below the plot bottom, and end, by its height
        // in its own font, no lower than Zb.
        EXPECT_GT(d.y1, z.PB) << "below the plot";
        EXPECT_LE(d.y1 + paper.TextHeight(text), z.Zb) << "above the table's bottom line";
      }
      EXPECT_EQ(found, 1);
    }
  }
}

// With the table option off, neither the statistics line nor text 37 is printed, while the
// residual strip's title still appears once.
TEST_F(PrintPage, FitTableOptionLeavesOutTableButKeepsStrip) {
  GiveFit(1, 1);
  Win[1].PrintHeaderBlock = 0;
  Win[1].PrintFitTable = 0;
  script::AnswerDialog("print", "ok");
  int w = 1;
  PrintWindowPage(w);
  const auto texts = page_.Texts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), StatisticsLine(1, 0)), 0);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), G.MessageTexts[37]), 0);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), Win[1].ResidualTitle), 1);
}

TEST_F(PrintPage, CancelInThePrintDialogPrintsNothing) {
  G.OtherWindow = 0;
  script::Click("cmdOk91");
  // An empty answer cancels the print dialog, and the recorder sees no call at all, not even a
  // document start.
  script::AnswerDialog("print", "");
  plat::driver::ChooseMenu(1400);
  EXPECT_TRUE(page_.Calls().empty());
}

// Only window 2 is fitted. The options page must therefore disable window 1's fit-table box and
// enable window 2's. What was ticked is stored even though the print dialog is then cancelled.
TEST_F(PrintPage, OptionsPageStoresTheBoxesOfBothWindows) {
  MakeSpectrumWindow(2, 11, 1200.0, 50.0, "O1s");
  GiveFit(2, 1);
  G.CurrentWindow = 1;
  Win[1].PrintHeaderBlock = 1;
  Win[1].PrintFitTable = 1;
  Win[2].PrintFitTable = 1;
  script::SetText("ed91", -1, "2");
  script::Click("cmd93");
  script::Expect([] { return !plat::Enabled(10, "chk103") && plat::Enabled(10, "chk104"); },
                 "fit-table box only for the fitted window");
  script::SetValue("chk101", -1, 0);
  script::SetValue("chk104", -1, 0);
  script::Click("cmdOk101");
  // Returning from the options page keeps the typed second window in the first page's field.
  script::Expect([] { return plat::Text(9, "ed91") == plat::NumberToText(2); }, "second window kept");
  script::Click("cmdCancel92");
  plat::driver::ChooseMenu(1400);
  EXPECT_EQ(Win[1].PrintHeaderBlock, 0);
  EXPECT_EQ(Win[1].PrintFitTable, 1) << "no fit: the box does not store";
  EXPECT_EQ(Win[2].PrintFitTable, 0);
  EXPECT_EQ(G.OtherWindow, 2);
  EXPECT_EQ(G.PrintSecondWindow, 1);
  EXPECT_TRUE(page_.Calls().empty());
}

// Each typed value is refused with a message. After the message is answered and the dialog
// cancelled, no second window is stored and the dialog result is 2.
TEST_F(PrintPage, SecondWindowMustBeNoneOrAnOpenWindow) {
  const char* refused[] = {"2,7", "5", "101", "-1"};
  for (const char* typed : refused) {
    SCOPED_TRACE(typed);
    G.OtherWindow = 0;
    script::SetText("ed91", -1, typed);
    script::Click("cmdOk91");
    script::AnswerMessage(1);
    script::Click("cmdCancel92");
    plat::driver::ChooseMenu(1400);
    EXPECT_EQ(G.OtherWindow, 0);
    EXPECT_EQ(G.DialogResult, 2);
  }
  EXPECT_TRUE(page_.Calls().empty());
}

TEST_F(PrintPage, QuantificationTableTakesTheLowerHalfAndBreaksPages) {
  GiveFit(1, 15);
  Win[0].PrintHeaderBlock = 1;
  // Five quantified windows of 15 lines each give 75 rows. These do not fit below H/2, so the
  // table breaks once onto a new page, and the head row is printed again there.
  G.QuantWindowCount = 5;
  for (int i = 1; i <= 5; ++i) {
    G.QuantWindows[i] = 1;
    for (int p = 1; p <= 15; ++p) {
      G.QuantLineName[i][p] = "C1s";
      G.QuantFactor[i][p] = p == 2 ? 0 : 1.5;
      G.QuantKineticEnergy[i][p] = 1201.5;
    }
  }
  G.SensitivityName = "wag factors";
  script::AnswerDialog("print", "ok");
  int w = 1;
  PrintWindowPage(w);
  const PrintMetrics m = Metrics();
  const auto texts = page_.Texts();
  // Two "Ekin/eV" texts: the head row once per page.
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Ekin/eV"), 2) << "head row again on the new page";
  EXPECT_EQ(page_.CallsOf(DrawCall::Kind::NewPage).size(), 1u);
  for (const DrawCall& c : page_.CallsOf(DrawCall::Kind::Text)) {
    // No text may be drawn below the page height, and each line name lies below the top of its
    // page.
    EXPECT_LE(c.y1, m.H) << c.text;
    if (c.text == "C1s") {
      EXPECT_GT(c.y1, 0);
    }
  }
  // A WAG table: dashes for sigma, lambda and transmission, factors shown.
  EXPECT_GE(std::count(texts.begin(), texts.end(), "- - -"), 75 * 3);
  EXPECT_NE(std::find(texts.begin(), texts.end(), plat::NumberToText(1201.5)), texts.end());
}

// A later window choice (here a stacked view over two other windows) leaves
// the quantification its own windows and line names: the printout still
// shows what was quantified.
TEST_F(PrintPage, TheQuantificationKeepsItsWindowsAfterALaterChoice) {
  GiveFit(1, 2);
  MakeSpectrumWindow(2, 11, 1200.0, 50.0, "Fe2p");
  MakeSpectrumWindow(3, 11, 1200.0, 60.0, "O1s");
  GiveFit(2, 1);
  GiveFit(3, 1);
  plat::driver::FocusWindow(1);
  // Window 1 alone is chosen and quantified before the stacked view over windows 2 and 3 changes
  // the chosen windows.
  script::Click("chk201", 1);
  script::Click("cmdOk201");
  script::Click("cmdCancel212");
  plat::driver::ChooseMenu(CmdQuantify);
  OpenView(CmdStackedView, {2, 3});
  ASSERT_EQ(G.ChosenWindowCount, 2);

  plat::driver::FocusWindow(1);
  Win[0].PrintHeaderBlock = 1;
  page_.Clear();
  script::Click("cmdOk91");
  script::AnswerDialog("print", "ok");
  plat::driver::ChooseMenu(CmdPrintWindow);
  const auto texts = page_.Texts();
  // The printout still shows a single table head and no row for the windows of the later choice.
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Ekin/eV"), 1);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Fe2p"), 0);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "O1s"), 0);
  // One row for each of window 1's two peaks, named by its spectrum, in the
  // table of the lower half.
  const PrintMetrics m = Metrics();
  int rows = 0;
  for (const DrawCall& c : page_.CallsOf(DrawCall::Kind::Text))
    if (c.text == "C1s" && c.y1 > m.H / 2) ++rows;
  EXPECT_EQ(rows, 2);
}

// The rows of the printed quantification table that name a line, each its
// texts from left to right: what a reader of the lower half sees.
std::vector<std::vector<std::string>> QuantificationRows(const plat::RecordingCanvas& page,
                                                         const PrintMetrics& m,
                                                         const std::vector<std::string>& names) {
  // Ordered maps group texts by exact y and then by x, so rows come out top to bottom and texts
  // left to right. Two texts at the same point keep only the later one.
  std::map<double, std::map<double, std::string>> lines;
  for (const DrawCall& c : page.CallsOf(DrawCall::Kind::Text))
    if (c.y1 > m.H / 2) lines[c.y1][c.x1] = c.text;
  std::vector<std::vector<std::string>> rows;
  for (const auto& [y, line] : lines) {
    std::vector<std::string> row;
    for (const auto& [x, text] : line) row.push_back(text);
    // A row is kept only if its leftmost text is one of the given line names; this drops head rows
    // and totals.
    if (std::find(names.begin(), names.end(), row.front()) != names.end()) rows.push_back(row);
  }
  return rows;
}

// A window closed after the quantification leaves the printed table as it
// leaves the page: its rows go and the percentages of the others are shares
// of what is left; a spectrum placed in that window number afterwards takes
// no part in the table either.
TEST_F(PrintPage, AWindowClosedAfterTheQuantificationLeavesThePrintedTable) {
  GiveFit(1, 2);
  MakeSpectrumWindow(2, 11, 1200.0, 50.0, "O1s");
  GiveFit(2, 1);
  G.LinesFolder = G.ProgramFolder + "\\lines";
  // The line positions, sensitivity factors and transmission parameters are read before
  // quantifying both windows.
  ReadLinePositions();
  script::AnswerFile(G.ProgramFolder + "\\sensitifity factors\\Scofield Al Ka.sen");
  plat::driver::ChooseMenu(CmdLoadSensitivityFactors);
  script::AnswerFile(G.ProgramFolder + "\\XPS-transfct\\FAT E-0.5.trm");
  plat::driver::ChooseMenu(CmdLoadTransmissionParameters);
  plat::driver::FocusWindow(2);
  script::Click("cmd203");  // both windows
  script::Click("cmdOk201");
  script::Click("cmdCancel212");
  plat::driver::ChooseMenu(CmdQuantify);
  plat::driver::Finish();
  ASSERT_EQ(G.QuantWindowCount, 2);
  // Before the close, window 1 holds a share and window 2 less than all, so the 100 found later
  // comes from recomputing.
  ASSERT_GT(G.QuantPercent[1][1], 0);
  ASSERT_LT(G.QuantPercent[2][1], 100);

  // The printout of window 2 reserves the lower half for the table and clears the page first, so
  // each call's rows come from one printout.
  const auto printWindow2 = [this] {
    plat::driver::FocusWindow(2);
    Win[0].PrintHeaderBlock = 1;
    page_.Clear();
    script::Click("cmdOk91");
    script::AnswerDialog("print", "ok");
    plat::driver::ChooseMenu(CmdPrintWindow);
    plat::driver::Finish();
  };
  const std::vector<std::string> names = {"C1s", "O1s", "Fe2p"};
  ASSERT_TRUE(plat::driver::CloseWindow(1));
  printWindow2();
  auto rows = QuantificationRows(page_, Metrics(), names);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].front(), "O1s");
  // The percentage and the window's sum beside it: the whole.
  ASSERT_GE(rows[0].size(), 2u);
  // Next to last and last texts of the row: its percentage and the window's sum, both 100 once O1s
  // is all that is left.
  EXPECT_EQ(plat::Trim(rows[0][rows[0].size() - 2]), "100");
  EXPECT_EQ(plat::Trim(rows[0].back()), "100");

  // A new spectrum placed in window number 1 still adds no row.
  MakeSpectrumWindow(1, 11, 1200.0, 70.0, "Fe2p");
  GiveFit(1, 2);
  printWindow2();
  rows = QuantificationRows(page_, Metrics(), names);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].front(), "O1s");
}

// Long texts on paper of the proportions of a real page (A4 at 96 dots per
// inch, measured in the real font): every text of a box ends inside it,
// before the logo, and before the next text of its row; what was cut shows
// "...", and numbers stay whole.
TEST_F(PrintPage, LongTextsStayInsideTheirBoxes) {
  // 794 by 1123 is A4 at 96 dpi: 210 mm / 25.4 × 96 ≈ 793.7 and 297 mm / 25.4 × 96 ≈ 1122.5.
  plat::RecordingCanvas paper(794, 1123, plat::RecordingCanvas::Metrics::Font96Dpi);
  plat::SetRecordingPrinter(&paper);
  WindowRecord& win = Win[1];
  win.SpectrumHeader.Comment =
      "Sputtered 30 min with Ar+ at 3 keV, then annealed at 450 C under UHV; second run after recalibration";
  win.SpectrumHeader.Date = "14-9-2005";
  win.SpectrumHeader.SourceInfo = "Monochromated Al K alpha, spot 400 micrometres, flood gun on";
  // A path longer than any box, with non-ASCII letters in the file name, so cutting must keep
  // whole characters at the end.
  win.SourcePath = "C:\\Measurements\\2005\\September\\Catalyst series B\\after annealing\\Probe_\u00E4\u00F6\u00FC_\u00B5.vms";
  GiveFit(1, 2);
  win.FitReducedChi2 = 12.3456;
  win.FitChi2 = 123456.78;
  win.FitSerialCorrelation = -0.4321;
  struct Case {
    const char* what;
    int header, quantHalf;
    bool fit;
    bool transmission = false;
  };
  const Case cases[] = {{"fit and header, full page", 1, 0, true},
                        {"fit and header, half page", 1, 1, true},
                        {"fit without header", 0, 0, true},
                        {"header without fit", 1, 0, false},
                        {"transmission function without header", 0, 0, true, true},
                        {"transmission function, header on half a page", 1, 1, true, true}};
  // A fitted transmission function: every coefficient with its digits.
  const double coefficients[11] = {0, 1.2345, -0.0123, 0.0456, -0.0789, 0.0101, 31.6228, -0.5123, 0, 0, 0};
  // Index 0 is not used; coefficients 8 to 10 are marked fixed.
  for (int i = 1; i <= 10; ++i) {
    win.TransmissionCoef[i] = coefficients[i];
    win.TransmissionCoefFixed[i] = i > 7 ? 1 : 0;
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    win.TransmissionActive = c.transmission ? 1 : 0;
    win.HasFit = c.fit ? 1 : 0;
    win.PrintHeaderBlock = static_cast<Byte>(c.header);
    win.PrintFitTable = 1;
    Win[0].PrintHeaderBlock = static_cast<Byte>(c.quantHalf);
    paper.Clear();
    script::Click("cmdOk91");
    script::AnswerDialog("print", "ok");
    plat::driver::ChooseMenu(1400);
    const PrintMetrics m = MeasurePrintPage(paper);
    const PrintZone z = LayoutPrintZone(1, 0, m, paper);
    struct Room {
      const char* name;
      double left, top, right, bottom;
    };
    std::vector<Room> rooms;
    if (z.wideHeader) {
      // The logo takes the right seventh of the header box.
      double right = z.hbRight;
      // A picture whose top-left lies inside the header box narrows the room's right edge to its
      // left x.
      for (const DrawCall& p : paper.CallsOf(DrawCall::Kind::Picture))
        if (p.x1 > z.hbLeft && p.y1 < z.hbBottom && p.y1 > z.hbTop) right = std::min(right, p.x1);
      rooms.push_back({"header box", z.hbLeft, z.hbTop, right, z.hbBottom});
    }
    if (z.narrowHeader) rooms.push_back({"narrow header box", z.Xn, z.nbTop, z.Xn + z.bw, z.nbBottom});
    if (z.statsBox) rooms.push_back({"statistics box", z.Xn, z.sbTop, z.Xn + z.bw, z.sbBottom});
    if (z.fitTable) rooms.push_back({"fit table", z.tableLeft, z.tableTop, z.tableRight, z.Zb});
    ASSERT_FALSE(rooms.empty());
    struct Placed {
      double left, right, y;
      std::string text;
    };
    std::vector<std::vector<Placed>> inRoom(rooms.size());
    std::vector<std::string> texts;
    for (DrawCall t : paper.CallsOf(DrawCall::Kind::Text)) {
      // Turned texts are left out; only horizontal ones are measured against the rooms.
      if (t.state.font.escapement != 0) continue;
      texts.push_back(t.text);
      paper.SetFont(t.state.font);
      const double right = t.x1 + paper.TextWidth(t.text);
      for (std::size_t k = 0; k < rooms.size(); ++k) {
        const Room& room = rooms[k];
        // A text belongs to a room by its start point, with left and top inclusive and right and
        // bottom exclusive; its end must then stay within the room's right edge.
        if (t.x1 < room.left || t.x1 >= room.right || t.y1 < room.top || t.y1 >= room.bottom) continue;
        EXPECT_LE(right, room.right) << "'" << t.text << "' runs out of the " << room.name;
        inRoom[k].push_back({t.x1, right, t.y1, t.text});
      }
    }
    for (std::size_t k = 0; k < rooms.size(); ++k) {
      auto& placed = inRoom[k];
      // After sorting by y and then by left edge, neighbours on the same y must not run into each
      // other.
      std::sort(placed.begin(), placed.end(),
                [](const Placed& a, const Placed& b) { return a.y != b.y ? a.y < b.y : a.left < b.left; });
      for (std::size_t i = 0; i + 1 < placed.size(); ++i)
        if (placed[i].y == placed[i + 1].y) {
          EXPECT_LE(placed[i].right, placed[i + 1].left)
              << "'" << placed[i].text << "' runs into '" << placed[i + 1].text << "' in the " << rooms[k].name;
        }
    }
    auto shown = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
    // A text that starts and ends so.
    auto shownAs = [&](const std::string& start, const std::string& end) {
      return std::any_of(texts.begin(), texts.end(), [&](const std::string& x) {
        // The length check keeps the start and the end from sharing characters, so a cut text must
        // really hold both.
        return x.size() >= start.size() + end.size() && x.rfind(start, 0) == 0 &&
               x.compare(x.size() - end.size(), end.size(), end) == 0;
      });
    };
    // The file name and its nearest folders, with this system's separators.
    const std::string file = "/after annealing/Probe_\u00E4\u00F6\u00FC_\u00B5.vms";
    if (z.wideHeader) {
      EXPECT_TRUE(shown(G.MessageTexts[97] + " 14-9-2005")) << "the date whole";
      EXPECT_TRUE(shownAs(G.MessageTexts[96] + " Sputtered 30 min", "...")) << "the comment cut";
      // Cut on the left, the path starts with ".../" after the label and ends with the file and
      // its nearest folder.
      EXPECT_TRUE(shownAs(G.MessageTexts[115] + " .../", file)) << "the path cut on the left";
    }
    if (z.narrowHeader) {
      EXPECT_TRUE(shownAs(".../", "Probe_\u00E4\u00F6\u00FC_\u00B5.vms"));
    }
    if (c.fit) {
      for (int line : {0, 1, 2}) EXPECT_TRUE(shown(StatisticsLine(1, line))) << "statistics line " << line;
    }
  }
}

class PrintToPdf : public ReportTest {};

TEST_F(PrintToPdf, MenuPrintWritesAPdfFile) {
  GiveFit(1, 2);
  const std::string pdf = TempNative("page.pdf");
  plat::SetPrintToPdf(pdf);
  script::Click("cmdOk91");
  plat::driver::ChooseMenu(1400);
  std::ifstream in(pdf, std::ios::binary);
  ASSERT_TRUE(in.good());
  // A written PDF file begins with the four bytes "%PDF".
  std::string head(4, '\0');
  in.read(head.data(), 4);
  EXPECT_EQ(head, "%PDF");
}

TEST_F(PrintToPdf, APrinterThatCannotStartSaysSoForThePageAndTheReport) {
  GiveFit(1, 2);
  UpdateMenuState(1);
  // A PDF file in a folder that does not exist cannot be written.
  plat::SetPrintToPdf(TempNative("no such folder/out.pdf"));
  script::Click("cmdOk91");
  script::AnswerMessage(1);
  plat::driver::ChooseMenu(1400);
  ASSERT_EQ(plat::MessagesShown().size(), 1u);
  script::Click("cmd203");
  script::Click("cmdOk201");
  script::AnswerMessage(1);
  plat::driver::ChooseMenu(1500);
  ASSERT_EQ(plat::MessagesShown().size(), 2u);
  EXPECT_EQ(plat::MessagesShown()[1].text, plat::MessagesShown()[0].text) << "the same message";
  EXPECT_EQ(G.CommandId, 2);
  EXPECT_FALSE(plat::DocumentOpen());
}

// A printout whose drawing fails part of the way, after a page and a half
// were drawn: the old PDF file stays byte for byte, no temporary file is
// left beside it, the failure is said, and the printer is free for the
// next printout. Ended instead of dropped, the pages drawn so far replaced
// the old file.
TEST_F(PrintToPdf, ADrawingThatFailsKeepsTheOldFile) {
  GiveFit(1, 2);
  const std::string pdf = TempNative("page.pdf");
  const std::string old = "the old printout\r\n";
  testsupport::WriteFile(pdf, old);
  plat::SetPrintToPdf(pdf);
  script::AnswerMessage(1);
  // PrintDocument is driven directly with a drawing that throws after a page and a half. The
  // outcome is Failed, and one message is shown and answered.
  const PrintOutcome outcome = PrintDocument("SORVAN", [](plat::Canvas& page) {
    page.Text(100, 100, "first page");
    plat::NewPage();
    page.Text(100, 100, "second page");
    throw std::runtime_error("a drawing step failed");
  });
  EXPECT_EQ(outcome, PrintOutcome::Failed);
  EXPECT_EQ(plat::MessagesShown().size(), 1u);
  EXPECT_FALSE(plat::DocumentOpen());
  EXPECT_TRUE(testsupport::ReadFile(pdf) == old) << "the old file was replaced";
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(pdf).parent_path())) {
    names.push_back(entry.path().filename().string());
  }
  // The listing must hold only page.pdf, so the temporary folder must hold no other file from this
  // test.
  EXPECT_EQ(names, std::vector<std::string>{"page.pdf"});

  script::Click("cmdOk91");
  // A later printout through the menu must still be able to replace the file.
  plat::driver::ChooseMenu(1400);
  EXPECT_EQ(testsupport::ReadFile(pdf).substr(0, 4), "%PDF") << "the next printout replaces the file";
}

TEST_F(PrintToPdf, PrinterSetupCommandRuns) {
  // An empty answer closes the printer setup dialog; the test only needs the command to run to its
  // end.
  script::AnswerDialog("printsetup", "");
  plat::driver::ChooseMenu(1300);
  plat::driver::Finish();
}

}  // namespace
