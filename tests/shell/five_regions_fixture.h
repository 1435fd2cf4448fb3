// The started program with the real sample of five VAMAS blocks at hand
// (wide, Ni 2p, O 1s, C 1s, W 4f), shown in counts per second on the
// binding-energy axis. A test is skipped where the samples are not found.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/model.h"
#include "platform/files.h"
#include "shell_fixture.h"
#include "support/test_support.h"

namespace shelltest {

class FiveRegionsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    sample_ = plat::ProgramPath(testsupport::SamplesDir() + "/vamas/five-regions.vms");
    if (!plat::FileExists(sample_))
      GTEST_SKIP() << "sample files not found below " << testsupport::SamplesDir();
    sorvan::G.CpsMode = 1;
    sorvan::G.EnergyAxisMode = 0;
  }

  // File > Import > VAMAS, block `block` (3 the C 1s) of the sample into a
  // new window; returns the window.
  int ImportSampleBlock(int block) const { return ImportVamasBlock(sample_, block); }

  std::string sample_;  // program form
};

}  // namespace shelltest
