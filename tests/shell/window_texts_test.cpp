// The window texts page from the Labels menu: annotation and title labels
// placed by a click, the energy and intensity axes, and the member labels of
// the views of several spectra.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/model.h"
#include "../display/display_fixture.h"
#include "core/store.h"
#include "dialogs/window_texts_page.h"
#include "display/frame.h"
#include "display/multi_windows.h"
#include "display/ranges.h"
#include "display/redraw.h"
#include "display/windows.h"
#include "pagekit/page.h"
#include "platform/controls.h"
#include "platform/driver.h"
#include "platform/forms.h"
#include "platform/labels.h"
#include "platform/mouse.h"
#include "platform/text.h"
#include "core/menu_commands.h"
#include "shell/menu_state.h"
#include "shell/toolbar.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using namespace sorvan;
namespace script = plat::script;

// The dialog id of the window texts page, which the page queries pass to DialogCaption, Text,
// Value and ControlExists.
constexpr int kPage = 22;
constexpr int kPoints = 41;
// Point 1 sits at binding energy 1486.6 - 1186.6 = 300 eV, and each later point is 1 eV lower.
constexpr double kStart = 1486.6 - 300;  // kinetic energy of point 1

// Fills window w with a 41-point spectrum, 1 eV apart, and draws it.
void MakeSpectrum(int w, double scale = 1) {
  std::vector<double> values;
  // The counts rise by 10 per point: 110 at point 1 and 510 at point 41, times `scale`.
  for (int i = 1; i <= kPoints; ++i) values.push_back(scale * (100 + 10 * i));
  displaytest::PlaceSpectrum(w, values, kStart, 1);
  Win[w].WindowOpen = false;
  Win[w].SpectrumHeader.Name = "C 1s";
  // The short name differs for each window: C1s1, C1s2, and so on.
  Win[w].SpectrumHeader.ShortName = "C1s" + std::to_string(w);
  OpenSpectrumWindow(w, "C 1s");
  RedrawWindow(w);
}

// Window 1 holds a spectrum and is current before each test. Page steps are queued with script
// calls, and then the menu command that opens the page is chosen.
class WindowTexts : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    G.EnergyAxisMode = 0;
    MakeSpectrum(1);
    Current(1);
  }
  // This makes w the current window and updates the menus, so the next page opens on w.
  static void Current(int w) {
    G.CurrentWindow = static_cast<Byte>(w);
    UpdateMenuState(w);
  }
  // Gives window w the annotation labels `texts` at distinct positions.
  static void GiveLabels(int w, const std::vector<std::string>& texts) {
    Win[w].AnnotationCount = static_cast<Int16>(texts.size());
    // Labels are numbered from 1. Label k goes to x = 280 + k and y = 200 + 10k, so each label's
    // position can be followed after a deletion moves the labels.
    for (size_t k = 1; k <= texts.size(); ++k) {
      LabelRecord& label = Labels[LabelIndex(w, static_cast<int>(k))];
      label.AnnotationText = texts[k - 1];
      label.AnnotationX = 280 + k;
      label.AnnotationY = 200 + 10.0 * k;
    }
  }
  static std::string Annotation(int w, int k) { return Labels[LabelIndex(w, k)].AnnotationText; }
};

TEST_F(WindowTexts, ANewAnnotationWaitsForTheClickThatPlacesIt) {
  GiveLabels(1, {"Cu", "O"});
  // The checks inside script::Run are made while the page is open, in step with the other queued
  // steps.
  script::Run([] {
    EXPECT_EQ(plat::DialogCaption(kPage), "Annotations");
    EXPECT_EQ(plat::Text(kPage, "ed221", 1), "Cu");
    // With two labels, the page offers field 3, empty, for a new label, and it counts that label
    // already: the count is 3 and index 3 is pending.
    EXPECT_EQ(plat::Text(kPage, "ed221", 3), "");
    EXPECT_EQ(G.PendingLabelIndex, 3);
    EXPECT_EQ(Win[1].AnnotationCount, 3);
  });
  script::SetText("ed221", 3, "C 1s satellite");
  script::Click("cmdOk221");
  plat::driver::ChooseMenu(CmdEditAnnotations);
  EXPECT_EQ(Win[1].AnnotationCount, 3);
  EXPECT_EQ(G.PendingLabelWindow, 1);
  EXPECT_EQ(G.PendingTitleWindow, 255);
  EXPECT_EQ(G.PendingLabelIndex, 3);
  const int L = LabelIndex(1, 3);
  // Label 3 is stored but is not drawn until the click that places it.
  EXPECT_FALSE(plat::LabelExists(plat::LabelArray::Annotation, L)) << "not shown before its click";
  EXPECT_TRUE(plat::LabelExists(plat::LabelArray::Annotation, LabelIndex(1, 1)));

  // The click places it, where the pointer points, and starts no region pick.
  LayOutSingleSpectrum(1);
  // x is 19.5 energy steps past the first point, between points 20 and 21. y is halfway down to
  // the energy axis.
  const int x = static_cast<int>(std::lround(G.FirstPointX + 19.5 * G.PixelsPerEnergy));
  const int y = G.AxisY / 2;
  plat::driver::MouseDown(1, x, y, plat::kLeftButton);
  // The click goes to the label: the wait is cleared and no region pick begins.
  EXPECT_EQ(G.PendingLabelWindow, 0);
  EXPECT_EQ(G.RegionPickState, 0);
  ASSERT_TRUE(plat::LabelExists(plat::LabelArray::Annotation, L));
  const plat::LabelSpec shown = plat::Label(plat::LabelArray::Annotation, L);
  EXPECT_EQ(shown.text, "C 1s satellite");
  EXPECT_EQ(shown.left, x);
  EXPECT_EQ(shown.top, y);
  // The label's position is stored in data units, the energy and intensity under the pointer, not
  // in pixels.
  EXPECT_DOUBLE_EQ(Labels[L].AnnotationX, G.CursorEnergy);
  EXPECT_DOUBLE_EQ(Labels[L].AnnotationY, G.MouseIntensity);
}

TEST_F(WindowTexts, EmptiedLabelsAreDeletedAndTheLaterOnesMoveDown) {
  struct Case {
    const char* what;
    std::string newText;  // typed into the new label's field
  };
  const Case cases[] = {{"nothing new", ""}, {"a new label as well", "Ni 2p"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GiveLabels(1, {"A", "B", "C", "D"});
    // No label of an earlier case is left waiting.
    G.PendingLabelWindow = 0;
    // The positions of labels 3 and 4 are kept, to check that they move down one place with their
    // texts.
    const double x3 = Labels[LabelIndex(1, 3)].AnnotationX, y4 = Labels[LabelIndex(1, 4)].AnnotationY;
    // Emptying field 2 deletes label B.
    script::SetText("ed221", 2, "");
    // With four labels, field 5 is the field for a new label.
    script::SetText("ed221", 5, c.newText);
    script::Click("cmdOk221");
    plat::driver::ChooseMenu(CmdEditAnnotations);
    const bool added = !c.newText.empty();
    // Four labels, less the one deleted, plus the new one if typed, give 4 or 3.
    ASSERT_EQ(Win[1].AnnotationCount, added ? 4 : 3);
    EXPECT_EQ(Annotation(1, 1), "A");
    EXPECT_EQ(Annotation(1, 2), "C");
    EXPECT_EQ(Annotation(1, 3), "D");
    EXPECT_DOUBLE_EQ(Labels[LabelIndex(1, 2)].AnnotationX, x3);
    EXPECT_DOUBLE_EQ(Labels[LabelIndex(1, 3)].AnnotationY, y4);
    if (added) {
      // The new label still waits for its click, under its new number.
      EXPECT_EQ(Annotation(1, 4), "Ni 2p");
      EXPECT_EQ(G.PendingLabelWindow, 1);
      // The new label was offered in field 5 and becomes index 4 once label 2 is gone.
      EXPECT_EQ(G.PendingLabelIndex, 4);
    } else {
      EXPECT_NE(G.PendingLabelWindow, 1);
    }
    // Label 4 is not drawn in either case: in the first it no longer exists, and in the second it
    // still waits for its click.
    EXPECT_FALSE(plat::LabelExists(plat::LabelArray::Annotation, LabelIndex(1, 4)));
  }
}

TEST_F(WindowTexts, CancelLeavesTheLabelsAsTheyWere) {
  GiveLabels(1, {"A", "B"});
  G.PendingLabelWindow = 1;  // a label of an earlier page still waiting
  script::SetText("ed221", 1, "changed");
  script::SetText("ed221", 3, "new");
  script::Click("cmdCancel222");
  plat::driver::ChooseMenu(CmdEditAnnotations);
  EXPECT_EQ(Win[1].AnnotationCount, 2);
  EXPECT_EQ(Annotation(1, 1), "A");
  // The text typed into field 3 is dropped, so no label 3 is made.
  EXPECT_EQ(Annotation(1, 3), "");
  EXPECT_EQ(G.PendingLabelWindow, 255);
  EXPECT_EQ(G.PendingTitleWindow, 255);
  EXPECT_EQ(G.DialogResult, 0);
}

TEST_F(WindowTexts, TitleLabelsUseTheirOwnSetAndNeverWaitWithAnAnnotation) {
  GiveLabels(1, {"annotation"});
  // An annotation is waiting in window 1 before the title page opens.
  G.PendingLabelWindow = 1;
  script::Run([] { EXPECT_EQ(plat::DialogCaption(kPage), "Title labels"); });
  script::SetText("ed221", 1, "Sample A, 300 K");
  // Enter closes the page as OK does.
  script::Key(script::KeyCode::Enter);
  plat::driver::ChooseMenu(CmdEditTitleLabels);
  // Titles are a set of their own: one title is added and the annotation count stays at 1.
  EXPECT_EQ(Win[1].TitleLabelCount, 1);
  EXPECT_EQ(Win[1].AnnotationCount, 1);
  // A title is kept in the same label slot as annotation 1, but in its own field.
  EXPECT_EQ(Labels[LabelIndex(1, 1)].TitleLabelText, "Sample A, 300 K");
  EXPECT_EQ(G.PendingTitleWindow, 1);
  EXPECT_EQ(G.PendingTitleIndex, 1);
  // Waiting for a title ends the annotation's wait.
  EXPECT_EQ(G.PendingLabelWindow, 255);
  // The click places the title and clears its wait.
  plat::driver::MouseDown(1, 60, 40, plat::kLeftButton);
  EXPECT_EQ(G.PendingTitleWindow, 0);
  EXPECT_TRUE(plat::LabelExists(plat::LabelArray::Title, LabelIndex(1, 1)));
}

TEST_F(WindowTexts, AFullWindowTakesNoFurtherLabel) {
  std::vector<std::string> texts;
  for (int k = 1; k <= 100; ++k) texts.push_back("L" + std::to_string(k));
  // 100 labels fill window 1.
  GiveLabels(1, texts);
  // Window 2's first label is checked afterwards, to show that window 1's labels did not reach
  // into it.
  Labels[LabelIndex(2, 1)].AnnotationText = "window 2";
  script::AnswerMessage(1);  // message 9
  // A full window offers no field 101 for a new label.
  script::Run([] { EXPECT_FALSE(plat::ControlExists(kPage, "ed221", 101)); });
  script::Click("cmdOk221");
  plat::driver::ChooseMenu(CmdEditAnnotations);
  EXPECT_EQ(Win[1].AnnotationCount, 100);
  EXPECT_EQ(Annotation(1, 100), "L100");
  EXPECT_EQ(Labels[LabelIndex(2, 1)].AnnotationText, "window 2");
  EXPECT_NE(G.PendingLabelWindow, 1);
}

TEST_F(WindowTexts, EnergyAxisOnTheBindingScaleSelectsTheNearestPoints) {
  // Binding energies run from 300 (point 1) down to 260 (point 41).
  script::Run([] {
    EXPECT_EQ(plat::DialogCaption(kPage), "Energy axis");
    EXPECT_EQ(plat::Text(kPage, "chk2214"), "Apply to all open windows");
  });
  script::SetText("ed221", 1, "E(bin) / eV");
  // A decimal comma is accepted: "290,4" is read as 290.4.
  script::SetText("ed221", 2, "290,4");
  script::SetText("ed221", 3, "279,6");
  script::SetText("ed221", 4, "0");
  script::Click("cmd224");  // stored, the page stays
  // Apply replaces a tick count of 0 with 1 in the field.
  script::Run([] { EXPECT_EQ(plat::Text(kPage, "ed221", 4), "1"); });
  // For a single spectrum, 250 is kept as 100, as the later check shows.
  script::SetText("ed221", 4, "250");
  script::Click("cmdOk221");
  plat::driver::ChooseMenu(CmdEditEnergyAxis);
  const WindowRecord& win = Win[1];
  EXPECT_EQ(win.RegionStart, 11);  // 300 - 290.4 = 9.6 eV after point 1
  EXPECT_EQ(win.RegionEnd, 21);    // 20.4 eV after point 1
  EXPECT_EQ(win.RegionLength, 11);
  // The nearest points are 290 eV (point 11) and 280 eV (point 21). The axis keeps the typed ends.
  EXPECT_NEAR(win.FirstEnergy, 290, 1e-9);
  EXPECT_NEAR(win.LastEnergy, 280, 1e-9);
  EXPECT_DOUBLE_EQ(win.XAxisLeft, 290.4);
  EXPECT_DOUBLE_EQ(win.XAxisRight, 279.6);
  EXPECT_NEAR(win.XAxisSpan, 10.8, 1e-9);
  EXPECT_EQ(win.XTickCount, 100);
  EXPECT_EQ(win.XRangeFixed, 1);
  EXPECT_EQ(win.XAxisTitle, "E(bin) / eV");
  EXPECT_EQ(G.CursorStart, 11);
  EXPECT_EQ(G.CursorEnd, 21);
  // The work data holds the counts of the region's points only; point 10, just before the region,
  // is left at 0.
  EXPECT_DOUBLE_EQ(WorkData[11], SlotData[1](11, 1));
  EXPECT_EQ(WorkData[10], 0);
}

TEST_F(WindowTexts, EnergyRangesThatGiveNoRegionAreRefused) {
  // Ends typed the other way round are swapped; ends beyond the spectrum
  // are held to it; a range wholly outside, or of no width, is refused.
  script::SetText("ed221", 2, "250");
  script::SetText("ed221", 3, "240");
  script::Click("cmdOk221");
  script::AnswerMessage(1);
  // Equal ends give a range of no width.
  script::SetText("ed221", 2, "280");
  script::SetText("ed221", 3, "280");
  script::Click("cmdOk221");
  script::AnswerMessage(1);
  // An end that is no number is refused with the invalid-input message,
  // not read as 0 (which would move the region to the spectrum's end).
  for (const char* end : {"NaN", "nan", "end", "-"}) {
    script::SetText("ed221", 2, "290");
    script::SetText("ed221", 3, end);
    script::Click("cmdOk221");
    // The refusal must be the message whose text is LabelTexts[94].
    script::AnswerMessage(1, G.LabelTexts[94]);
  }
  // After every refusal the page is still open and nothing has been stored.
  script::Run([] { EXPECT_EQ(Win[1].XRangeFixed, 0) << "nothing stored"; });
  // 400 lies beyond point 1 and is held to point 1. 270 is 30 eV after point 1, which is point 31.
  // The axis still shows 400 to 270.
  script::SetText("ed221", 2, "270");
  script::SetText("ed221", 3, "400");
  script::Click("cmdOk221");
  plat::driver::ChooseMenu(CmdEditEnergyAxis);
  EXPECT_EQ(Win[1].RegionStart, 1);
  EXPECT_EQ(Win[1].RegionEnd, 31);
  EXPECT_DOUBLE_EQ(Win[1].XAxisLeft, 400);
  EXPECT_DOUBLE_EQ(Win[1].XAxisRight, 270);
}

TEST_F(WindowTexts, AllWindowsOfTheSameGridTakeTheEnergyRange) {
  MakeSpectrum(2, 2);
  MakeSpectrum(3);
  // A shift of 0.5 eV moves window 3 off window 1's grid.
  Win[3].SpectrumHeader.StartEnergy += 0.5;  // another grid
  RedrawWindow(3);
  Current(1);
  script::SetText("ed221", 1, "Energy");
  script::SetText("ed221", 2, "295");
  script::SetText("ed221", 3, "285");
  // chk2214 takes the change to every open window. chk2216 turns grid lines on, both in the
  // windows and in the default for new windows, as the checks at the end show.
  script::SetValue("chk2214", -1, 1);
  script::SetValue("chk2216", -1, 1);
  script::Click("cmdOk221");
  plat::driver::ChooseMenu(CmdEditEnergyAxis);
  // 295 eV is 5 eV after point 1, which is point 6. 285 eV is point 16.
  EXPECT_EQ(Win[2].RegionStart, 6);
  EXPECT_EQ(Win[2].RegionEnd, 16);
  EXPECT_EQ(Win[2].XRangeFixed, 1);
  EXPECT_EQ(Win[3].RegionStart, 1) << "another grid keeps its range";
  EXPECT_EQ(Win[3].XRangeFixed, 0);
  // The title and the grid lines reach every window, including window 3 on another grid and window
  // 50. Only the range is held to windows on the same grid.
  for (int v : {2, 3, 50}) {
    EXPECT_EQ(Win[v].XAxisTitle, "Energy") << v;
    EXPECT_EQ(Win[v].XGridLines, 1) << v;
  }
  EXPECT_EQ(G.XGridLinesDefault, 1);
}

TEST_F(WindowTexts, IntensityAxisTakesTitlesRangeAndTicks) {
  MakeSpectrum(2, 2);
  MakeSpectrum(3);
  // A count of 40 points gives window 3 a grid of its own.
  Win[3].SpectrumHeader.PointCount = 40;  // another grid
  Current(1);
  script::Run([] { EXPECT_EQ(plat::Value(kPage, "chk2215"), 0); });
  script::SetText("ed221", 1, "Counts / s");
  script::SetText("ed221", 2, "res.");
  script::SetText("ed221", 3, "600");
  script::SetText("ed221", 4, "100");
  // A count below 1 is stored as 1.
  script::SetText("ed221", 5, "-3");
  script::SetValue("chk2214", -1, 1);
  // With chk2215 set as well, window 2, on the same grid, takes the intensity range, while window
  // 3 takes only the titles.
  script::SetValue("chk2215", -1, 1);
  script::Click("cmdOk221");
  plat::driver::ChooseMenu(CmdEditIntensityAxis);
  const WindowRecord& win = Win[1];
  EXPECT_EQ(win.YAxisTitle, "Counts / s");
  EXPECT_EQ(win.ResidualTitle, "res.");
  EXPECT_DOUBLE_EQ(win.YAxisBottom, 100) << "typed the other way round";
  EXPECT_DOUBLE_EQ(win.YAxisTop, 600);
  EXPECT_EQ(win.YTickCount, 1);
  EXPECT_EQ(win.YRangeFixed, 1);
  EXPECT_EQ(win.YTitleFixed, 1);
  // A count beyond what the tick tables hold is stored as typed; the drawing
  // and the printout hold it to the tables.
  script::SetText("ed221", 5, "250");
  script::Click("cmd224");
  script::Run([] { EXPECT_EQ(plat::Trim(plat::Text(kPage, "ed221", 5)), "250"); });
  script::Click("cmdOk221");
  plat::driver::ChooseMenu(CmdEditIntensityAxis);
  EXPECT_EQ(win.YTickCount, 250);
  // The stored count of 250 is held to 100 intervals when it is drawn.
  EXPECT_EQ(TickIntervals(win.YTickCount), 100);
  RedrawWindow(1);
  EXPECT_DOUBLE_EQ(Win[2].YAxisTop, 600);
  EXPECT_EQ(Win[2].YRangeFixed, 1);
  EXPECT_NE(Win[3].YAxisTop, 600) << "another grid keeps its range";
  EXPECT_EQ(Win[3].YRangeFixed, 0);
  for (int v : {2, 3}) {
    EXPECT_EQ(Win[v].YAxisTitle, "Counts / s") << v;
    EXPECT_EQ(Win[v].ResidualTitle, "res.") << v;
  }
}

TEST_F(WindowTexts, CancelAfterDefaultsReturnsToTheStateBeforeThePage) {
  // Window 1's own values before the page opens, which Cancel must restore.
  Win[1].YAxisTitle = "mine";
  Win[1].ResidualTitle = "r";
  Win[1].YTickCount = 7;
  Win[1].ShowYScale = 0;
  script::SetText("ed221", 1, "typed");
  script::Click("cmd224");
  // Apply stores the typed title. Defaults then writes the default values into the window and
  // shows the page again.
  script::Click("cmd223");  // defaults, the page shown again
  script::Run([] {
    EXPECT_EQ(Win[1].ResidualTitle, "R(E)");
    EXPECT_EQ(Win[1].YTickCount, 5);
    // The field shows the default count with a leading space.
    EXPECT_EQ(plat::Text(kPage, "ed221", 5), " 5");
  });
  script::Click("cmdCancel222");
  plat::driver::ChooseMenu(CmdEditIntensityAxis);
  EXPECT_EQ(Win[1].YAxisTitle, "mine");
  EXPECT_EQ(Win[1].ResidualTitle, "r");
  EXPECT_EQ(Win[1].YTickCount, 7);
  EXPECT_EQ(Win[1].ShowYScale, 0);
  // Cancel also resets the range-fixed flag that Apply or Defaults may have set.
  EXPECT_EQ(Win[1].YRangeFixed, 0);
  EXPECT_EQ(G.DialogResult, 0);
  EXPECT_FALSE(plat::DialogWindowOpen(kPage));
}

TEST_F(WindowTexts, TheLabelsButtonsOfTheToolbarOpenTheirPages) {
  // Every toolbar action is given a button before the toolbar is built.
  for (int a = 1; a <= kToolbarActionCount; ++a) G.ToolbarButtonOfAction[a] = 1;
  BuildToolbar();
  UpdateMenuState(1);
  struct Case {
    int action;
    const char* caption;
  };
  // Each Labels action is paired with the caption of the page its button opens.
  const Case cases[] = {{61, "Title labels"}, {62, "Annotations"}, {63, "Energy axis"}, {64, "Intensity axis"}};
  for (const Case& c : cases) {
    script::Run([&c] { EXPECT_EQ(plat::DialogCaption(kPage), c.caption); });
    script::Click("cmdCancel222");
    plat::driver::ClickToolbar(G.ToolbarButtonOfAction[c.action]);
    EXPECT_FALSE(plat::DialogWindowOpen(kPage)) << c.action;
  }
  // Cancelling all four pages added no label or title.
  EXPECT_EQ(Win[1].AnnotationCount, 0);
  EXPECT_EQ(Win[1].TitleLabelCount, 0);
}

// ---- Views of several spectra ----

class ViewTexts : public WindowTexts {
 protected:
  // A view of `kind` with members 1..n, in window v.
  static void MakeView(int kind, int n, int v = kView) {
    // Window 1 comes from SetUp. Member w is drawn with scale w, so its counts are w times window
    // 1's.
    for (int w = 2; w <= n; ++w) MakeSpectrum(w, w);
    // The members are chosen directly, windows 1 to n in order, without the choice page.
    G.ChosenWindowCount = static_cast<Int16>(n);
    for (int k = 1; k <= n; ++k) G.ChosenWindows[k] = k;
    OpenSpectrumWindow(v, "view");
    // The kind is set before BuildMultiSpectrumWindow builds the view from the chosen windows.
    Win[v].WindowKind = static_cast<Byte>(kind);
    BuildMultiSpectrumWindow(v);
    RedrawWindow(v);
    Current(v);
  }
  // Window 10 lies above every member window the tests use.
  static constexpr int kView = 10;
};

TEST_F(ViewTexts, MemberAxisNumbersTheLabelsEvenly) {
  struct Case {
    int members;
    const char* first;
    const char* last;
    std::vector<std::string> labels;
  };
  // The labels are spread evenly from the first value to the last. Five members over 0 to 100 step
  // by 100 / 4 = 25. Four members over 0 to 10 step by 10 / 3, shown with one decimal. A single
  // member takes the first value only.
  const Case cases[] = {{5, "0", "100", {"0", "25", "50", "75", "100"}},
                        {4, "0", "10", {"0.0", "3.3", "6.7", "10.0"}},
                        {1, "7", "9", {"7"}}};
  int view = kView;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.members);
    MakeView(Waterfall, c.members, view);
    script::Run([] { EXPECT_EQ(plat::DialogCaption(kPage), "Member axis"); });
    script::SetText("ed221", 1, "Temperature / K");
    script::SetText("ed221", 2, c.first);
    script::SetText("ed221", 3, c.last);
    script::SetText("ed221", 4, "0");
    script::Click("cmdOk221");
    plat::driver::ChooseMenu(CmdEditMemberLabels);
    const WindowRecord& v = Win[view];
    EXPECT_EQ(v.MemberAxisTitle, "Temperature / K");
    for (int k = 1; k <= c.members; ++k) EXPECT_EQ(v.MemberLabel[k], c.labels[k - 1]) << k;
    EXPECT_EQ(v.MemberLabelStep, c.members) << "one labelled member";
    EXPECT_EQ(v.MemberLabelStepFixed, 1);
    // Earlier views stay open, so each case builds its view in the next window.
    ++view;
  }
}

TEST_F(ViewTexts, MemberLabelsAreCutToSevenCharacters) {
  MakeView(StackedCurves, 3);
  script::Run([] {
    EXPECT_EQ(plat::DialogCaption(kPage), "Member labels");
    EXPECT_FALSE(plat::ControlExists(kPage, "chk2216")) << "no member grid on a stacked view";
    EXPECT_EQ(plat::Text(kPage, "ed221", 2), Win[kView].MemberLabel[1]);
  });
  // Field 2 holds member 1's label, as the check above shows, so field 4 is member 3's.
  script::SetText("ed221", 2, "first sample");
  script::SetText("ed221", 4, "after anneal");
  script::SetText("ed222", -1, "2");
  script::Click("cmdOk221");
  plat::driver::ChooseMenu(CmdEditMemberAxis);
  // Labels longer than seven characters are cut to seven.
  EXPECT_EQ(Win[kView].MemberLabel[1], "first s");
  EXPECT_EQ(Win[kView].MemberLabel[3], "after a");
  EXPECT_DOUBLE_EQ(Win[kView].MemberLabelStep, 1.5);
}

TEST_F(ViewTexts, TickCountsOfViewsHaveNoUpperLimitAndCancelKeepsThem) {
  MakeView(Waterfall, 2);
  Win[kView].YTickCount = 8;
  // On a view, an energy tick count of 250 is stored as typed, where a single spectrum would keep
  // 100.
  script::SetText("ed221", 4, "250");
  script::Click("cmdOk221");
  plat::driver::ChooseMenu(CmdEditEnergyAxis);
  EXPECT_EQ(Win[kView].XTickCount, 250);
  EXPECT_EQ(Win[kView].XRangeFixed, 1);
  // Cancel on the intensity page gives the view its own tick count back.
  script::SetText("ed221", 5, "3");
  script::Click("cmd224");
  script::Click("cmdCancel222");
  plat::driver::ChooseMenu(CmdEditIntensityAxis);
  EXPECT_EQ(Win[kView].YTickCount, 8);
}

// Cancel on an axis or members page of a view, after Apply or Defaults with
// the option that takes the change to every window, gives back every window
// the change reached, not only the view the page was opened on: their
// records, their pictures and the grid lines new windows start with.
TEST_F(ViewTexts, CancelGivesBackEveryWindowTheOptionChanged) {
  struct Visit {
    const char* what;
    int kind;
    int command;
    std::function<void()> steps;  // before Apply or Defaults
  };
  // Each visit is tried twice, once with Apply and once with Defaults, before Cancel.
  const Visit visits[] = {
      {"energy axis", Waterfall, CmdEditEnergyAxis, [] {
         script::SetText("ed221", 1, "Energy");
         script::SetText("ed221", 2, "295");
         script::SetText("ed221", 3, "285");
         script::SetValue("chk2216", -1, 1);
       }},
      {"intensity axis", Waterfall, CmdEditIntensityAxis, [] {
         script::SetText("ed221", 1, "Counts / s");
         script::SetText("ed221", 3, "600");
         script::SetText("ed221", 4, "100");
         script::SetValue("chk2215", -1, 1);
         script::SetValue("chk2216", -1, 1);
       }},
      {"member axis", Waterfall, CmdEditMemberLabels, [] {
         script::SetText("ed221", 1, "Temperature / K");
         script::SetText("ed221", 2, "10");
         script::SetText("ed221", 3, "30");
         script::SetValue("chk2216", -1, 1);
       }},
      {"member labels", StackedCurves, CmdEditMemberAxis, [] {
         script::SetText("ed221", 2, "first");
         script::SetText("ed222", -1, "2");
       }},
  };
  for (const Visit& v : visits) {
    for (const char* button : {"cmd224", "cmd223"}) {
      SCOPED_TRACE(std::string(v.what) + ", " + button);
      // The fixture is rebuilt for each combination, so each one starts from the same windows and
      // defaults.
      TearDown();
      SetUp();
      // The view in window 11 is built first, so that window 10 is current. Window 11 is then
      // reached only through the option that applies the change to every window.
      MakeView(v.kind, 3, kView + 1);
      MakeView(v.kind, 3, kView);
      std::vector<WindowRecord> before;
      // Whole records of every window, window 0 included, are copied so they can be compared with
      // == after Cancel.
      for (int w = 0; w <= kMaxWindows; ++w) before.push_back(Win[w]);
      // The pictures are kept as text, so the drawing can be compared after Cancel.
      const std::string pictures = plat::driver::DescribeWindows();
      // The five grid-line defaults that new windows start with.
      const Byte grids[5] = {G.XGridLinesDefault, G.YGridLinesDefault, G.MultiXGridLinesDefault,
                             G.MultiYGridLinesDefault, G.MemberGridLinesDefault};
      v.steps();
      // chk2214 takes the change to every open window, so Cancel has more than the view to
      // restore.
      script::SetValue("chk2214", -1, 1);
      script::Click(button);
      script::Click("cmdCancel222");
      plat::driver::ChooseMenu(v.command);
      // A failure reports the two titles the visits change, before and after.
      for (int w = 1; w <= kMaxWindows; ++w)
        EXPECT_TRUE(Win[w] == before[static_cast<std::size_t>(w)])
            << "window " << w << ": axis title '" << before[static_cast<std::size_t>(w)].XAxisTitle
            << "' -> '" << Win[w].XAxisTitle << "', member axis title '"
            << before[static_cast<std::size_t>(w)].MemberAxisTitle << "' -> '" << Win[w].MemberAxisTitle << "'";
      EXPECT_EQ(plat::driver::DescribeWindows(), pictures);
      const Byte gridsAfter[5] = {G.XGridLinesDefault, G.YGridLinesDefault, G.MultiXGridLinesDefault,
                                  G.MultiYGridLinesDefault, G.MemberGridLinesDefault};
      for (int k = 0; k < 5; ++k) EXPECT_EQ(gridsAfter[k], grids[k]) << "grid lines default " << k;
    }
  }
}

// A typed tick count is stored as the field shows it after Apply: counts
// beyond any limit as typed, a fraction made whole, a count below 1 or above
// the single spectrum's 100 replaced in the field by the count kept.
TEST_F(ViewTexts, TheTickCountStoredIsTheOneTheFieldShows) {
  MakeView(Waterfall, 2);
  struct Case {
    const char* what;
    int window;
    int command;
    int field;
    const char* typed;
    double stored;
  };
  // 1e999 lies beyond the double range; the count stored is then the largest double.
  const double largest = std::numeric_limits<double>::max();
  // "2,5" is read with a decimal comma and made whole as 2. 0 becomes 1. A spectrum's energy count
  // is held to 100, while views keep counts as typed.
  const Case cases[] = {
      {"intensity ticks of a spectrum", 1, CmdEditIntensityAxis, 5, "1e7", 1e7},
      {"intensity ticks of a spectrum", 1, CmdEditIntensityAxis, 5, "123456789012", 123456789012.0},
      {"intensity ticks of a spectrum", 1, CmdEditIntensityAxis, 5, "2,5", 2},
      {"intensity ticks of a spectrum", 1, CmdEditIntensityAxis, 5, "0", 1},
      {"intensity ticks of a spectrum", 1, CmdEditIntensityAxis, 5, "1e999", largest},
      {"energy ticks of a spectrum", 1, CmdEditEnergyAxis, 4, "1e7", 100},
      {"energy ticks of a view", kView, CmdEditEnergyAxis, 4, "1e7", 1e7},
      {"intensity ticks of a view", kView, CmdEditIntensityAxis, 5, "3e9", 3e9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ", typed " + c.typed);
    // Making window 1 or the view current decides which page the command opens.
    Current(c.window);
    const int w = c.window, field = c.field;
    const bool energy = c.command == CmdEditEnergyAxis;
    script::SetText("ed221", field, c.typed);
    script::Click("cmd224");  // stored, the page stays
    // After Apply, the number the field shows must equal the count stored in the window.
    script::Run([w, field, energy] {
      const double stored = energy ? Win[w].XTickCount : Win[w].YTickCount;
      EXPECT_EQ(ReadPageNumber(kPage, "ed221", field), stored) << plat::Text(kPage, "ed221", field);
    });
    script::Click("cmdOk221");
    plat::driver::ChooseMenu(c.command);
    EXPECT_EQ(energy ? Win[w].XTickCount : Win[w].YTickCount, c.stored);
  }
}

}  // namespace
}  // namespace shelltest
