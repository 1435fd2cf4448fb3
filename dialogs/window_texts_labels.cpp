// The annotation and title labels of a spectrum window on the window texts
// page: the new label a label mode adds, the page's field per label, and the
// texts stored back (a label emptied is deleted, a new one waits for the
// click that places it).
#include <algorithm>
#include <string>

#include "core/messages.h"
#include "core/model.h"
#include "dialogs/window_texts_internal.h"
#include "display/redraw.h"
#include "display/window_labels.h"
#include "pagekit/page.h"

namespace sorvan::window_texts {

namespace {

// ---- One label set (annotations or titles) of a window ----

struct LabelSet {
  bool title;
  std::string& text(int L) const { return title ? Labels[L].TitleLabelText : Labels[L].AnnotationText; }
  double& x(int L) const { return title ? Labels[L].TitleLabelX : Labels[L].AnnotationX; }
  double& y(int L) const { return title ? Labels[L].TitleLabelY : Labels[L].AnnotationY; }
  Int16& count(int w) const { return title ? Win[w].TitleLabelCount : Win[w].AnnotationCount; }
  Byte& pendingWindow() const { return title ? G.PendingTitleWindow : G.PendingLabelWindow; }
  Byte& otherPendingWindow() const { return title ? G.PendingLabelWindow : G.PendingTitleWindow; }
  Int16& pendingIndex() const { return title ? G.PendingTitleIndex : G.PendingLabelIndex; }
};

// Label j of w takes the text and position of label j + 1.
void MoveLabelDown(const LabelSet& set, int w, int j) {
  const int to = LabelIndex(w, j), from = LabelIndex(w, j + 1);
  set.text(to) = set.text(from);
  set.x(to) = set.x(from);
  set.y(to) = set.y(from);
}

// Deletes label j of w: the later labels move down, the count drops.
void DeleteLabel(const LabelSet& set, int w, int j) {
  Int16& count = set.count(w);
  for (int k = j; k < count; ++k) MoveLabelDown(set, w, k);
  const int last = LabelIndex(w, count);
  set.text(last).clear();
  set.x(last) = 0;
  set.y(last) = 0;
  --count;
}

LabelSet SetOfMode(int mode) { return LabelSet{mode == kTextsTitleLabels}; }

}  // namespace

bool IsLabelMode(int mode) { return mode == kTextsAnnotations || mode == kTextsTitleLabels; }

void AddModeLabel(int w) {
  PageState& g = State();
  const LabelSet set = SetOfMode(g.mode);
  // A window holds 100 labels of each set: a further one is refused, the
  // ones it has can still be edited.
  if (AddWindowLabel(w, set.title) != 0) {
    g.labelAdded = true;
  } else {
    ShowMessage(MessageInconsistent, w);
  }
  g.fields = std::clamp<int>(set.count(w), 0, 100);
}

void BuildLabelPage(int w) {
  const PageState& g = State();
  const int n = kPage;
  const LabelSet set = SetOfMode(g.mode);
  for (int k = 1; k <= g.fields; ++k) {
    const std::string& text = set.text(LabelIndex(w, k));
    PageEdit(n, kField, k, 1, 0.5 + k - 1, 28, 1.1, text);
    if (text.empty()) set.pendingIndex() = static_cast<Int16>(k);
  }
  const double row = 2.1 + g.fields - 1;
  PageButton(n, "cmdOk221", plat::kNoIndex, 1, row, 13, 1.1, G.ButtonTexts[2], ButtonRole::Default);
  PageButton(n, "cmdCancel222", plat::kNoIndex, 16, row, 13, 1.1, G.ButtonTexts[1], ButtonRole::Cancel);
}

void StoreLabels(int w) {
  const PageState& g = State();
  const LabelSet set = SetOfMode(g.mode);
  Int16& count = set.count(w);
  const int fields = std::min<int>(g.fields, count);
  for (int k = 1; k <= fields; ++k) set.text(LabelIndex(w, k)) = Field(k);
  int last = fields;
  if (last < 1) return;
  const bool placeNew = g.labelAdded && !set.text(LabelIndex(w, last)).empty();
  if (placeNew) {
    set.pendingWindow() = static_cast<Byte>(w);
    set.otherPendingWindow() = kNoWindow;
  }
  // Labels emptied before the last are deleted; the new label keeps
  // waiting for its click, under its new number.
  for (int k = 1; k < last;) {
    if (set.text(LabelIndex(w, k)).empty()) {
      DeleteLabel(set, w, k);
      --last;
    } else {
      ++k;
    }
  }
  if (placeNew) set.pendingIndex() = static_cast<Int16>(last);
  if (set.text(LabelIndex(w, last)).empty()) DeleteLabel(set, w, last);
  RedrawWindow(w);
}

void DropAddedLabel(int w) {
  if (!State().labelAdded || !IsSpectrumWindow(w)) return;
  const LabelSet set = SetOfMode(State().mode);
  Int16& count = set.count(w);
  if (count > 0) DeleteLabel(set, w, count);
}

}  // namespace sorvan::window_texts
