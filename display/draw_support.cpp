// Fonts and measures shared by the painters (see draw_support.h).
#include "display/draw_support.h"

#include <cmath>

#include "core/model.h"
#include "display/axis_math.h"
#include "platform/text.h"

namespace sorvan {

// Each style flag is always copied from the table, but an empty font name or a size of zero or
// less leaves the FontSpec default in place, so a class that was never set up still yields a
// usable font.
plat::FontSpec ClassFont(int c) {
  plat::FontSpec font;
  if (!G.FontName[c].empty()) font.name = G.FontName[c];
  if (G.FontSize[c] > 0) font.size = G.FontSize[c];
  font.bold = G.FontBold[c];
  font.italic = G.FontItalic[c];
  font.underline = G.FontUnderline[c];
  font.strikeout = G.FontStrikeout[c];
  return font;
}

// On a drawing area 600 pixels high the three sizes give 4, 6 and 12 pixels; any other option
// value, including a fraction such as 0.5, gives no tick at all.
double TickLength(double tickSize, double h) {
  if (tickSize == 0) return h / 150;
  if (tickSize == 1) return h / 100;
  if (tickSize == 2) return h / 50;
  return 0;
}

// NaN or infinity gives 0; anything else is rounded half to even and masked to the low 24 bits, so
// -1.0 becomes 0xFFFFFF and 16777216.0 wraps to 0.
int ColourOf(double value) {
  if (!std::isfinite(value)) return 0;
  return static_cast<int>(plat::RoundHalfEven(value)) & 0xFFFFFF;
}

void UseClassFont(plat::Canvas& canvas, int c) {
  canvas.SetFont(ClassFont(c));
  canvas.SetColour(ColourOf(G.FontColour[c]));
}

namespace {

// Measures text class c on the canvas, leaving the canvas state as it was.
void MeasureClass(plat::Canvas& canvas, int c, double& lineHeight, double& charWidth) {
  // Saving and restoring the state lets callers measure in the middle of drawing without losing
  // their font or colour.
  const plat::DrawState saved = canvas.State();
  canvas.SetFont(ClassFont(c));
  lineHeight = 1.1 * canvas.TextHeight("ABC DFG HIJ WMHGfg");
  // The sample string has 18 characters, spaces included, so dividing by 18 gives the mean width
  // of one character.
  charWidth = canvas.TextWidth("ABC DFG HIJ WMHGfg") / 18;
  canvas.SetState(saved);
}

}  // namespace

double MeasuredLineHeightOf(plat::Canvas& canvas, int c) {
  double lineHeight = 0, charWidth = 0;
  MeasureClass(canvas, c, lineHeight, charWidth);
  return std::round(lineHeight);
}

double MeasuredCharWidthOf(plat::Canvas& canvas, int c) {
  double lineHeight = 0, charWidth = 0;
  MeasureClass(canvas, c, lineHeight, charWidth);
  return std::round(charWidth);
}

double LineHeightOf(plat::Canvas& canvas, int c) {
  // A table value above zero is returned as stored, without rounding; zero or a negative value
  // falls back to a rounded measurement on this canvas.
  if (G.FontLineHeight[c] > 0) return G.FontLineHeight[c];
  return MeasuredLineHeightOf(canvas, c);
}

double CharWidthOf(plat::Canvas& canvas, int c) {
  if (G.FontCharWidth[c] > 0) return G.FontCharWidth[c];
  return MeasuredCharWidthOf(canvas, c);
}

void DrawTickLabels(plat::Canvas& canvas, const std::vector<TickLabel>& labels, bool column) {
  std::vector<double> low, high;
  for (const TickLabel& label : labels) {
    // An empty text also counts as blank, because find_first_not_of returns npos when there is no
    // character.
    const bool blank = label.text.find_first_not_of(' ') == std::string::npos;
    const double start = column ? label.y : label.x;
    const double length = blank ? 0 : column ? canvas.TextHeight(label.text) : canvas.TextWidth(label.text);
    low.push_back(start);
    high.push_back(start + length);
  }
  const int step = TickLabelStep(low, high, canvas.TextWidth(" "));
  // The step is a stride over the labels in tick order: labels 0, step, 2*step and so on are
  // drawn, and the others are skipped.
  for (std::size_t t = 0; t < labels.size(); t += static_cast<std::size_t>(step))
    canvas.Text(labels[t].x, labels[t].y, labels[t].text);
}

double BaseRow(plat::Canvas& canvas) { return G.AxisY - LineHeightOf(canvas, kTickNumberClass) / 2; }

// KeepPlotLayout and RecallPlotLayout copy the same four fields in opposite directions, so a
// recall restores exactly the rectangle of the last keep for w.
void KeepPlotLayout(int w) {
  WindowRecord& win = Win[w];
  win.LayoutPlotLeft = G.PlotLeft;
  win.LayoutPlotWidth = G.PlotWidth;
  win.LayoutPlotHeight = G.PlotHeight;
  win.LayoutSpacingUnit = G.SpacingUnit;
}

void RecallPlotLayout(int w) {
  const WindowRecord& win = Win[w];
  G.PlotLeft = win.LayoutPlotLeft;
  G.PlotWidth = win.LayoutPlotWidth;
  G.PlotHeight = win.LayoutPlotHeight;
  G.SpacingUnit = win.LayoutSpacingUnit;
}

}  // namespace sorvan
