// Every text a window draws can be read at the size the window has on the
// screen: windows laid out by Windows > Tile, small and half-width windows,
// and the four multi-spectrum views. Each text is the box its font gives it
// (its width and height, turned by its escapement); no two boxes may touch
// or cover each other, and each lies inside its window. The ticks stay:
// every tick of the axis is still drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../report/page_overlaps.h"
#include "../shell/shell_fixture.h"
#include "core/menu_commands.h"
#include "core/model.h"
#include "core/model_codes.h"
#include "display/labels_text.h"
#include "display/redraw.h"
#include "platform/forms.h"
#include "platform/recording_canvas.h"
#include "platform/surfaces.h"
#include "tests/import/vamas_fixture.h"

namespace sorvan {
namespace {

using plat::DrawCall;
using Metrics = plat::RecordingCanvas::Metrics;

// A VAMAS file of four blocks whose axes give wide labels: C 1s over
// 293.5..268.5 eV, a survey over 1100..0 eV, Au 4f over 100..70 eV and
// N 1s over 410..389 eV, each a peak on a sloping background.
std::string SpectraFile() {
  struct Block {
    const char* species;
    const char* transition;
    double high, low, step, peak;
  };
  importtest::FileSpec file;
  file.blocks.clear();
  for (const Block& b : {Block{"C", "1s", 293.5, 268.5, 0.1, 284.8}, Block{"Survey", "", 1100, 0, 1, 285},
                         Block{"Au", "4f", 100, 70, 0.1, 84}, Block{"N", "1s", 410, 389, 0.1, 398}}) {
    importtest::BlockSpec block;
    block.id = std::string(b.species) + b.transition;
    block.species = b.species;
    block.transition = b.transition;
    block.start = 1486.6 - b.high;
    block.increment = b.step;
    block.values.clear();
    const int n = static_cast<int>(std::lround((b.high - b.low) / b.step)) + 1;
    for (int i = 0; i < n; ++i) {
      const double be = b.high - i * b.step;
      const double x = (be - b.peak) / 1.2;
      block.values.push_back(std::round(900 + 3 * i * b.step + 20000 * std::exp(-0.5 * x * x)));
    }
    file.blocks.push_back(block);
  }
  return importtest::MakeVamas(file);
}

// Window w drawn again at its size on the screen into a recording canvas
// measuring as the screen does.
std::vector<DrawCall> DrawnAtItsSize(int w) {
  plat::RecordingCanvas canvas(plat::ClientWidth(w), plat::ClientHeight(w), Metrics::Font96Dpi);
  plat::SetRecordingCanvas(w, &canvas);
  RedrawWindow(w);
  plat::SetRecordingCanvas(w, nullptr);
  return canvas.Calls();
}

// What of window w's texts cannot be read: two texts whose boxes touch or
// cover each other, a text that reaches outside the window. Empty when all
// can be read.
std::vector<std::string> Unreadable(int w) {
  const std::vector<DrawCall> calls = DrawnAtItsSize(w);
  const double W = plat::ClientWidth(w), H = plat::ClientHeight(w);
  plat::RecordingCanvas measure(W, H, Metrics::Font96Dpi);
  std::vector<reporttest::PageShape> boxes;
  for (const DrawCall& c : calls)
    if (c.kind == DrawCall::Kind::Text && c.text.find_first_not_of(' ') != std::string::npos)
      boxes.push_back(reporttest::TextBoxOf(c, measure));
  std::vector<std::string> found;
  const std::string where = "window " + std::to_string(w) + " (" + std::to_string(static_cast<int>(W)) + "x" +
                            std::to_string(static_cast<int>(H)) + "): ";
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    for (std::size_t j = i + 1; j < boxes.size(); ++j)
      if (reporttest::Penetration(boxes[i], boxes[j], 0) >= 0)
        found.push_back(where + boxes[i].what + " touches " + boxes[j].what);
    for (std::size_t k = 0; k < boxes[i].xs.size(); ++k)
      if (boxes[i].xs[k] < -0.5 || boxes[i].xs[k] > W + 0.5 || boxes[i].ys[k] < -0.5 || boxes[i].ys[k] > H + 0.5) {
        found.push_back(where + boxes[i].what + " reaches outside the window");
        break;
      }
  }
  return found;
}

// How many major ticks window w draws on its energy axis: the upright lines
// that start on the axis row, of the full tick length (minor ticks are half
// as long).
int EnergyTicksDrawn(int w) {
  std::vector<double> lengths;
  for (const DrawCall& c : DrawnAtItsSize(w))
    if (c.kind == DrawCall::Kind::Line && c.x1 == c.x2 && c.y1 == G.AxisY && c.y2 != c.y1)
      lengths.push_back(std::fabs(c.y2 - c.y1));
  if (lengths.empty()) return 0;
  const double major = *std::max_element(lengths.begin(), lengths.end());
  return static_cast<int>(std::count(lengths.begin(), lengths.end(), major));
}

class LabelRoom : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    folder_->Write("data/spectra.vms", SpectraFile());
  }
  std::string SpectraPath() const { return plat::ProgramPath(folder_->Path("data/spectra.vms")); }

  // File > Load > VAMAS, all four blocks.
  void ImportAllBlocks() {
    plat::script::AnswerFile(SpectraPath());
    plat::script::Click("cmd23");
    plat::driver::ChooseMenu(CmdImportVamas);
  }

  static void ExpectAllReadable(const std::string& when) {
    for (int w : plat::OpenSpectrumWindows()) {
      for (const std::string& fault : Unreadable(w)) ADD_FAILURE() << when << ": " << fault;
    }
  }
};

// Windows > Tile over one, two and three imports of the four blocks (up to
// twelve tiles), then the windows at half the width of the screen, in a
// quarter of it and smaller.
TEST_F(LabelRoom, TiledWindowsShowOnlyLabelsThatCanBeRead) {
  for (int imports = 1; imports <= 3; ++imports) {
    ImportAllBlocks();
    plat::driver::ChooseMenu(CmdArrangeWindowsB);
    ExpectAllReadable(std::to_string(4 * imports) + " tiles");
  }
  // Every energy tick is still drawn where labels were left out.
  for (int w : plat::OpenSpectrumWindows()) {
    RedrawWindow(w);
    EXPECT_EQ(EnergyTicksDrawn(w), Win[w].XTickCount + 1) << "window " << w;
  }
  struct Size {
    const char* what;
    int width, height;
  };
  for (const Size& s : {Size{"half the screen's width", 512, 700}, Size{"a quarter of the screen", 512, 350},
                        Size{"a small window", 260, 180}}) {
    for (int w : plat::OpenSpectrumWindows()) plat::driver::ResizeWindow(w, s.width, s.height);
    ExpectAllReadable(s.what);
  }
}

// The four views of three C 1s windows, tiled with their members, and at
// smaller sizes, where a waterfall's slanted title that has no room beside
// its member labels is left out.
TEST_F(LabelRoom, ViewsShowOnlyLabelsThatCanBeRead) {
  for (int k = 0; k < 3; ++k) ImportVamasBlock(SpectraPath(), 0);
  for (int command : {CmdStackedView, CmdColourMapView, CmdWaterfallView, CmdMirroredWaterfallView}) {
    plat::driver::FocusWindow(1);
    OpenView(command, {1, 2, 3});
  }
  ASSERT_EQ(plat::OpenSpectrumWindows().size(), 7u);
  plat::driver::ChooseMenu(CmdArrangeWindowsB);
  ExpectAllReadable("seven tiles");
  // At tile size every view shows its titles.
  for (int w = 4; w <= 7; ++w) {
    std::vector<std::string> texts;
    for (const DrawCall& c : DrawnAtItsSize(w))
      if (c.kind == DrawCall::Kind::Text) texts.push_back(c.text);
    for (const std::string& title : {Win[w].XAxisTitle, Win[w].MemberAxisTitle})
      EXPECT_NE(std::find(texts.begin(), texts.end(), title), texts.end()) << "view " << w << " lacks " << title;
  }
  for (int size : {300, 230}) {
    for (int w : plat::OpenSpectrumWindows()) plat::driver::ResizeWindow(w, size, size * 3 / 4);
    ExpectAllReadable("windows " + std::to_string(size) + " wide");
  }
}

// Transmission > Import of each shipped transmission function: the window's
// intensity labels say which value each tick stands at, so no two
// neighbours read the same.
TEST_F(LabelRoom, TransmissionFunctionLabelsNameEachTick) {
  for (const char* file : {"FAT E-0.5.trm", "FAT E-0.7.trm", "FAT E-1.trm", "Unity.trm"}) {
    SCOPED_TRACE(file);
    folder_->Write(std::string("data/") + file, folder_->Read(std::string("XPS-transfct/") + file));
    plat::script::AnswerFile(plat::ProgramPath(folder_->Path(std::string("data/") + file)));
    plat::script::Click("cmd23");
    plat::driver::ChooseMenu(CmdImportTransmissionFunction);
    const int w = G.CurrentWindow;
    ASSERT_EQ(Win[w].ImportFormat, TransmissionParameterSpectrum);
    MakeUnitAndTickLabels(w);
    std::string labels;
    for (int t = 0; t <= Win[w].YTickCount; ++t) labels += "'" + G.YTickText[t] + "' ";
    for (int t = 1; t <= Win[w].YTickCount; ++t)
      EXPECT_NE(G.YTickText[t - 1], G.YTickText[t]) << "labels " << labels << "from " << Win[w].YAxisTop
                                                    << " over " << Win[w].YAxisSpan;
    for (const std::string& fault : Unreadable(w)) ADD_FAILURE() << fault;
  }
}

}  // namespace
}  // namespace sorvan
