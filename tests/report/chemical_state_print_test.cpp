// The printout of a chemical-state plot through the print command: its
// frame with the screen's tick options, the grid and Auger-parameter lines
// in the printer's line styles, the three tick scales with the two upright
// axis titles, and the window's labels at their energies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "display/plotters.h"
#include "display/views.h"
#include "platform/dialogs.h"
#include "platform/driver.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/text.h"
#include "report/print_page.h"
#include "report_fixture.h"

namespace {

using namespace sorvan;
using namespace reporttest;
using plat::DrawCall;
namespace script = plat::script;

constexpr int kPlot = 2;
constexpr int kGridColour = 0x00AA00;
constexpr int kAugerColour = 0xAA0000;
constexpr int kFrameColour = 0x000011;

class ChemicalStatePrint : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    plat::SetRecordingPrinter(&page_);
    // Cu metal and Cu2O: a = b + c.
    const double entries[2][3] = {{1851.2, 932.6, 918.6}, {1849.3, 932.5, 916.8}};
    OpenSpectrumWindow(kPlot, "Copper");
    WindowRecord& win = Win[kPlot];
    win.WindowKind = ChemicalStatePlot;
    win.ShowYScale = 1;
    win.ChemStateListName = "Copper";
    win.ChemStatePointCount = 2;
    win.SpectrumHeader.PointCount = 2;
    DimSlotData(kPlot);
    for (int k = 1; k <= 2; ++k)
      for (int c = 1; c <= 3; ++c) SlotData[kPlot](k, c) = entries[k - 1][c - 1];
    win.ChemStateXMin = 931;
    win.ChemStateXMax = 936;
    win.ChemStateYMin = 914;
    win.ChemStateYMax = 920;
    win.ChemStateXSpan = 5;
    win.ChemStateYSpan = 6;
    win.AnnotationCount = 1;
    win.TitleLabelCount = 1;
    Labels[LabelIndex(kPlot, 1)] = LabelRecord{"Cu2O", 933, 917, "Copper oxides", 935.5, 919.5};
    G.LineColours[GridLine + 10] = kGridColour;
    G.LineColours[AugerParameterLine + 10] = kAugerColour;
    G.LineColours[FrameLine + 10] = kFrameColour;
    G.LineStyles[GridLine + 10] = 0;  // solid: one stroke per line
    G.LineStyles[AugerParameterLine + 10] = 0;
    G.LineColours[GridLine] = 1;  // the screen entries are not used
    G.LineColours[AugerParameterLine] = 1;
    G.FontName[11] = "DejaVu Serif";
    G.FontName[1] = "DejaVu Sans Mono";
    G.TickDirection = 1;  // outside, from the screen options
    G.PrintTickDirection = 0;
    G.MinorTicksX = 0;
    G.LabelTexts[82] = "Auger parameter";
    win.PrintHeaderBlock = 0;
    Win[0].PrintHeaderBlock = 0;
    RedrawWindow(kPlot);
    G.CurrentWindow = kPlot;
    UpdateMenuState(kPlot);
  }

  void Print() {
    page_.Clear();
    script::Click("cmdOk91");
    script::AnswerDialog("print", "ok");
    plat::driver::ChooseMenu(1400);
  }

  std::vector<DrawCall> LinesIn(int colour) {
    std::vector<DrawCall> out;
    for (const DrawCall& c : page_.CallsOf(DrawCall::Kind::Line))
      if (c.state.colour == colour) out.push_back(c);
    return out;
  }
  const DrawCall* TextCall(const std::string& text) {
    for (const DrawCall& c : page_.Calls())
      if (c.kind == DrawCall::Kind::Text && c.text == text) return &c;
    return nullptr;
  }

  plat::RecordingCanvas page_{4800, 6800, plat::RecordingCanvas::Metrics::Fixed};
};

TEST_F(ChemicalStatePrint, AxesTitlesAndLinesFollowThePlot) {
  const PrintMetrics m = MeasurePrintPage(page_);
  const PrintZone z = LayoutPrintZone(kPlot, 0, m, page_);
  Print();
  const double PW = z.PR - z.PL, PH = z.PB - z.PT;

  // Grid lines at the four inner binding-energy ticks and the five inner
  // kinetic-energy ticks, in the printer's grid style.
  const std::vector<DrawCall> grid = LinesIn(kGridColour);
  EXPECT_EQ(grid.size(), 9u);
  // The Auger-parameter diagonals of the entries, in the printer's style.
  LoadWorkData(kPlot, 1, 1, 2);
  const std::vector<ChemicalStateLine> expected = ChemicalStateAugerLines(kPlot);
  ASSERT_FALSE(expected.empty());
  const std::vector<DrawCall> auger = LinesIn(kAugerColour);
  ASSERT_EQ(auger.size(), expected.size());
  EXPECT_NEAR(auger[0].x1, z.PL + expected[0].east1 * PW / 5, 1);
  EXPECT_NEAR(auger[0].y2, z.PT + expected[0].down2 * PH / 6, 1);
  EXPECT_TRUE(LinesIn(1).empty()) << "no screen style on paper";

  // Ticks reach outside the frame below it, as the screen options say.
  const double y0 = z.PB + m.H / 150;
  int outside = 0;
  for (const DrawCall& c : LinesIn(kFrameColour))
    if (std::fabs(c.y1 - y0) < 1e-6 && std::fabs(c.y2 - (y0 + m.t)) < 1e-6) ++outside;
  EXPECT_EQ(outside, 6);

  // Three titles: binding energy below, the two others upright.
  const DrawCall* binding = TextCall(G.BindingEnergyTitle);
  const DrawCall* kinetic = TextCall(G.KineticEnergyTitle);
  const DrawCall* parameter = TextCall("Auger parameter / eV");
  ASSERT_NE(binding, nullptr);
  ASSERT_NE(kinetic, nullptr);
  ASSERT_NE(parameter, nullptr);
  EXPECT_EQ(binding->state.font.escapement, 0);
  EXPECT_EQ(kinetic->state.font.escapement, 900);
  EXPECT_EQ(parameter->state.font.escapement, 900);
  EXPECT_LT(kinetic->x1, z.PL);
  EXPECT_GT(parameter->x1, z.PR);
  // The tick scales of all three axes.
  EXPECT_NE(TextCall(plat::NumberToText(936)), nullptr);
  EXPECT_NE(TextCall(plat::NumberToText(920)), nullptr);
  EXPECT_NE(TextCall(plat::NumberToText(936 + 914)), nullptr);

  // The labels at their energies, in the printer's text classes.
  const DrawCall* annotation = TextCall("Cu2O");
  ASSERT_NE(annotation, nullptr);
  EXPECT_NEAR(annotation->x1, z.PL + (936 - 933) * PW / 5, 1e-6);
  EXPECT_NEAR(annotation->y1, z.PT + (920 - 917) * PH / 6, 1e-6);
  EXPECT_EQ(annotation->state.font.name, "DejaVu Serif");
  const DrawCall* title = TextCall("Copper oxides");
  ASSERT_NE(title, nullptr);
  EXPECT_NEAR(title->x1, z.PL + 0.5 * PW / 5, 1e-6);
}

TEST_F(ChemicalStatePrint, ALabelWaitingForItsClickIsNotPrinted) {
  G.PendingLabelWindow = kPlot;
  G.PendingLabelIndex = 1;
  Print();
  EXPECT_EQ(TextCall("Cu2O"), nullptr);
  EXPECT_NE(TextCall("Copper oxides"), nullptr);
}

// A picture of a PDF page as pdftoppm renders it (a PPM file, 8 bits a
// channel): its width, height and the RGB bytes row by row.
struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  bool Red(int x, int y) const {
    const std::size_t at = 3 * (static_cast<std::size_t>(y) * width + x);
    return rgb[at] > 200 && rgb[at + 1] < 80 && rgb[at + 2] < 80;
  }
};

// The first page of `pdf` rendered at `dpi` (pdftoppm of poppler-utils).
Picture RenderedPage(const std::string& pdf, int dpi) {
  const std::string base = pdf + ".page";
  const std::string command = "pdftoppm -r " + std::to_string(dpi) + " -singlefile '" + pdf + "' '" + base + "'";
  Picture p;
  if (std::system(command.c_str()) != 0) return p;
  {
    std::ifstream in(base + ".ppm", std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> p.width >> p.height >> maxValue;
    in.get();
    if (magic == "P6" && maxValue == 255)
      p.rgb.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::remove((base + ".ppm").c_str());
  if (p.rgb.size() < 3u * p.width * p.height) return Picture{};
  return p;
}

// The boxes (width and height in pixels) around the groups of touching red
// pixels of a picture.
std::vector<std::pair<int, int>> RedSpots(const Picture& p) {
  std::vector<char> seen(static_cast<std::size_t>(p.width) * p.height, 0);
  std::vector<std::pair<int, int>> spots;
  for (int y0 = 0; y0 < p.height; ++y0)
    for (int x0 = 0; x0 < p.width; ++x0) {
      if (seen[static_cast<std::size_t>(y0) * p.width + x0] || !p.Red(x0, y0)) continue;
      int left = x0, right = x0, top = y0, bottom = y0;
      std::vector<std::pair<int, int>> todo{{x0, y0}};
      seen[static_cast<std::size_t>(y0) * p.width + x0] = 1;
      while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
        const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
        for (const auto& n : next) {
          if (n[0] < 0 || n[1] < 0 || n[0] >= p.width || n[1] >= p.height) continue;
          char& mark = seen[static_cast<std::size_t>(n[1]) * p.width + n[0]];
          if (mark || !p.Red(n[0], n[1])) continue;
          mark = 1;
          todo.push_back({n[0], n[1]});
        }
      }
      spots.push_back({right - left + 1, bottom - top + 1});
    }
  return spots;
}

class ChemicalStatePdf : public ReportTest {};

// An Auger-parameter list opened from the menu and printed into a PDF file
// by File > Print, the page rendered as a picture: each compound shows as a
// square marker whose side on paper is the side its pen width gives it on
// the screen (2 w pixels), each screen pixel taking q / 300 printer dots as
// the printed pens do (q the page width / 1.02, in dots of 1/600 inch).
TEST_F(ChemicalStatePdf, TheMarkersPrintAsLargeAsThePensScaleThem) {
  folder_->Write("auger parameters/copper.aup", "1851.4=932.7+918.7 Cu\r\n1849.6=933.6+916.0 CuO\r\n");
  script::AnswerFile(plat::ProgramPath(folder_->Path("auger parameters/copper.aup")));
  plat::driver::ChooseMenu(CmdOpenAugerList);
  const int plot = G.CurrentWindow;
  ASSERT_EQ(Win[plot].WindowKind, ChemicalStatePlot);
  // Red is the markers' alone on the page.
  for (int k = 0; k <= 19; ++k) {
    G.LineColours[k] = 0;
    G.CurveColours[k] = 0;
    G.FontColour[k] = 0;
  }
  constexpr int kRed = 0x0000FF;
  G.CurveColours[ChemicalStatePoints + 10] = kRed;
  G.CurveStyles[ChemicalStatePoints + 10] = 3;  // filled squares of half side w
  Win[plot].PrintHeaderBlock = 0;
  Win[0].PrintHeaderBlock = 0;

  constexpr int kDpi = 150;
  const double q = std::round(plat::PageWidth() / 1.02);
  for (const double w : {1.0, 2.0}) {
    SCOPED_TRACE("marker width " + plat::NumberToText(w));
    G.CurveWidths[ChemicalStatePoints + 10] = w;
    const std::string pdf = TempNative("plot " + plat::NumberToText(w) + ".pdf");
    plat::SetPrintToPdf(pdf);
    script::Click("cmdOk91");
    plat::driver::ChooseMenu(CmdPrintWindow);
    const Picture page = RenderedPage(pdf, kDpi);
    ASSERT_GT(page.width, 0) << "pdftoppm did not render " << pdf;
    const std::vector<std::pair<int, int>> spots = RedSpots(page);
    // The side 2 w screen pixels take on paper, in pixels of the picture.
    const double side = 2 * w * q / 300 * kDpi / 600;
    const double mm = 25.4 / kDpi;
    ASSERT_EQ(spots.size(), 2u) << "the two compounds' markers on the page";
    for (const auto& [across, down] : spots) {
      EXPECT_NEAR(across, side, 2) << across * mm << " mm printed, " << side * mm << " mm expected";
      EXPECT_NEAR(down, side, 2) << down * mm << " mm printed, " << side * mm << " mm expected";
    }
  }
}

}  // namespace
