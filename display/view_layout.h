// What a view's layout leaves for the steps that draw after it: the plot's
// pixels in G (also kept for mouse picks, see KeepPlotLayout), and the
// measures of the target's ticks and texts; the energy ticks and their texts
// the views share.
#pragma once
#include <algorithm>
#include <string>

#include "core/model.h"
#include "display/draw_support.h"
#include "display/view_target.h"

namespace sorvan {

// How many members a multi-spectrum view draws: MemberCount, kept within
// 1..kMaxWindows.
inline int MembersDrawn(const WindowRecord& win) {
  return std::clamp<int>(win.MemberCount, 1, kMaxWindows);
}

struct PlotPixels {
  double PL, PR, PW, PH;  // left, right, width and height of the plot
  double SU, AY;          // the spacing above it and its axis line
};

// Callers unpack it with a structured binding; a lambda takes such a name
// by an init-capture (`[&, PL = PL]`), since clang before 16, which builds
// the fuzz harnesses, cannot capture a structured binding.
inline PlotPixels PlotPixelsNow() {
  PlotPixels p;
  p.PL = G.PlotLeft, p.PR = G.PlotRight, p.PW = G.PlotWidth, p.PH = G.PlotHeight;
  p.SU = G.SpacingUnit, p.AY = G.AxisY;
  return p;
}

struct ViewMeasures {
  double Lt;     // a tick's length
  bool outside;  // whether ticks reach outside the frame
  double F2, F3;  // line heights of the axis titles and the tick numbers
  double C2, C3;  // character widths of the same
};

inline ViewMeasures MeasuresOf(const ViewTarget& t) {
  ViewMeasures m;
  m.Lt = TickLengthOf(t);
  m.outside = TicksReachOutside(t);
  m.F2 = LineHeightOn(t, kAxisTitleClass), m.F3 = LineHeightOn(t, kTickNumberClass);
  m.C2 = CharWidthOn(t, kAxisTitleClass), m.C3 = CharWidthOn(t, kTickNumberClass);
  return m;
}

// The energy ticks at the tick pixels along the axis line (and along the
// top edge where the target asks for them); `minor` adds a half-length tick
// between each two.
void DrawEnergyTicks(const ViewTarget& t, int xTicks, bool minor);

// The texts of the energy ticks, each centred under its tick pixel, their
// line starting at y; in the font the target has set.
void DrawEnergyTickTexts(const ViewTarget& t, int xTicks, double y);

// An axis title centred on `centre` across the target, its line starting at
// y, and an upright one (running upward) centred on the row `centre`, its
// line starting at x: each moved the least that keeps it within the target.
// The upright title leaves the escapement turned; the caller turns it back.
void DrawCentredTitle(const ViewTarget& t, double centre, double y, const std::string& title);
void DrawUprightTitle(const ViewTarget& t, double x, double centre, const std::string& title);

}  // namespace sorvan
