// The labels of a project's windows (see project_labels.h).
#include "import/project_labels.h"

#include <algorithm>
#include <vector>

#include "core/count_rate.h"
#include "core/model.h"

namespace sorvan::project_records {

void WriteLabels(Lines& out, int w, bool convert) {
  const WindowRecord& win = Win[w];
  const double hv = win.SpectrumHeader.ExcitationEnergy;
  const double f = CountsPerSecondDivisor(win.SpectrumHeader);
  auto x = [&](double v) { return convert && G.EnergyAxisMode == 1 ? hv - v : v; };
  auto y = [&](double v) { return convert && G.CpsMode == 0 ? v / f : v; };
  const int na = std::clamp<int>(win.AnnotationCount, 0, kMaxLabels);
  out.Int(na);
  for (int k = 1; k <= na; ++k) {
    const LabelRecord& l = Labels[LabelIndex(w, k)];
    out.Text(l.AnnotationText);
    out.Num(x(l.AnnotationX));
    out.Num(y(l.AnnotationY));
  }
  const int nt = std::clamp<int>(win.TitleLabelCount, 0, kMaxLabels);
  out.Int(nt);
  for (int k = 1; k <= nt; ++k) {
    const LabelRecord& l = Labels[LabelIndex(w, k)];
    out.Text(l.TitleLabelText);
    out.Num(x(l.TitleLabelX));
    out.Num(y(l.TitleLabelY));
  }
}

LabelSets ReadLabels(Rows& in, bool titles) {
  LabelSets s;
  auto read = [&](std::vector<LabelRow>& set) {
    const long long n = in.Int(0, kMaxLabels);
    for (long long k = 0; k < n; ++k) {
      LabelRow l;
      l.text = in.Text();
      l.x = in.Num();
      l.y = in.Num();
      set.push_back(l);
    }
  };
  read(s.annotations);
  if (titles) read(s.titles);
  return s;
}

void StoreLabels(int w, const LabelSets& s, bool convert) {
  WindowRecord& win = Win[w];
  const double hv = win.SpectrumHeader.ExcitationEnergy;
  const double f = CountsPerSecondDivisor(win.SpectrumHeader);
  for (int k = 1; k <= kMaxLabels; ++k) {
    LabelRecord& l = Labels[LabelIndex(w, k)];
    l = LabelRecord{};
    if (k <= static_cast<int>(s.annotations.size())) {
      const LabelRow& a = s.annotations[static_cast<std::size_t>(k - 1)];
      l.AnnotationText = a.text;
      l.AnnotationX = a.x;
      l.AnnotationY = a.y;
    }
    if (k <= static_cast<int>(s.titles.size())) {
      const LabelRow& t = s.titles[static_cast<std::size_t>(k - 1)];
      l.TitleLabelText = t.text;
      l.TitleLabelX = t.x;
      l.TitleLabelY = t.y;
    }
    if (convert) {
      if (G.EnergyAxisMode == 1) {
        l.AnnotationX = hv - l.AnnotationX;
        l.TitleLabelX = hv - l.TitleLabelX;
      }
      if (G.CpsMode == 0) {
        l.AnnotationY *= f;
        l.TitleLabelY *= f;
      }
    }
  }
  win.AnnotationCount = static_cast<Int16>(s.annotations.size());
  win.TitleLabelCount = static_cast<Int16>(s.titles.size());
}

}  // namespace sorvan::project_records
