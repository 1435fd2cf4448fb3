// A window reopened from a project shows what it showed when it was saved,
// all through the menus: File > Save project as, Windows > Close all,
// File > Open project. A view takes the caption of the source copy read
// before it; a calibration of all windows survives a Revert after the
// reopening; a fitted transmission function comes back as that fit, not as a
// peak fit. Projects written before these were kept still open as they did.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/store.h"
#include "display/redraw.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/forms.h"
#include "platform/qt_internal.h"
#include "platform/text.h"
#include "project_fixture.h"
#include "support/test_support.h"
#include "tests/import/vamas_fixture.h"
#include "three_singlets_pages.h"

namespace projecttest {
namespace {

class ProjectReopen : public ProjectSampleTest {
 protected:
  static void CloseAll() {
    driver::ChooseMenu(CmdCloseAllWindows);
    ASSERT_EQ(OpenWindowCount(), 0);
  }

  // Window w's picture as the screen shows it, drawn afresh.
  static QImage Picture(int w) {
    RedrawWindow(w);
    return plat::detail::BackingImage(w)->copy();
  }

  // File > Open project of a project whose `lines` have line `line` replaced
  // by `text`, which the open refuses as damaged (message 3).
  void OpenDamaged(const std::vector<std::string>& lines, std::size_t line, const char* text) {
    std::vector<std::string> damaged = lines;
    damaged[line] = text;
    WriteLines("projects/damaged.svr", damaged, damaged.size());
    script::AnswerFile(Program("projects/damaged.svr"));
    script::AnswerMessage(1, "Unexpected data format");
    driver::ChooseMenu(CmdOpenProject);
  }
};

// ---- The caption of a view ----

TEST_F(ProjectReopen, AViewTakesTheCaptionOfTheCopyReadBeforeIt) {
  // Region 2 twice, in windows 1 and 2, their stacked view in window 3; a
  // second project whose view lies in window 1, before its members.
  ASSERT_EQ(ImportRegion(1), 1);
  ASSERT_EQ(ImportRegion(1), 2);
  ASSERT_EQ(OpenView(CmdStackedView, {1, 2}), 3);
  const std::string builtCaption = plat::Caption(3);
  EXPECT_EQ(builtCaption, plat::ShownPath(plat::ProgramPath(sample_)));
  Save("projects/after.svr");
  const std::string copy = plat::ShownPath(Program("projects/after/five-regions.vms"));
  CloseAll();
  for (int w = 1; w <= 3; ++w) ASSERT_EQ(ImportRegion(1), w);
  ASSERT_TRUE(driver::CloseWindow(1));
  ASSERT_EQ(OpenView(CmdStackedView, {1, 2}), 1);  // the page lists windows 2 and 3
  Save("projects/before.svr");
  CloseAll();

  WriteSpectrumFile("elsewhere/unrelated.vms");
  struct Case {
    const char* what;
    bool fresh;          // nothing picked since the program started
    bool otherOpen;      // the unrelated file's window stays open
    const char* project;
    int view;            // the view's window after the open
    std::string caption;
  };
  const Case cases[] = {
      {"a fresh program", true, false, "projects/after.svr", 3, copy},
      {"an unrelated file imported and closed before", false, false, "projects/after.svr", 3, copy},
      {"an unrelated file still open", false, true, "projects/after.svr", 4, copy},
      // No copy is read before it: the view names the file its members
      // were read from, as when it was built.
      {"the view before its members", false, false, "projects/before.svr", 1,
       plat::ShownPath(plat::ProgramPath(sample_))},
      {"the view before its members, an unrelated file open", false, true, "projects/before.svr", 2,
       plat::ShownPath(plat::ProgramPath(sample_))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (OpenWindowCount() > 0) CloseAll();
    G.FileDialogResult.clear();
    if (!c.fresh) {
      ASSERT_EQ(Import("elsewhere/unrelated.vms"), 1);
      ASSERT_EQ(G.FileDialogResult, Program("elsewhere/unrelated.vms"));
      if (!c.otherOpen) CloseAll();
    }
    const std::string otherCaption = plat::Caption(1);
    Open(c.project);
    ASSERT_EQ(OpenWindowCount(), c.otherOpen ? 4 : 3);
    ASSERT_EQ(Win[c.view].WindowKind, StackedCurves);
    EXPECT_EQ(plat::Caption(c.view), c.caption);
    if (c.otherOpen) {
      EXPECT_EQ(plat::Caption(1), otherCaption);
    }
  }
  // A received project whose view names its file with control bytes: the
  // caption shows it without them.
  CloseAll();
  std::vector<std::string> lines = Lines("projects/before.svr");
  ASSERT_EQ(lines[1], " 3 2006");
  lines[2] = "C:\\data\x1B[2J\x07" "five-regions.vms";
  WriteLines("projects/before.svr", lines, lines.size());
  Open("projects/before.svr");
  ASSERT_EQ(Win[1].WindowKind, StackedCurves);
  EXPECT_EQ(Win[1].SourcePath, lines[2]);
  EXPECT_EQ(plat::Caption(1), plat::ShownPath("C:\\data[2Jfive-regions.vms"));
}

// ---- A calibration of all windows ----

// The energy page of Series > Correct energy of all windows or Processing >
// Correct energy (of the current window) answered with `typed` eV.
void Calibrate(int command, const char* typed) {
  script::SetText("ed131", -1, typed);
  script::Click("cmdOK131");
  driver::ChooseMenu(command);
}

// File > Revert of window w, and its picture afterwards.
QImage Reverted(int w) {
  driver::FocusWindow(w);
  driver::ChooseMenu(CmdRevertSpectrum);
  EXPECT_EQ(Win[w].EnergyShift, 0);
  return plat::detail::BackingImage(w)->copy();
}

// Region 5 twice and their stacked view, all windows corrected by 0.2 eV,
// the second spectrum by 0.3 eV more of its own. The project saved; what
// each window shows and what a Revert makes of it is kept; after the open
// each window shows the same, and a Revert gives the same again.
TEST_F(ProjectReopen, ACalibrationOfAllWindowsOutlastsARevertAfterTheOpen) {
  ASSERT_EQ(ImportRegion(4), 1);
  ASSERT_EQ(ImportRegion(4), 2);
  Calibrate(CmdCorrectEnergyAll, "0.2");
  ASSERT_EQ(OpenView(CmdStackedView, {1, 2}), 3);
  driver::FocusWindow(2);
  Calibrate(CmdCorrectEnergy, "0.5");
  ASSERT_DOUBLE_EQ(Win[2].EnergyShift, 0.3);
  Save("projects/calibrated.svr");
  std::vector<QImage> saved(4);
  for (int w = 1; w <= 3; ++w) saved[w] = Picture(w);
  const double first = Win[1].FirstEnergy;
  std::vector<QImage> reverted(3);
  for (int w = 1; w <= 2; ++w) reverted[w] = Reverted(w);
  // The revert kept the offset of all windows: the second spectrum is the
  // first again.
  EXPECT_EQ(Win[2].FirstEnergy, first);
  EXPECT_TRUE(reverted[2] == reverted[1]);

  struct Case {
    const char* what;
    void (*close)();
  };
  const Case cases[] = {
      // Close all sets the offset of all windows to 0.
      {"after Close all", [] { CloseAll(); }},
      // Closing them one by one leaves it.
      {"after closing each window", [] { CloseAllWindows(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (OpenWindowCount() > 0) CloseAll();
    for (int w = 1; w <= 3; ++w) ASSERT_EQ(ImportRegion(4), w);
    Calibrate(CmdCorrectEnergyAll, "0.2");
    c.close();
    Open("projects/calibrated.svr");
    ASSERT_EQ(OpenWindowCount(), 3);
    EXPECT_DOUBLE_EQ(G.GlobalEnergyOffset, 0.2);
    EXPECT_DOUBLE_EQ(Win[2].EnergyShift, 0.3);
    for (int w = 1; w <= 3; ++w) EXPECT_TRUE(Picture(w) == saved[w]) << "window " << w;
    for (int w = 1; w <= 2; ++w) EXPECT_TRUE(Reverted(w) == reverted[w]) << "window " << w;
    EXPECT_EQ(Win[2].FirstEnergy, first);
    // The view's picture did not move with the reverts.
    EXPECT_TRUE(Picture(3) == saved[3]);
  }
}

// Opened beside a window of another calibration, the project's window shows
// its energies as saved and the open window does not move: the offset of
// all windows stays that of the windows open, so the project's window holds
// all of its correction as its own shift, which a Revert takes back.
TEST_F(ProjectReopen, OpenedBesideOtherWindowsTheirOffsetStays) {
  ASSERT_EQ(ImportRegion(4), 1);
  Calibrate(CmdCorrectEnergyAll, "0.2");
  Save("projects/calibrated.svr");
  const QImage saved = Picture(1);
  const double first = Win[1].FirstEnergy;
  CloseAll();
  ASSERT_EQ(ImportRegion(4), 1);
  const QImage open = Picture(1);
  const double openFirst = Win[1].FirstEnergy;
  ASSERT_NE(openFirst, first);
  Open("projects/calibrated.svr");
  ASSERT_EQ(OpenWindowCount(), 2);
  EXPECT_EQ(G.GlobalEnergyOffset, 0);
  EXPECT_DOUBLE_EQ(Win[2].EnergyShift, 0.2);
  EXPECT_EQ(Win[2].FirstEnergy, first);
  EXPECT_TRUE(Picture(2) == saved);
  EXPECT_EQ(Win[1].FirstEnergy, openFirst);
  EXPECT_TRUE(Picture(1) == open);
  EXPECT_TRUE(Reverted(2) == open);
}

// ---- A fitted transmission function ----

constexpr int kGridPoints = 1361;

// A smooth reference spectrum on the transmission grid, and the function the
// measured spectrum of the sample was made with.
double ReferenceAt(int i) {
  const double e = 199.0 + i;
  return 5000.0 * std::exp(-(e - 600) * (e - 600) / 2e5) + 1000.0;
}
double TruthAt(int i) {
  const double e = 199.0 + i;
  return 0.8 + 0.3 * (e - 1000) / 1000 + 2.0 * std::pow(e, -0.5);
}

class TransmissionReopen : public ProjectReopen {
 protected:
  // The function's coefficient page: b2 started at -0.6, the fit with its
  // iteration page, then Cancel.
  static void FitOnThePage() {
    script::SetText("ed351", 7, "-0.6");
    script::Click("cmdOk353");
    script::SetText("ed161", -1, "100");
    script::SetText("ed162", -1, "3");
    script::Click("cmdOk161");
    script::Click("cmdCancel354");
  }

  // Transmission > Import transmission function of a parameter file, then
  // Edit transmission function: fitted over a reference of ones.
  int FitParameterFile() {
    folder_->Write("data/fat.trm", folder_->Read("XPS-transfct/FAT E-0.5.trm"));
    script::AnswerFile(Program("data/fat.trm"));
    script::Click("cmd23");
    driver::ChooseMenu(CmdImportTransmissionFunction);
    const int w = G.CurrentWindow;
    FitOnThePage();
    driver::ChooseMenu(CmdEditTransmission);
    return w;
  }

  // A measured spectrum of gold on the grid (File > Import > VAMAS), then
  // Transmission > Gold with the reference the program folder holds.
  int FitGoldReference() {
    std::string reference = "VAMAS reference of gold\r\n";
    for (int j = 2; j <= 66; ++j) reference += "header line " + std::to_string(j) + "\r\n";
    for (int i = 1; i <= kGridPoints; ++i) reference += importtest::Num(ReferenceAt(i)) + "\r\n";
    folder_->Write("XPS-transfct/AU.VMS", reference);
    importtest::FileSpec file;
    importtest::BlockSpec& block = file.blocks[0];
    block.species = "Au";
    block.start = 200;
    block.increment = 1;
    block.values.clear();
    for (int i = 1; i <= kGridPoints; ++i) block.values.push_back(std::round(ReferenceAt(i) * TruthAt(i)));
    folder_->Write("data/gold.vms", importtest::MakeVamas(file));
    const int w = Import("data/gold.vms");
    FitOnThePage();
    driver::ChooseMenu(CmdTransmissionGold);
    return w;
  }

  struct Shown {
    std::string caption;
    QImage picture;
    std::vector<double> coefficients, marks, reference;
    double chi2 = 0;
  };
  static Shown ShownBy(int w) {
    Shown s;
    s.caption = plat::Caption(w);
    s.picture = Picture(w);
    for (int c = 1; c <= 10; ++c) {
      s.coefficients.push_back(Win[w].TransmissionCoef[c]);
      s.marks.push_back(Win[w].TransmissionCoefFixed[c]);
    }
    for (int i = 1; i <= TransmissionReference[w].Upper(); ++i) s.reference.push_back(TransmissionReference[w][i]);
    s.chi2 = Win[w].FitChi2;
    return s;
  }
  // A project of one single spectrum written as the former version wrote it:
  // its kind line names `version` and the rows this version added at the end
  // of the record (`addedRows` of them, the last) are left out.
  void WriteFormerVersion(const std::string& relative, const char* version, std::size_t addedRows) {
    std::vector<std::string> lines = Lines(relative);
    ASSERT_EQ(lines[0], " 1");
    ASSERT_EQ(lines[1], " 0 2009");
    ASSERT_GT(lines.size(), addedRows);
    lines[1] = version;
    WriteLines(relative, lines, lines.size() - addedRows);
  }

  static void ExpectShownAsBefore(int w, const Shown& before) {
    const WindowRecord& win = Win[w];
    EXPECT_EQ(win.TransmissionActive, 1);
    EXPECT_EQ(win.HasFit, 1);
    EXPECT_EQ(win.PeakCount, 1);
    const Shown now = ShownBy(w);
    EXPECT_EQ(now.caption, before.caption);
    EXPECT_TRUE(now.picture == before.picture) << "window " << w;
    EXPECT_EQ(now.coefficients, before.coefficients);
    EXPECT_EQ(now.marks, before.marks);
    EXPECT_EQ(now.reference, before.reference);
    EXPECT_NEAR(now.chi2, before.chi2, 1e-9 * before.chi2);
  }
};

// The window shows the function's curve, sum and residuals and the caption
// of its fit again, not the stored peak table evaluated as a peak fit; the
// editor takes it up where it was; saved again, the file keeps its bytes.
TEST_F(TransmissionReopen, AFittedFunctionReopensAsItWasShown) {
  struct Case {
    const char* what;
    std::function<int()> fit;
  };
  const Case cases[] = {
      {"parameter file over a reference of ones", [this] { return FitParameterFile(); }},
      {"measured gold over its reference", [this] { return FitGoldReference(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (OpenWindowCount() > 0) CloseAll();
    const int w = c.fit();
    ASSERT_EQ(w, 1);
    ASSERT_EQ(Win[w].TransmissionActive, 1);
    ASSERT_EQ(Win[w].HasFit, 1);
    ASSERT_GT(Win[w].FitChi2, 0);
    // The fit moved b2 from where it started.
    ASSERT_NE(Win[w].TransmissionCoef[7], -0.6);
    Save("projects/transmission.svr");
    const Shown before = ShownBy(w);
    const std::string bytes = folder_->Read("projects/transmission.svr");
    CloseAll();
    Open("projects/transmission.svr");
    ASSERT_EQ(OpenWindowCount(), 1);
    EXPECT_TRUE(plat::MessagesShown().empty());
    ExpectShownAsBefore(1, before);
    // Opened a second time beside it: each window keeps its own function.
    Open("projects/transmission.svr");
    ASSERT_EQ(OpenWindowCount(), 2);
    ExpectShownAsBefore(2, before);
    ExpectShownAsBefore(1, before);
    ASSERT_TRUE(driver::CloseWindow(2));
    // Saved again: the same file.
    driver::FocusWindow(1);
    driver::ChooseMenu(CmdSaveProject);
    EXPECT_TRUE(folder_->Read("projects/transmission.svr") == bytes);
    // Edit transmission function starts from the kept function and
    // reference: the page shows b2, the curve is the one drawn; Cancel
    // leaves the window as it was.
    script::Run([&before] {
      EXPECT_EQ(plat::TextToNumber(plat::Text(28, "ed351", 7)),
                std::floor(before.coefficients[6] * 10000 + 0.5) / 10000);
    }, "the kept coefficients");
    script::Click("cmdCancel354");
    driver::ChooseMenu(CmdEditTransmission);
    ExpectShownAsBefore(1, before);
  }
}

// What the file keeps of a transmission window and of the offset is
// checked as the rest of a project: a damaged row is message 3, and nothing
// is made; the window open beside it stays as it was.
TEST_F(TransmissionReopen, DamagedRowsOfTheKeptStateAreRefused) {
  ASSERT_EQ(FitParameterFile(), 1);
  Save("projects/transmission.svr");
  const std::vector<std::string> lines = Lines("projects/transmission.svr");
  // From the end: the reference, the coefficients with their marks, the
  // transmission mark, the offset.
  const std::size_t reference = lines.size() - kGridPoints;
  const std::size_t coefficients = reference - 20;
  const std::size_t mark = coefficients - 1;
  const std::size_t offset = mark - 1;
  ASSERT_EQ(lines[mark], " 1");
  ASSERT_EQ(lines[offset], " 0");
  struct Case {
    const char* what;
    std::size_t line;
    const char* text;
  };
  const Case cases[] = {
      {"an offset that is no number", offset, "NaN"},
      {"an offset beyond what a spectrum holds", offset, " 1E+200"},
      {"a mark that is neither 0 nor 1", mark, " 2"},
      {"a mark without the function that follows", mark, " 0"},
      {"a coefficient that is no number", coefficients + 2, "inf"},
      {"an exponent whose function is not finite", coefficients + 12, " 1E+300"},
      {"a reference value that is no number", reference + 700, "NaN"},
      {"a reference value beyond what a spectrum holds", lines.size() - 1, "-1E+200"},
  };
  const SpectrumHeaderRecord header = Win[1].SpectrumHeader;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenDamaged(lines, c.line, c.text);
    EXPECT_EQ(OpenWindowCount(), 1);
    EXPECT_EQ(Win[1].SpectrumHeader, header);
    EXPECT_EQ(Win[1].TransmissionActive, 1);
  }
  // A view holds no state of a single spectrum.
  ASSERT_TRUE(driver::CloseWindow(1));
  ASSERT_EQ(ImportRegion(1), 1);
  ASSERT_EQ(ImportRegion(1), 2);
  ASSERT_EQ(OpenView(CmdStackedView, {1, 2}), 3);
  Save("projects/view.svr");
  std::vector<std::string> view = Lines("projects/view.svr");
  const auto line = std::find(view.begin(), view.end(), " 3 2006");
  ASSERT_NE(line, view.end());
  *line = " 3 2009";
  WriteLines("projects/view.svr", view, view.size());
  script::AnswerFile(Program("projects/view.svr"));
  script::AnswerMessage(1, "Unexpected data format");
  driver::ChooseMenu(CmdOpenProject);
  EXPECT_EQ(OpenWindowCount(), 3);
}

// The source copy changed meanwhile into a file that no longer reads: the
// open says so, naming it (message 3), and the window shows
// its function's curve over its spectrum, without statistics it cannot
// compute; the spectrum read before the open is not taken for the copy's.
TEST_F(TransmissionReopen, ASourceCopyThatNoLongerReads) {
  ASSERT_EQ(FitParameterFile(), 1);
  Save("projects/transmission.svr");
  const std::vector<double> curve = [] {
    std::vector<double> v;
    for (int i = 1; i <= kGridPoints; ++i) v.push_back(SlotComponents[1](i, 1));
    return v;
  }();
  CloseAll();
  // Another parameter file in the store, of the same points.
  folder_->Write("data/unity.trm", folder_->Read("XPS-transfct/Unity.trm"));
  script::AnswerFile(Program("data/unity.trm"));
  script::Click("cmd23");
  driver::ChooseMenu(CmdImportTransmissionFunction);
  ASSERT_TRUE(driver::CloseWindow(1));
  folder_->Write("projects/transmission/fat.trm", "no longer a parameter file");
  script::AnswerFile(Program("projects/transmission.svr"));
  // Each reading of the copy (the fit's evaluation, the store's) says that
  // it does not read, naming it.
  for (int k = 0; k < 2; ++k)
    script::AnswerMessage(1, G.CaptionTexts[12] + "\r" + G.CaptionTexts[13] + "\r" +
                                 plat::ShownPath(Program("projects/transmission/fat.trm")));
  driver::ChooseMenu(CmdOpenProject);
  driver::Finish();
  ASSERT_EQ(OpenWindowCount(), 1);
  const WindowRecord& win = Win[1];
  EXPECT_EQ(win.TransmissionActive, 1);
  EXPECT_EQ(win.HasFit, 1);
  EXPECT_EQ(plat::Caption(1), win.SpectrumHeader.Name);
  for (int i = 1; i <= kGridPoints; ++i) {
    ASSERT_EQ(SlotComponents[1](i, 1), curve[static_cast<std::size_t>(i - 1)]) << i;
    ASSERT_EQ(SlotComponents[1](i, 2), curve[static_cast<std::size_t>(i - 1)]) << i;
    ASSERT_EQ(SlotComponents[1](i, 3), 0) << i;
  }
}

// ---- Projects of the former versions ----

// A project written before the global offset and the transmission function
// were kept opens as it did, and saved again it is the same file: the
// window holds all of its correction as its own shift (a Revert after the
// open takes it back), and a fitted transmission function is read as the
// peak table it was written as.
TEST_F(TransmissionReopen, AProjectOfTheFormerVersionOpensAsBefore) {
  {
    SCOPED_TRACE("calibrated spectrum");
    ASSERT_EQ(ImportRegion(4), 1);
    Calibrate(CmdCorrectEnergyAll, "0.2");
    Calibrate(CmdCorrectEnergy, "0.5");
    Save("projects/former.svr");
    const QImage saved = Picture(1);
    const double first = Win[1].FirstEnergy;
    // The recipe's six rows, the trial count, the offset and the mark.
    WriteFormerVersion("projects/former.svr", " 0 2006", 9);
    const std::string former = folder_->Read("projects/former.svr");
    CloseAll();
    Open("projects/former.svr");
    ASSERT_EQ(OpenWindowCount(), 1);
    EXPECT_EQ(G.GlobalEnergyOffset, 0);
    EXPECT_DOUBLE_EQ(Win[1].EnergyShift, 0.5);
    EXPECT_EQ(Win[1].FirstEnergy, first);
    EXPECT_TRUE(Picture(1) == saved);
    driver::ChooseMenu(CmdSaveProject);
    EXPECT_TRUE(folder_->Read("projects/former.svr") == former);
    Reverted(1);
    EXPECT_NEAR(Win[1].FirstEnergy, first + 0.5, 1e-9);
  }
  {
    SCOPED_TRACE("fitted transmission function");
    CloseAll();
    ASSERT_EQ(FitParameterFile(), 1);
    Save("projects/former.svr");
    // The offset, the mark, ten coefficients with their marks, the
    // reference; the trial count stays.
    WriteFormerVersion("projects/former.svr", " 0 2008", 2 + 20 + kGridPoints);
    const std::string former = folder_->Read("projects/former.svr");
    CloseAll();
    Open("projects/former.svr");
    ASSERT_EQ(OpenWindowCount(), 1);
    EXPECT_TRUE(plat::MessagesShown().empty());
    EXPECT_EQ(Win[1].TransmissionActive, 0);
    EXPECT_EQ(Win[1].HasFit, 1);
    driver::ChooseMenu(CmdSaveProject);
    EXPECT_TRUE(folder_->Read("projects/former.svr") == former);
  }
}

// ---- A fit and the background built on it ----

class FitStateReopen : public ProjectReopen {
 protected:
  // The rows of the fit set-up the subtracted background keeps: line shape,
  // peak mode, peak count and type, three peaks of ten entries of four
  // rows, six terms with their marks.
  static constexpr std::ptrdiff_t kSetupRows = 4 + 3 * 10 * 4 + 12;
  // Two C 1s windows of the sample; the first, the template, fitted with
  // three singlets and no background, then Processing > Fit background
  // computed on those peaks and subtracted, without a fit after it; or,
  // `alongside`, that background kept and fitted with the peaks first, then
  // subtracted on its page.
  void FitAndSubtractTheFittedBackground(bool alongside = false) {
    ASSERT_EQ(ImportRegion(3), 1);
    ASSERT_EQ(ImportRegion(3), 2);
    driver::FocusWindow(1);
    shelltest::EnterThreeSingletsOnTheFitPages("4", false);
    shelltest::IterationPageAndDone();
    driver::ChooseMenu(CmdNewFitSinglets);
    ASSERT_EQ(Win[1].HasFit, 1);
    ASSERT_EQ(Win[1].BackgroundState, BackgroundNone);
    if (alongside) {
      script::Click("cmdOk283");
      driver::ChooseMenu(CmdEditFitBackground);
      ASSERT_EQ(Win[1].BackgroundState, BackgroundFitted);
      shelltest::IterationPageAndDone();
      driver::ChooseMenu(CmdRunFit);
      script::Click("cmd281");
    } else {
      script::Click("cmd282");
      script::Click("cmd281");
    }
    driver::ChooseMenu(CmdEditFitBackground);
    ASSERT_EQ(Win[1].BackgroundState, BackgroundSubtracted);
    ASSERT_EQ(Win[1].FitBackgroundState, alongside ? BackgroundFitted : BackgroundNone);
    ASSERT_EQ(Win[1].BackgroundRecipe.Kind, alongside ? BackgroundKindFitted : BackgroundKindFittedOnPeaksAlone);
  }

  // A series from window 1 over window 2, from the menu.
  static void SeriesOverWindow2() {
    driver::FocusWindow(1);
    script::Click("chk201", 1);
    script::Click("cmdOk201");
    script::AnswerMessage(1);
    script::AnswerMessage(1);
    driver::ChooseMenu(CmdProcessSeries);
  }

  // What a window shows and keeps of its fit.
  struct Fitted {
    std::string caption;
    QImage picture;
    int backgroundState = 0, hasFit = 0;
    double chi2 = 0, reduced = 0, serial = 0;
    std::vector<double> areas, curves;
  };
  static Fitted FittedOf(int w) {
    const WindowRecord& win = Win[w];
    Fitted f;
    f.caption = plat::Caption(w);
    f.picture = Picture(w);
    f.backgroundState = win.BackgroundState;
    f.hasFit = win.HasFit;
    f.chi2 = win.FitChi2;
    f.reduced = win.FitReducedChi2;
    f.serial = win.FitSerialCorrelation;
    for (int p = 1; p <= win.PeakCount; ++p) f.areas.push_back(win.PeakArea[p]);
    // The peaks, their sum and the residuals as drawn, and the spectrum and
    // its background.
    for (int c = 1; c <= win.PeakCount + 2; ++c)
      for (int i = win.RegionStart; i <= win.RegionEnd; ++i) f.curves.push_back(SlotComponents[w](i, c));
    for (int c = 1; c <= 2; ++c)
      for (int i = 1; i <= win.SpectrumHeader.PointCount; ++i) f.curves.push_back(SlotData[w](i, c));
    return f;
  }
  static void ExpectAlike(const Fitted& now, const Fitted& before, bool samePicture) {
    EXPECT_EQ(now.caption, before.caption);
    if (samePicture) EXPECT_TRUE(now.picture == before.picture);
    EXPECT_EQ(now.backgroundState, before.backgroundState);
    EXPECT_EQ(now.hasFit, before.hasFit);
    EXPECT_NEAR(now.chi2, before.chi2, 1e-9 * before.chi2);
    EXPECT_NEAR(now.reduced, before.reduced, 1e-9 * before.reduced);
    EXPECT_NEAR(now.serial, before.serial, 1e-9);
    ASSERT_EQ(now.areas.size(), before.areas.size());
    for (std::size_t p = 0; p < now.areas.size(); ++p)
      EXPECT_NEAR(now.areas[p], before.areas[p], 1e-6 * std::fabs(before.areas[p])) << "peak " << p + 1;
    ASSERT_EQ(now.curves.size(), before.curves.size());
    double largest = 0, apart = 0;
    for (std::size_t i = 0; i < now.curves.size(); ++i) {
      largest = std::max(largest, std::fabs(before.curves[i]));
      apart = std::max(apart, std::fabs(now.curves[i] - before.curves[i]));
    }
    EXPECT_LE(apart, 1e-9 * largest) << "the curves differ by up to " << apart;
  }
};

// The template reopens as it was saved between its fitted background's
// subtraction and its next fit: the caption and chi-square of its fit, its
// curves and picture, not its peaks evaluated on the subtracted spectrum; a
// series from it ends its target as the series from the template before the
// save did (the peaks fitted, the background built on them subtracted, no
// fit after it). Saved again, the project keeps its bytes.
TEST_F(FitStateReopen, ATemplateReopensBetweenItsSubtractionAndItsNextFit) {
  for (const bool alongside : {false, true}) {
    SCOPED_TRACE(alongside ? "peaks fitted with the background alongside" : "peaks fitted alone");
    if (OpenWindowCount() > 0) CloseAll();
    FitAndSubtractTheFittedBackground(alongside);
    if (HasFatalFailure()) return;
    const Fitted saved = FittedOf(1);
    Save("projects/template.svr");
    const std::string bytes = folder_->Read("projects/template.svr");
    SeriesOverWindow2();
    const Fitted series = FittedOf(2);
    ASSERT_EQ(series.backgroundState, BackgroundSubtracted);

    CloseAll();
    const std::size_t shown = plat::MessagesShown().size();
    Open("projects/template.svr");
    ASSERT_EQ(OpenWindowCount(), 2);
    EXPECT_EQ(plat::MessagesShown().size(), shown);
    {
      SCOPED_TRACE("the reopened template");
      ExpectAlike(FittedOf(1), saved, true);
    }
    driver::FocusWindow(1);
    driver::ChooseMenu(CmdSaveProject);
    EXPECT_TRUE(folder_->Read("projects/template.svr") == bytes);
    SeriesOverWindow2();
    {
      SCOPED_TRACE("the series from the reopened template");
      ExpectAlike(FittedOf(2), series, false);
    }
  }
}

// What the file keeps of the fit's state is checked as the rest of a
// project: a damaged row is message 3 and nothing is made; the windows open
// beside it stay as they were.
TEST_F(FitStateReopen, DamagedRowsOfTheFitStateAreRefused) {
  FitAndSubtractTheFittedBackground();
  if (HasFatalFailure()) return;
  Save("projects/template.svr");
  const std::vector<std::string> lines = Lines("projects/template.svr");
  const auto kind = std::find(lines.begin(), lines.end(), " 0 2011");
  ASSERT_NE(kind, lines.end());
  // Window 1's record ends before window 2's kind line, with the fit's
  // state and the six terms with their marks, then the kept set-up (four
  // rows, three peaks of ten entries of four rows, six terms with marks).
  const std::size_t end = static_cast<std::size_t>(std::find(kind + 1, lines.end(), " 0 2006") - lines.begin());
  ASSERT_LT(end, lines.size());
  const std::size_t state = end - 13 - kSetupRows;
  ASSERT_EQ(lines[state], " 0");
  struct Case {
    const char* what;
    std::size_t line;
    const char* text;
  };
  const Case cases[] = {
      {"a state that is none", state, " 9"},
      {"a state beyond the last", state, " 6"},
      {"a term that is no number", state + 1, "NaN"},
      {"a set-up term that is no number", end - 2, "NaN"},
  };
  const Fitted shown = FittedOf(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenDamaged(lines, c.line, c.text);
    EXPECT_EQ(OpenWindowCount(), 2);
    EXPECT_EQ(plat::Caption(1), shown.caption);
  }
}

// A project written before the fit's state was kept opens as it did (the
// stored peaks evaluated on the window as it stands) and, saved again, is
// the same file.
TEST_F(FitStateReopen, AProjectOfTheFormerVersionOpensAsBefore) {
  FitAndSubtractTheFittedBackground();
  if (HasFatalFailure()) return;
  Save("projects/former.svr");
  std::vector<std::string> lines = Lines("projects/former.svr");
  const auto kind = std::find(lines.begin(), lines.end(), " 0 2011");
  ASSERT_NE(kind, lines.end());
  // Window 1's record ends where window 2's kind line begins: its offset,
  // its mark, its fit's state, the six terms of its fitted background
  // with their marks and the kept set-up are left out.
  const auto next = std::find(kind + 1, lines.end(), " 0 2008");
  const auto second = std::find(kind + 1, lines.end(), " 0 2006");
  const auto end = std::min(next, second);
  ASSERT_NE(end, lines.end());
  *kind = " 0 2008";
  lines.erase(end - 15 - kSetupRows, end);
  WriteLines("projects/former.svr", lines, lines.size());
  const std::string former = folder_->Read("projects/former.svr");
  CloseAll();
  Open("projects/former.svr");
  ASSERT_EQ(OpenWindowCount(), 2);
  EXPECT_TRUE(plat::MessagesShown().empty());
  EXPECT_EQ(Win[1].BackgroundState, BackgroundSubtracted);
  EXPECT_EQ(Win[1].FitBackgroundState, BackgroundSubtracted);
  driver::FocusWindow(1);
  driver::ChooseMenu(CmdSaveProject);
  EXPECT_TRUE(folder_->Read("projects/former.svr") == former);
}

}  // namespace
}  // namespace projecttest
