// Where the texts of a recorded page cover each other or a line: each text
// is the box its font gives it (its width and line height, turned by its
// escapement about its top-left corner), each line the band its pen draws;
// two boxes that share more than a hair of area, or a line that runs through
// a box, are an overlap a reader sees as overprinted text.
#pragma once
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/recording_canvas.h"

namespace reporttest {

// A convex outline on the page: a text's box (four corners) or a line (two).
struct PageShape {
  std::string what;
  std::vector<double> xs, ys;
};

// The box of a text call, measured in its own font on a canvas of the same
// metrics as the page.
inline PageShape TextBoxOf(const plat::DrawCall& call, plat::RecordingCanvas& measure) {
  measure.SetFont(call.state.font);
  const double width = measure.TextWidth(call.text), height = measure.TextHeight(call.text);
  const double a = call.state.font.escapement * 3.14159265358979323846 / 1800;
  // Along the text and down across it, on a page whose y grows downward.
  const double ux = std::cos(a), uy = -std::sin(a), vx = std::sin(a), vy = std::cos(a);
  PageShape box;
  box.what = "text \"" + call.text + "\"";
  const double x = call.x1, y = call.y1;
  box.xs = {x, x + width * ux, x + width * ux + height * vx, x + height * vx};
  box.ys = {y, y + width * uy, y + width * uy + height * vy, y + height * vy};
  return box;
}

// How far two convex outlines reach into each other along the axis that
// parts them best: 0 or less when they are apart. A line counts with half
// its pen's width on each side (`grow`).
inline double Penetration(const PageShape& a, const PageShape& b, double grow) {
  double least = 1e300;
  auto axesOf = [&](const PageShape& s) {
    const std::size_t n = s.xs.size();
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t j = (i + 1) % n;
      double nx = -(s.ys[j] - s.ys[i]), ny = s.xs[j] - s.xs[i];
      const double length = std::hypot(nx, ny);
      if (length == 0) continue;
      nx /= length, ny /= length;
      double aLow = 1e300, aHigh = -1e300, bLow = 1e300, bHigh = -1e300;
      for (std::size_t k = 0; k < a.xs.size(); ++k) {
        const double p = a.xs[k] * nx + a.ys[k] * ny;
        aLow = std::min(aLow, p), aHigh = std::max(aHigh, p);
      }
      for (std::size_t k = 0; k < b.xs.size(); ++k) {
        const double p = b.xs[k] * nx + b.ys[k] * ny;
        bLow = std::min(bLow, p), bHigh = std::max(bHigh, p);
      }
      least = std::min(least, std::min(aHigh, bHigh + grow) - std::max(aLow, bLow - grow));
    }
  };
  axesOf(a);
  axesOf(b);
  return least;
}

// Every text of the page that covers another text, or that a line counted
// by `isLine` runs through (box outlines count by the same test), by more
// than `tolerance` pixels, described for a failure message. `metrics` are
// those the page was recorded with.
inline std::vector<std::string> PageOverlaps(plat::RecordingCanvas& page,
                                             plat::RecordingCanvas::Metrics metrics,
                                             const std::function<bool(const plat::DrawCall&)>& isLine,
                                             double tolerance = 0.5) {
  using plat::DrawCall;
  plat::RecordingCanvas measure(page.Width(), page.Height(), metrics);
  std::vector<PageShape> texts;
  std::vector<std::pair<PageShape, double>> lines;  // with half the pen's width
  auto addLine = [&](const std::string& what, double x1, double y1, double x2, double y2, int pen) {
    lines.push_back({PageShape{what, {x1, x2}, {y1, y2}}, std::max(pen, 1) / 2.0});
  };
  for (const DrawCall& c : page.Calls()) {
    if (c.kind == DrawCall::Kind::Text && !c.text.empty() &&
        c.text.find_first_not_of(' ') != std::string::npos) {
      texts.push_back(TextBoxOf(c, measure));
    } else if (c.kind == DrawCall::Kind::Line && isLine(c)) {
      addLine("line", c.x1, c.y1, c.x2, c.y2, c.state.penWidth);
    } else if (c.kind == DrawCall::Kind::Box && isLine(c)) {
      addLine("frame top", c.x1, c.y1, c.x2, c.y1, c.state.penWidth);
      addLine("frame bottom", c.x1, c.y2, c.x2, c.y2, c.state.penWidth);
      addLine("frame left", c.x1, c.y1, c.x1, c.y2, c.state.penWidth);
      addLine("frame right", c.x2, c.y1, c.x2, c.y2, c.state.penWidth);
    }
  }
  auto at = [](const PageShape& s) {
    return " at (" + std::to_string(static_cast<int>(s.xs[0])) + ", " + std::to_string(static_cast<int>(s.ys[0])) +
           ")";
  };
  std::vector<std::string> found;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    for (std::size_t j = i + 1; j < texts.size(); ++j)
      if (Penetration(texts[i], texts[j], 0) > tolerance)
        found.push_back(texts[i].what + at(texts[i]) + " covers " + texts[j].what + at(texts[j]));
    for (const auto& [line, half] : lines)
      if (Penetration(texts[i], line, half) > tolerance)
        found.push_back(texts[i].what + at(texts[i]) + " is struck by a " + line.what + " from (" +
                        std::to_string(static_cast<int>(line.xs[0])) + ", " +
                        std::to_string(static_cast<int>(line.ys[0])) + ") to (" +
                        std::to_string(static_cast<int>(line.xs[1])) + ", " +
                        std::to_string(static_cast<int>(line.ys[1])) + ")");
  }
  return found;
}

}  // namespace reporttest
