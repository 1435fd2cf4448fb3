// The member labels and the member axis of a view of several spectra on the
// window texts page: the labels typed one by one, or numbered evenly from a
// first to a last value, and how many of them are drawn.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/model.h"
#include "dialogs/window_texts_internal.h"
#include "display/redraw.h"
#include "pagekit/page.h"
#include "platform/controls.h"
#include "platform/text.h"

namespace sorvan::window_texts {

namespace {

// Stored member labels keep at most this many characters; CutLabel cuts typed and generated labels
// alike.
constexpr int kMemberLabelLength = 7;
// Member fields per page column: field k goes to column (k - 1) / 20 and row (k - 1) % 20.
constexpr int kMemberFieldsPerColumn = 20;

std::string CutLabel(const std::string& text) { return plat::Left(text, kMemberLabelLength); }

// Fixed-point text, e.g. 7.36 with 1 decimal gives "7.4" and 7 with 0 decimals gives "7".
std::string WithDecimals(double v, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
  return buffer;
}

// The number of labelled members typed into `field` (index for ed221, or
// the single box ed222) turned into the label step.
void TakeLabelStep(WindowRecord& win, const char* name, int index) {
  // The negated test also catches NaN: anything that is not at least 1 is taken as 1, and the
  // field shows it.
  double labelled = ReadPageNumber(kPage, name, index);
  if (!(labelled >= 1)) {
    labelled = 1;
    plat::SetText(kPage, name, index, "1");
  }
  // The step is members per labelled member, held to 1..members: 10 members with 4 labelled give
  // 2.5, and with 20 labelled the step is 1. No members count as 1.
  const double members = std::max<double>(win.MemberCount, 1);
  win.MemberLabelStep = std::clamp(members / labelled, 1.0, members);
}

void StoreMemberLabels(WindowRecord& win) {
  // Field 1 is the title and field k + 1 is label k, up to 99 labels, as BuildMemberLabelsPage
  // shows them.
  const int members = std::clamp<int>(win.MemberCount, 0, 99);
  win.MemberAxisTitle = Field(1);
  for (int k = 1; k <= members; ++k) win.MemberLabel[k] = CutLabel(Field(k + 1));
  TakeLabelStep(win, "ed222", plat::kNoIndex);
}

// The labels numbered evenly from the first to the last value, as whole
// numbers when the second label is whole, else with one decimal.
void StoreMemberAxis(WindowRecord& win) {
  win.MemberAxisTitle = Field(1);
  const double a = FieldValue(2), b = FieldValue(3);
  const int n = std::clamp<int>(win.MemberCount, 0, 100);
  // With a = 0, b = 10 and 5 members the labels are 0, 2.5, 5, 7.5 and 10; a single member takes
  // a.
  std::vector<double> values(n + 1, a);
  for (int k = 1; k <= n; ++k) values[k] = n > 1 ? a + (k - 1) * (b - a) / (n - 1) : a;
  // The second label sets the format of all: 2.5 is not whole, so every label gets one decimal,
  // "0.0" to "10.0".
  const double second = n >= 2 ? values[2] : a;
  const int decimals = std::isfinite(second) && second == std::floor(second) ? 0 : 1;
  for (int k = 1; k <= n; ++k) win.MemberLabel[k] = CutLabel(plat::Trim(WithDecimals(values[k], decimals)));
  TakeLabelStep(win, kField, 4);
}

}  // namespace

bool IsMemberMode(int mode) { return mode == kTextsMemberLabels || mode == kTextsMemberAxis; }

void CountMemberColumns(int fieldCount, int& columns, int& rows) {
  // At most 21 rows; each of 21, 41, 61 and 81 that is reached adds a column, so 45 fields give 3
  // columns.
  rows = std::min(fieldCount, 21);
  columns = 1;
  for (int f : {21, 41, 61, 81})
    if (f <= fieldCount) ++columns;
}

void BuildMemberLabelsPage(int w) {
  const int n = kPage;
  const auto none = plat::kNoIndex;
  const WindowRecord& win = Win[w];
  const int members = std::clamp<int>(win.MemberCount, 0, 99);
  const int fieldCount = members + 1;
  int columns = 1, rows = 1;
  CountMemberColumns(fieldCount, columns, rows);
  for (int k = 1; k <= fieldCount; ++k) {
    const int column = (k - 1) / kMemberFieldsPerColumn;
    const int row = (k - 1) % kMemberFieldsPerColumn;
    const std::string text = k == 1 ? win.MemberAxisTitle : win.MemberLabel[k - 1];
    PageEdit(n, kField, k, 1 + 27 * column, 0.5 + row, 25, 1.1, text);
  }
  const double y = rows + 1.0;
  PageLabel(n, "lb2214", none, 1, y, 18, 1.2, G.LabelTexts[163]);
  // Shows the labelled-member count, the inverse of TakeLabelStep: 10 members at step 2.5 show 4.
  // A step not above 0 counts as 1.
  const double step = win.MemberLabelStep > 0 ? win.MemberLabelStep : 1;
  PageEdit(n, "ed222", none, 20, y, 5, 1.1, Num(std::round(win.MemberCount / step)));
  // Stacked curves get no grid box; StoreMembers then keeps the stored value through CheckOr.
  if (win.WindowKind != StackedCurves)
    PageCheck(n, "chk2216", none, 1, y + 1.5, 24, 1, G.LabelTexts[185], win.MemberGridLines);
  PageCheck(n, "chk2213", none, 1, y + 2.7, 24, 1, G.LabelTexts[165], win.ShowMemberLabels);
}

void BuildMemberAxisPage(int w) {
  const int n = kPage;
  const auto none = plat::kNoIndex;
  const WindowRecord& win = Win[w];
  // The last field shows the last member's label, held to labels 1..100.
  const int last = std::clamp<int>(win.MemberCount, 1, 100);
  const double step = win.MemberLabelStep > 0 ? win.MemberLabelStep : 1;
  PageEdit(n, kField, 1, 1, 0.5, 28, 1.1, win.MemberAxisTitle);
  PageLabel(n, "lb2211", none, 1, 2, 28, 1.2, G.LabelTexts[154] + " " + plat::Trim(Num(win.MemberCount)));
  PageLabel(n, "lb2212", none, 1, 3.5, 15, 1.2, G.LabelTexts[155]);
  PageEdit(n, kField, 2, 17, 3.5, 12, 1.1, win.MemberLabel[1]);
  PageLabel(n, "lb2213", none, 1, 5, 15, 1.2, G.LabelTexts[156]);
  PageEdit(n, kField, 3, 17, 5, 12, 1.1, win.MemberLabel[last]);
  PageLabel(n, "lb2214", none, 1, 6.5, 15, 1.2, G.LabelTexts[163]);
  PageEdit(n, kField, 4, 17, 6.5, 12, 1.1, Num(std::round(win.MemberCount / step)));
  if (win.WindowKind != StackedCurves)
    PageCheck(n, "chk2216", none, 1, 8, 28, 1, G.LabelTexts[185], win.MemberGridLines);
  PageCheck(n, "chk2213", none, 1, 9.2, 28, 1, G.LabelTexts[165], win.ShowMemberLabels);
}

void StoreMembers(int w) {
  PageState& g = State();
  WindowRecord& win = Win[w];
  // Marks the step as set here; MemberDefaults clears the mark.
  win.MemberLabelStepFixed = 1;
  win.MemberGridLines = CheckOr("chk2216", win.MemberGridLines);
  win.ShowMemberLabels = CheckOr("chk2213", win.ShowMemberLabels);
  g.allWindows = Checked("chk2214");
  if (g.mode == kTextsMemberLabels) {
    StoreMemberLabels(win);
  } else {
    StoreMemberAxis(win);
  }
  if (g.allWindows) {
    G.MemberGridLinesDefault = win.MemberGridLines;
    for (int v = 1; v <= kMaxWindows; ++v) {
      WindowRecord& other = Win[v];
      if (v == w) continue;
      // Grid lines and the title go to every other window, open or not; the step, the labels and
      // their visibility go only to windows on w's grid with the same member count.
      other.MemberGridLines = win.MemberGridLines;
      other.MemberAxisTitle = win.MemberAxisTitle;
      if (!SameGridAs(w, v) || other.MemberCount != win.MemberCount) continue;
      other.MemberLabelStepFixed = 1;
      other.MemberLabelStep = win.MemberLabelStep;
      for (int k = 1; k <= 100; ++k) other.MemberLabel[k] = win.MemberLabel[k];
      other.ShowMemberLabels = win.ShowMemberLabels;
    }
    RedrawOpenWindows();
  } else {
    RedrawWindow(w);
  }
}

void MemberDefaults(WindowRecord& win, Byte grid) {
  win.MemberLabelStepFixed = 0;
  win.ShowMemberLabels = 1;
  win.MemberGridLines = grid;
  for (int k = 1; k <= 100; ++k) win.MemberLabel[k] = win.MemberLabelDefault[k];
  win.MemberAxisTitle = G.LabelTexts[150];
}

}  // namespace sorvan::window_texts
