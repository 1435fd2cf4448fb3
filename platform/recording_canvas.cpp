// The recording canvas: keeps every primitive with its state and measures
// deterministically.
#include "platform/recording_canvas.h"

#include <QFontMetricsF>

#include "platform/painter_canvas.h"
#include "platform/text.h"

namespace plat {

// Each kind maps to its enumerator's own name; "?" is reached only for a value outside the
// enumeration.
const char* DrawCallKindName(DrawCall::Kind kind) {
  switch (kind) {
    case DrawCall::Kind::Line: return "Line";
    case DrawCall::Kind::Box: return "Box";
    case DrawCall::Kind::FilledBox: return "FilledBox";
    case DrawCall::Kind::FilledPolygon: return "FilledPolygon";
    case DrawCall::Kind::Circle: return "Circle";
    case DrawCall::Kind::Text: return "Text";
    case DrawCall::Kind::Picture: return "Picture";
    case DrawCall::Kind::StartDocument: return "StartDocument";
    case DrawCall::Kind::NewPage: return "NewPage";
    case DrawCall::Kind::EndDocument: return "EndDocument";
  }
  return "?";
}

RecordingCanvas::RecordingCanvas(double width, double height, Metrics metrics)
    : width_(width), height_(height), metrics_(metrics) {}

// Every call takes a copy of the current state_. The returned reference points into calls_ and
// stays valid only until the next push_back, so callers fill in its fields at once.
DrawCall& RecordingCanvas::Record(DrawCall::Kind kind) {
  DrawCall call;
  call.kind = kind;
  call.state = state_;
  calls_.push_back(std::move(call));
  return calls_.back();
}

void RecordingCanvas::Line(double x1, double y1, double x2, double y2) {
  DrawCall& c = Record(DrawCall::Kind::Line);
  c.x1 = x1, c.y1 = y1, c.x2 = x2, c.y2 = y2;
}

void RecordingCanvas::Box(double x1, double y1, double x2, double y2) {
  DrawCall& c = Record(DrawCall::Kind::Box);
  c.x1 = x1, c.y1 = y1, c.x2 = x2, c.y2 = y2;
}

void RecordingCanvas::FilledBox(double x1, double y1, double x2, double y2) {
  DrawCall& c = Record(DrawCall::Kind::FilledBox);
  c.x1 = x1, c.y1 = y1, c.x2 = x2, c.y2 = y2;
}

// Null corner arrays or a count of zero or less record nothing at all; otherwise exactly count
// corners are copied.
void RecordingCanvas::FilledPolygon(const int* xs, const int* ys, int count) {
  if (!xs || !ys || count <= 0) return;
  DrawCall& c = Record(DrawCall::Kind::FilledPolygon);
  c.xs.assign(xs, xs + count);
  c.ys.assign(ys, ys + count);
}

void RecordingCanvas::Circle(double centreX, double centreY, double radius) {
  DrawCall& c = Record(DrawCall::Kind::Circle);
  c.x1 = centreX, c.y1 = centreY, c.r = radius;
}

void RecordingCanvas::Text(double x, double y, const std::string& text) {
  DrawCall& c = Record(DrawCall::Kind::Text);
  c.x1 = x, c.y1 = y;
  c.text = text;
}

// The path is kept in text, no file is touched, and the call always reports success.
bool RecordingCanvas::Picture(const std::string& path, double x1, double y1, double x2,
                              double y2) {
  DrawCall& c = Record(DrawCall::Kind::Picture);
  c.x1 = x1, c.y1 = y1, c.x2 = x2, c.y2 = y2;
  c.text = path;
  return true;
}

// A document event also carries the current state, as any recorded call does; only its kind and
// name matter.
void RecordingCanvas::RecordDocumentEvent(DrawCall::Kind kind, const std::string& name) {
  Record(kind).text = name;
}

namespace {
// Points to pixels at 96/72. A size of zero or less counts as 1 point, so Fixed metrics never give
// 0. Example: 12 pt gives 16 px.
double PixelSize(const FontSpec& font) { return (font.size > 0 ? font.size : 1.0) * 96.0 / 72.0; }

// The device the real font is measured on: the screen's or the printer's
// resolution.
QPaintDevice* MeasureDeviceFor(RecordingCanvas::Metrics metrics) {
  // Font600Dpi measures at 600 dots per inch; Font96Dpi, and any other value, measure at 96.
  return detail::MeasureDeviceAt(metrics == RecordingCanvas::Metrics::Font600Dpi ? 600 : 96);
}
}  // namespace

double RecordingCanvas::TextWidth(const std::string& text) {
  // Fixed: 0.5 px for each character that CharacterCount counts. Example: 12 pt and "abc" give 0.5
  // * 16 * 3 = 24.
  if (metrics_ == Metrics::Fixed) return 0.5 * PixelSize(state_.font) * static_cast<double>(CharacterCount(text));
  QFontMetricsF metrics(detail::MakeQtFont(state_.font), MeasureDeviceFor(metrics_));
  // The text goes through ValidUtf8 before it becomes a QString.
  return metrics.horizontalAdvance(QString::fromStdString(ValidUtf8(text)));
}

// The text is ignored: the height depends only on the font. Fixed example: 12 pt gives 1.15 * 16 =
// 18.4.
double RecordingCanvas::TextHeight(const std::string&) {
  if (metrics_ == Metrics::Fixed) return 1.15 * PixelSize(state_.font);
  QFontMetricsF metrics(detail::MakeQtFont(state_.font), MeasureDeviceFor(metrics_));
  return metrics.height();
}

double RecordingCanvas::CharWidth() {
  if (metrics_ == Metrics::Fixed) return 0.5 * PixelSize(state_.font);
  QFontMetricsF metrics(detail::MakeQtFont(state_.font), MeasureDeviceFor(metrics_));
  return metrics.averageCharWidth();
}

// Copies of the matching calls, in recorded order; an empty vector when none match.
std::vector<DrawCall> RecordingCanvas::CallsOf(DrawCall::Kind kind) const {
  std::vector<DrawCall> out;
  for (const DrawCall& c : calls_)
    if (c.kind == kind) out.push_back(c);
  return out;
}

std::vector<std::string> RecordingCanvas::Texts() const {
  std::vector<std::string> out;
  for (const DrawCall& c : calls_)
    if (c.kind == DrawCall::Kind::Text) out.push_back(c.text);
  return out;
}

}  // namespace plat
