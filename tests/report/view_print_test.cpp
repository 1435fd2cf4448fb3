// The printout of a view after the global energy offset changed: a view
// keeps the offset it was built with, on the screen and in the project, and
// the printed page shows the view as the screen does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/menu_commands.h"
#include "platform/recording_canvas.h"
#include "platform/surfaces.h"
#include "platform/text.h"
#include "processing/calibration.h"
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
  Win[kView].PrintHeaderBlock = 1;
  Win[0].PrintHeaderBlock = 0;
  page_.Clear();
  script::Click("cmdOk91");
  script::AnswerDialog("print", "ok");
  plat::driver::ChooseMenu(CmdPrintWindow);
  const std::vector<std::string> printed = page_.Texts();
  // The energy shift the view was built with, as the window texts page and
  // the project give it, not the one of the spectra now.
  const std::string shift = G.MessageTexts[117] + " " + plat::NumberToText(0.25) + " eV";
  EXPECT_NE(std::find(printed.begin(), printed.end(), shift), printed.end()) << shift;
  // The axes carry the screen's numbers.
  const std::vector<std::string> shown = Numbers(screen.Texts());
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(Numbers(printed), shown);
}

}  // namespace
