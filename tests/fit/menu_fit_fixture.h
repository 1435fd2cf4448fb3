// A case of a peak fit in the fit-vector layout (counts, start, scales,
// limits; Gauss-Lorentz or Doniach-Sunjic, independent or relative peaks,
// doublets, the background fitted or not), fitted from the menu as a user
// fits it: its counts imported from a VAMAS file, its start values, limits
// and background terms loaded from a parameter-set file (Fit > from parameter
// file, with the line shape and the independent or relative table chosen
// under Options), every page confirmed as it shows them; then Fit again
// pressed on the finished page. Its ends are read back from the window's
// table in the same layout.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../import/vamas_fixture.h"
#include "../shell/shell_fixture.h"
#include "core/menu_commands.h"
#include "core/model.h"
#include "platform/driver.h"
#include "support/test_support.h"

namespace sorvan {
namespace menufit {

// Entries of peak p at base D = 10(p - 1) + 1: height, partner height ratio,
// shape (Gauss-Lorentz share or Gaussian half width), partner shape ratio,
// channel, splitting, width (Lorentz half width), partner width ratio,
// asymmetry, partner asymmetry ratio; then the background A..F. Widths in
// channels; a scale of 0 holds an entry, +1 links a later peak's to peak 1's,
// -1 frees it.
struct FamilyCase {
  int number = 0, shape = 0, peaks = 0, points = 0;
  bool relative = false, doublet = false, background = false, tail = false;
  double step = 0;
  std::vector<double> counts, p, scale, lower, upper;  // p and scale 1..P, limits 1..N
  // A block of a recorded VAMAS file fitted in place of the counts, with
  // its own energies.
  std::string file;
  int block = 0;
};

namespace script = plat::script;
using testsupport::ExactText;

constexpr double kExcitation = 1486.6;
// Channel 1 at 300 eV binding energy.
constexpr double kFirstBinding = 300.0;

class MenuFitTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    G.EnergyAxisMode = 0;
    G.CpsMode = 0;
  }

  double Energy(double channel) const { return firstBinding_ - (channel - 1) * step_; }
  double Channel(double energy) const { return 1 + (firstBinding_ - energy) / step_; }
  double Fwhm(double halfWidth) const { return 2 * halfWidth * step_; }
  double HalfWidth(double fwhm) const { return fwhm / (2 * step_); }

  // The case's counts written as a VAMAS file and imported from the menu
  // into a window of its own.
  int Import(const FamilyCase& c) {
    importtest::FileSpec file;
    importtest::BlockSpec& block = file.blocks[0];
    block.start = kExcitation - kFirstBinding;
    block.increment = c.step;
    block.excitation = kExcitation;
    block.values.assign(c.counts.begin() + 1, c.counts.end());
    folder_->Write("case.vms", importtest::MakeVamas(file));
    return ImportVamasBlock(folder_->Path("case.vms"), 0);
  }

  // A parameter set of the case's start: per peak its ten rows, the main
  // entries within the case's limits, the partner entries within limits too
  // wide to hold them; the background terms when the case fits them. The
  // file holds every entry absolute (a partner's own height, share or
  // Gaussian width, position, width and asymmetry; a later peak of a
  // relative table its own values and limits, which the window divides by
  // peak 1's as it loads them), heights and the constant per second.
  std::string WriteParameterSet(int w, const FamilyCase& c) const {
    const WindowRecord& win = Win[w];
    const double perSecond = win.SpectrumHeader.ScanCount * win.SpectrumHeader.DwellTime;
    const int N = 10 * c.peaks;
    std::string text = std::string(c.doublet ? "Doublet" : "Peak") + "\r\n " +
                       std::to_string((c.background ? 500 : 300) + c.peaks) + "\r\n";
    auto row = [&text](double lower, double upper, double value, int state) {
      text += " " + ExactText(lower) + ", " + ExactText(upper) + ", " + ExactText(value) + ", " +
              std::to_string(state) + "\r\n";
    };
    // 0 free, 1 fixed, 2 linked to peak 1's entry.
    auto state = [&c](int k) { return c.scale[k] == 0.0 ? 1 : c.scale[k] > 0.0 ? 2 : 0; };
    const std::vector<double>& p = c.p;
    for (int peak = 0; peak < c.peaks; ++peak) {
      const int D = 10 * peak + 1;
      const bool later = c.relative && peak > 0;
      // Peak 1's value that a later peak's ratio multiplies (1 otherwise),
      // and the absolute main entries.
      auto times = [&](int j) { return later ? p[1 + j] : 1.0; };
      double e[10];
      for (int j : {0, 2, 6, 8}) e[j] = p[D + j] * times(j);
      e[4] = p[D + 4] + (later ? p[5] : 0.0);
      for (int j : {1, 3, 5, 7, 9}) e[j] = c.scale[D + j] > 0.0 ? p[1 + j] : p[D + j];
      auto lo = [&](int j) { return c.lower[D + j] * times(j); };
      auto hi = [&](int j) { return c.upper[D + j] * times(j); };
      auto fixed = [&](int k) { return state(k) == 1 || !c.doublet ? 1 : state(k); };
      row(lo(0) / perSecond, hi(0) / perSecond, e[0] / perSecond, state(D));
      if (c.doublet) {
        row(0, 1e9, e[0] * e[1] / perSecond, state(D + 1));
      } else {
        row(0, 0, 0, 1);
      }
      if (c.shape == 1) {
        row(Fwhm(lo(2)), Fwhm(hi(2)), Fwhm(e[2]), state(D + 2));
        row(0, 1e6, Fwhm(e[2] * e[3]), fixed(D + 3));
      } else {
        row(lo(2), hi(2), e[2], state(D + 2));
        row(0, 1e6, e[2] * e[3], fixed(D + 3));
      }
      const double origin = later ? p[5] : 0.0;
      row(Energy(origin + c.upper[D + 4]), Energy(origin + c.lower[D + 4]), Energy(e[4]), state(D + 4));
      row(Energy(1e4), Energy(-1e4), Energy(e[4] + (c.doublet ? e[5] : 0.0)), fixed(D + 5));
      row(Fwhm(lo(6)), Fwhm(hi(6)), Fwhm(e[6]), state(D + 6));
      row(0, 1e6, Fwhm(e[6] * e[7]), fixed(D + 7));
      if (later && p[9] == 0.0) {
        row(0, 0, 0, 1);  // no asymmetry for a ratio to multiply
      } else {
        row(lo(8), hi(8), e[8], state(D + 8));
      }
      row(-1e6, 1e6, e[8] * e[9], fixed(D + 9));
    }
    if (c.background) {
      for (int i = 1; i <= 6; ++i) {
        const double value = p[N + i] / (i <= 4 ? perSecond : 1.0);
        text += " " + ExactText(value) + ", " + (c.scale[N + i] == 0.0 ? "1" : "0") + "\r\n";
      }
    }
    folder_->Write("case.par", text);
    return folder_->Path("case.par");
  }

  // The window's table read back into the fit-vector layout; a ratio whose
  // main entry is 0 keeps the case's value. A relative table holds peak 1's
  // partner entries and every later peak's entries as ratios, and
  // positions and splittings as offsets in eV.
  std::vector<double> EndOf(int w, const FamilyCase& c) const {
    const WindowRecord& win = Win[w];
    const int N = 10 * c.peaks;
    std::vector<double> p = c.p;
    auto ratio = [](double value, double of, double otherwise) { return of != 0.0 ? value / of : otherwise; };
    for (int peak = 0; peak < c.peaks; ++peak) {
      const int D = 10 * peak + 1;
      const auto& V = win.ParameterValue[peak + 1];
      if (c.relative) {
        for (int j : {1, 2, 4, 8, 9, 10}) p[D + j - 1] = V[j];
        p[D + 2] = peak == 0 && c.shape == 1 ? HalfWidth(V[3]) : V[3];
        p[D + 6] = peak == 0 ? HalfWidth(V[7]) : V[7];
        p[D + 4] = peak == 0 ? Channel(V[5]) : -V[5] / step_;
        p[D + 5] = -V[6] / step_;
        continue;
      }
      p[D] = V[1];
      p[D + 2] = c.shape == 1 ? HalfWidth(V[3]) : V[3];
      p[D + 4] = Channel(V[5]);
      p[D + 6] = HalfWidth(V[7]);
      p[D + 8] = V[9];
      if (c.doublet) {
        p[D + 1] = ratio(V[2], V[1], p[D + 1]);
        p[D + 3] = ratio(c.shape == 1 ? HalfWidth(V[4]) : V[4], p[D + 2], p[D + 3]);
        p[D + 5] = Channel(V[6]) - p[D + 4];
        p[D + 7] = ratio(HalfWidth(V[8]), p[D + 6], p[D + 7]);
        p[D + 9] = ratio(V[10], V[9], p[D + 9]);
      }
    }
    for (int i = 1; i <= 6; ++i) p[N + i] = c.background ? win.BackgroundTermValue[i] : 0.0;
    return p;
  }

  // The limits of the main entries as the window's table holds them, in
  // the fit-vector layout (lower, then upper): the limits page shows each to
  // the digits it shows, and its OK takes them so.
  std::pair<std::vector<double>, std::vector<double>> LimitsOf(int w, const FamilyCase& c) const {
    const WindowRecord& win = Win[w];
    std::vector<double> lower = c.lower, upper = c.upper;
    for (int peak = 0; peak < c.peaks; ++peak) {
      const int D = 10 * peak + 1;
      const auto& L = win.ParameterLower[peak + 1];
      const auto& U = win.ParameterUpper[peak + 1];
      lower[D] = L[1], upper[D] = U[1];
      lower[D + 8] = L[9], upper[D + 8] = U[9];
      if (c.relative && peak > 0) {
        // Ratios, and the position's offset in eV.
        lower[D + 2] = L[3], upper[D + 2] = U[3];
        lower[D + 4] = -U[5] / step_, upper[D + 4] = -L[5] / step_;
        lower[D + 6] = L[7], upper[D + 6] = U[7];
        continue;
      }
      lower[D + 2] = c.shape == 1 ? HalfWidth(L[3]) : L[3];
      upper[D + 2] = c.shape == 1 ? HalfWidth(U[3]) : U[3];
      lower[D + 4] = Channel(U[5]), upper[D + 4] = Channel(L[5]);
      lower[D + 6] = HalfWidth(L[7]), upper[D + 6] = HalfWidth(U[7]);
    }
    return {lower, upper};
  }

  // The case fitted from the menu (two rounds of up to 200 trials) and Fit
  // again pressed `presses` times on the finished page; `seen(w, press)` is
  // called after the fit (press 0) and after each press, with the window's
  // table holding the end. The windows are closed at the end.
  void FitFromTheMenu(const FamilyCase& c, int presses, const std::function<void(int, int)>& seen) {
    plat::driver::ChooseMenu(c.shape == 1 ? CmdDefaultDoniachSunjic : CmdDefaultGaussLorentz);
    plat::driver::ChooseMenu(c.relative ? CmdDefaultRelativePeaks : CmdDefaultIndependentPeaks);
    const int w = c.file.empty() ? Import(c) : ImportVamasBlock(c.file, c.block);
    ASSERT_TRUE(Win[w].WindowOpen);
    const SpectrumHeaderRecord& header = Win[w].SpectrumHeader;
    firstBinding_ = header.ExcitationEnergy - header.StartEnergy;
    step_ = header.EnergyStep;
    script::AnswerFile(WriteParameterSet(w, c));
    if (c.background) script::Click("cmdOk283");  // the background terms as loaded
    script::Click("cmdOk121");                    // the limits as loaded
    script::Click(c.doublet ? "cmdOk151" : "cmdOk141");  // the start values as loaded
    script::SetText("ed161", -1, "200");
    script::SetText("ed162", -1, "2");
    script::Click("cmdOk161");
    for (int press = 0; press <= presses; ++press) {
      script::Run([w, press, &seen] { seen(w, press); });
      if (press == presses) {
        script::Click("cmdCancel242");
      } else {
        script::Click("cmdOk241");  // Fit again, with the iterations as set
        script::Click("cmdOk161");
      }
    }
    plat::driver::ChooseMenu(CmdFitFromParameterFile);
    ASSERT_EQ(Win[w].HasFit, 1) << "case " << c.number;
    plat::driver::ChooseMenu(CmdCloseAllWindows);
  }

  // Binding energy of channel 1 and the step of the window fitted.
  double firstBinding_ = kFirstBinding;
  double step_ = 0.1;
};

}  // namespace menufit
}  // namespace sorvan
