// A VAMAS depth profile (experiment mode SDP) imported from the menu: its
// regions listed on the block page, the chosen region's depth levels placed,
// and a window's region read again from the file after another import.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/store.h"
#include "platform/driver.h"
#include "support/program_folder.h"
#include "tests/import/started_program_fixture.h"
#include "tests/import/vamas_fixture.h"
#include "tests/shell/shell_fixture.h"

using namespace sorvan;

namespace {

class VamasDepthProfileTest : public importtest::StartedProgramTest {
 protected:
  void SetUp() override {
    StartedProgramTest::SetUp();
    G.CpsMode = 0;
  }
  static std::vector<double> Column(int w) {
    std::vector<double> v;
    for (int i = 1; i <= Win[w].SpectrumHeader.PointCount; ++i) v.push_back(SlotData[w](i, 1));
    return v;
  }
};

TEST_F(VamasDepthProfileTest, ChosenRegionIsPlacedAndReadAgainForItsWindow) {
  plat::script::AnswerFile(WriteVamas(importtest::MakeDepthProfile({"C1s", "O1s", "Si2p"}, 2), "profile.vms"));
  plat::script::SelectItems("lib311", -1, {2});  // Si2p
  plat::script::Click("cmdOk311");
  plat::script::Click("cmd23");
  plat::driver::ChooseMenu(1160);
  plat::driver::Finish();
  ASSERT_TRUE(Win[2].WindowOpen);
  EXPECT_FALSE(Win[3].WindowOpen);
  EXPECT_EQ(Win[1].SpectrumHeader.Name, "Si2p_10");
  EXPECT_EQ(Win[2].SpectrumHeader.Name, "Si2p_20");
  EXPECT_EQ(Win[2].SourceBlockList, " 0 0 3");
  EXPECT_EQ(Column(2), (std::vector<double>{302, 303}));

  // Another file is read; reverting window 2 reads region 3 of the profile
  // again, not whatever the store holds.
  importtest::FileSpec other;
  other.blocks[0].values = {7, 8};
  plat::script::AnswerFile(WriteVamas(importtest::MakeVamas(other), "other.vms"));
  plat::script::Click("cmd23");
  plat::driver::ChooseMenu(1160);
  plat::driver::Finish();
  ASSERT_NE(G.SourceFilePath, Win[2].SourcePath);
  SlotData[2](1, 1) = -1;
  G.CurrentWindow = 2;
  plat::driver::ChooseMenu(1900);
  plat::driver::Finish();
  EXPECT_EQ(G.ImportMode, "SDP_VAM");
  EXPECT_EQ(G.SdpBlockCount, 2);
  EXPECT_EQ(Column(2), (std::vector<double>{302, 303}));
}

}  // namespace
