// The started program with small spectra placed in open windows, for the
// processing commands driven from the menu.
#pragma once
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../display/display_fixture.h"
#include "../shell/shell_fixture.h"
#include "core/model.h"
#include "core/store.h"
#include "display/redraw.h"
#include "display/windows.h"
#include "platform/driver.h"
#include "shell/menu_state.h"

namespace processingtest {

class ProcessingMenu : public shelltest::ShellTest {
 protected:
  // Places `values` in window w (kinetic start e0, step s), opens it and
  // makes it current.
  void Place(int w, const std::vector<double>& values, double e0 = 500, double s = 1) {
    using namespace sorvan;
    const bool open = Win[w].WindowOpen;
    displaytest::PlaceSpectrum(w, values, e0, s);
    if (!open) {
      Win[w].WindowOpen = false;
      OpenSpectrumWindow(w, "window " + std::to_string(w));
    }
    RedrawWindow(w);
    G.CurrentWindow = static_cast<Byte>(w);
    UpdateMenuState(w);
  }
  static std::vector<double> Column(int w, int c) {
    using namespace sorvan;
    std::vector<double> y;
    for (int i = 1; i <= WindowPointCount(w); ++i) y.push_back(SlotData[w](i, c));
    return y;
  }
};

// Window w with its intensity range fixed at 0..top and, with `pickState`
// 2, the region 10..40 picked with the mouse, drawn: what Cancel on a page
// has to give back.
inline void FixRangeAndPick(int w, double top, sorvan::Byte pickState) {
  using namespace sorvan;
  Win[w].YAxisBottom = 0;
  Win[w].YAxisTop = top;
  Win[w].YAxisSpan = top;
  Win[w].YRangeFixed = 1;
  G.RegionPickState = pickState;
  RedrawWindow(w);
  if (pickState == 2) {  // the pair as the clicks leave it
    G.CursorStart = 10;
    G.CursorEnd = 40;
  }
}

// What a user has of the windows and of the picks a page may change: every
// window's record, the pick with the mouse and the normalising divisor, and
// the pictures the windows show (captions left out: the readout of a click
// into a window writes them).
struct WindowsSeen {
  std::vector<sorvan::WindowRecord> records;
  sorvan::Byte pickState = 0;
  sorvan::Int16 cursorStart = 0, cursorEnd = 0, pickedChannel = 0;
  double pickedEnergy = 0, scaleDivisor = 0;
  std::string pictures;

  static WindowsSeen Now() {
    using namespace sorvan;
    WindowsSeen s;
    for (int w = 1; w <= kMaxWindows; ++w) s.records.push_back(Win[w]);
    s.pickState = G.RegionPickState;
    s.cursorStart = G.CursorStart;
    s.cursorEnd = G.CursorEnd;
    s.pickedChannel = G.PickedChannel;
    s.pickedEnergy = G.PickedEnergy;
    s.scaleDivisor = G.ScaleDivisor;
    std::istringstream lines(plat::driver::DescribeWindows());
    for (std::string line; std::getline(lines, line);) {
      const std::size_t picture = line.find(" picture ");
      if (picture != std::string::npos) s.pictures += line.substr(0, line.find(' ')) + line.substr(picture) + "\n";
    }
    return s;
  }

  // Fails naming what differs.
  void ExpectSameAs(const WindowsSeen& before) const {
    for (std::size_t i = 0; i < records.size(); ++i) {
      const sorvan::WindowRecord& a = before.records[i];
      const sorvan::WindowRecord& b = records[i];
      if (a == b) continue;
      ADD_FAILURE() << "window " << i + 1 << " changed: scale mode " << int{a.ScaleMode} << " -> "
                    << int{b.ScaleMode} << ", fixed intensity range " << int{a.YRangeFixed} << " -> "
                    << int{b.YRangeFixed} << ", background " << int{a.BackgroundState} << " -> "
                    << int{b.BackgroundState} << ", area " << a.IntegratedArea[1] << " -> "
                    << b.IntegratedArea[1] << ", trials " << a.FitTrialCount << " -> " << b.FitTrialCount
                    << ", has fit " << int{a.HasFit} << " -> " << int{b.HasFit};
    }
    EXPECT_EQ(pickState, before.pickState) << "the pick state";
    EXPECT_EQ(cursorStart, before.cursorStart) << "the picked start";
    EXPECT_EQ(cursorEnd, before.cursorEnd) << "the picked end";
    EXPECT_EQ(pickedChannel, before.pickedChannel) << "the picked point";
    EXPECT_EQ(pickedEnergy, before.pickedEnergy) << "the picked energy";
    EXPECT_EQ(scaleDivisor, before.scaleDivisor) << "the normalising divisor";
    EXPECT_EQ(pictures, before.pictures) << "the pictures of the windows";
  }
};

}  // namespace processingtest
