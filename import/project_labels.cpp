// The labels of a project's windows (see project_labels.h).
#include "import/project_labels.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/count_rate.h"
#include "core/model.h"

namespace sorvan::project_records {

namespace {

// What the load of a window's labels converted: the numbers of the file,
// the values they became and what the conversion took (the excitation
// energy, the divisor, the display). Not every binding energy of the file is
// hv minus a kinetic energy that a double holds, so the save writes the
// file's number again for a label that still holds what the load made of it
// in the same conversion.
struct KeptLabels {
  bool kept = false;
  double hv = 0, f = 0;
  int energyMode = 0, cpsMode = 0;
  LabelSets file, held;
};

std::array<KeptLabels, kMaxWindows + 1>& Kept() {
  static std::array<KeptLabels, kMaxWindows + 1> kept;
  return kept;
}

}  // namespace

void WriteLabels(Lines& out, int w, bool convert) {
  const WindowRecord& win = Win[w];
  const double hv = win.SpectrumHeader.ExcitationEnergy;
  const double f = CountsPerSecondDivisor(win.SpectrumHeader);
  const KeptLabels& kept = Kept()[static_cast<std::size_t>(w)];
  const bool sameConversion = convert && kept.kept && SameBits(kept.hv, hv) && SameBits(kept.f, f) &&
                              kept.energyMode == G.EnergyAxisMode && kept.cpsMode == G.CpsMode;
  // Label k of a set: its x and y as the file holds them.
  auto write = [&](const std::vector<LabelRow>& file, const std::vector<LabelRow>& held, int k, double x,
                   double y) {
    const std::size_t i = static_cast<std::size_t>(k - 1);
    const bool known = sameConversion && i < held.size();
    out.Num(known && SameBits(held[i].x, x) ? file[i].x : convert && G.EnergyAxisMode == 1 ? hv - x : x);
    out.Num(known && SameBits(held[i].y, y) ? file[i].y : convert && G.CpsMode == 0 ? y / f : y);
  };
  const int na = std::clamp<int>(win.AnnotationCount, 0, kMaxLabels);
  out.Int(na);
  for (int k = 1; k <= na; ++k) {
    const LabelRecord& l = Labels[LabelIndex(w, k)];
    out.Text(l.AnnotationText);
    write(kept.file.annotations, kept.held.annotations, k, l.AnnotationX, l.AnnotationY);
  }
  const int nt = std::clamp<int>(win.TitleLabelCount, 0, kMaxLabels);
  out.Int(nt);
  for (int k = 1; k <= nt; ++k) {
    const LabelRecord& l = Labels[LabelIndex(w, k)];
    out.Text(l.TitleLabelText);
    write(kept.file.titles, kept.held.titles, k, l.TitleLabelX, l.TitleLabelY);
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
      if (!UsableSpectrumNumber(l.x) || !UsableSpectrumNumber(l.y)) throw Damaged{};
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
    // Each as the value that WriteLabels writes back as the file's number.
    if (convert) {
      if (G.EnergyAxisMode == 1) {
        auto kinetic = [hv](double x) { return hv - x; };
        l.AnnotationX = Settled(l.AnnotationX, kinetic, kinetic);
        l.TitleLabelX = Settled(l.TitleLabelX, kinetic, kinetic);
      }
      if (G.CpsMode == 0) {
        auto counts = [f](double y) { return y * f; };
        auto perSecond = [f](double y) { return y / f; };
        l.AnnotationY = Settled(l.AnnotationY, counts, perSecond);
        l.TitleLabelY = Settled(l.TitleLabelY, counts, perSecond);
      }
    }
  }
  win.AnnotationCount = static_cast<Int16>(s.annotations.size());
  win.TitleLabelCount = static_cast<Int16>(s.titles.size());
  KeptLabels& kept = Kept()[static_cast<std::size_t>(w)];
  kept = KeptLabels{};
  if (!convert) return;
  kept = {true, hv, f, G.EnergyAxisMode, G.CpsMode, s, s};
  for (std::size_t k = 0; k < s.annotations.size(); ++k) {
    const LabelRecord& l = Labels[LabelIndex(w, static_cast<int>(k + 1))];
    kept.held.annotations[k].x = l.AnnotationX;
    kept.held.annotations[k].y = l.AnnotationY;
  }
  for (std::size_t k = 0; k < s.titles.size(); ++k) {
    const LabelRecord& l = Labels[LabelIndex(w, static_cast<int>(k + 1))];
    kept.held.titles[k].x = l.TitleLabelX;
    kept.held.titles[k].y = l.TitleLabelY;
  }
}

}  // namespace sorvan::project_records
