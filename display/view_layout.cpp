// The energy ticks and their texts the multi-spectrum views share (see
// view_layout.h).
#include "display/view_layout.h"

#include <string>
#include <vector>

#include "display/axis_math.h"

#include "platform/canvas.h"

namespace sorvan {

// Major ticks sit at the xTicks + 1 pixels in G.XTickPixel, on the axis line AY with inward sign
// -1, so direction 0 points up into the plot. Top ticks hang down from SU by the same length.
void DrawEnergyTicks(const ViewTarget& t, int xTicks, bool minor) {
  plat::Canvas& c = t.c();
  const double Lt = TickLengthOf(t);
  const auto [PL, PR, PW, PH, SU, AY] = PlotPixelsNow();
  for (int k = 0; k <= xTicks; ++k) {
    const double x = G.XTickPixel[k];
    DirectedTick(c, true, x, AY, Lt, -1, t.tickDirection);
    if (t.topTicks == 1) c.Line(x, SU, x, SU + Lt);
  }
  if (!minor) return;
  for (int k = 0; k < xTicks; ++k) {
    // The minor tick goes half a major interval past each major, which takes the majors as evenly
    // spread over PW. For example, PW 600 and xTicks 4 give an offset of 75. No minor follows the
    // last major, and with xTicks 0 the loop never divides.
    const double x = G.XTickPixel[k] + PW / (2.0 * xTicks);
    DirectedTick(c, true, x, AY, Lt / 2, -1, t.tickDirection);
    if (t.topTicks == 1) c.Line(x, SU, x, SU + Lt / 2);
  }
}

void DrawEnergyTickTexts(const ViewTarget& t, int xTicks, double y) {
  plat::Canvas& c = t.c();
  std::vector<TickLabel> labels;
  for (int k = 0; k <= xTicks; ++k) {
    const std::string& text = G.XTickText[k];
    // Each text starts half its measured width left of its tick pixel, so its centre falls on the
    // tick.
    labels.push_back({G.XTickPixel[k] - c.TextWidth(text) / 2, y, text});
  }
  DrawTickLabels(c, labels, false);
}

void DrawCentredTitle(const ViewTarget& t, double centre, double y, const std::string& title) {
  plat::Canvas& c = t.c();
  const double width = c.TextWidth(title);
  // centre - width / 2 is the centred start, and StartWithin fits it against the target's width.
  c.Text(StartWithin(centre - width / 2, width, t.width), y, title);
}

void DrawUprightTitle(const ViewTarget& t, double x, double centre, const std::string& title) {
  plat::Canvas& c = t.c();
  const double width = c.TextWidth(title);
  // 900 turns the text upright. It stays set until EndView sets 0 again.
  c.SetEscapement(900);
  c.Text(x, UprightFootWithin(centre, width, t.height), title);
}

}  // namespace sorvan
