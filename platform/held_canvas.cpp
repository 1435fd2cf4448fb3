// The canvas that holds primitives back (see held_canvas.h).
#include "platform/held_canvas.h"

namespace plat {

HeldCanvas::HeldCanvas(Canvas& beneath) : beneath_(beneath) { state_ = beneath.State(); }

// Lines, boxes, circles and text keep only their coordinates in `box`, next to the state they were
// drawn in; Draw reads the same slots back.
void HeldCanvas::Line(double x1, double y1, double x2, double y2) { Keep(Kind::Line).box = {x1, y1, x2, y2}; }

void HeldCanvas::Polyline(const int* xs, const int* ys, int count) {
  // A polyline of fewer than two points draws nothing, so nothing is kept. A filled polygon keeps
  // any positive count.
  if (!xs || !ys || count < 2) return;
  Keep(Kind::Polyline, xs, ys, count);
}

void HeldCanvas::Box(double x1, double y1, double x2, double y2) { Keep(Kind::Box).box = {x1, y1, x2, y2}; }

void HeldCanvas::FilledBox(double x1, double y1, double x2, double y2) {
  Keep(Kind::FilledBox).box = {x1, y1, x2, y2};
}

void HeldCanvas::FilledBoxes(const ColouredBox* boxes, int count) {
  if (!boxes || count <= 0) return;
  Keep(Kind::FilledBoxes).boxes.assign(boxes, boxes + count);
  // Each box counts as one point in HeldPoints.
  points_ += static_cast<std::size_t>(count);
  // The last box's colour becomes the current colour. Calls kept afterwards carry it, and so does
  // the state Release hands to the canvas beneath.
  state_.colour = boxes[count - 1].colour;
}

void HeldCanvas::FilledPolygon(const int* xs, const int* ys, int count) {
  if (!xs || !ys || count <= 0) return;
  Keep(Kind::FilledPolygon, xs, ys, count);
}

void HeldCanvas::FilledProfile(const int* xs, const int* ys, int count, int baseline, int fillColour) {
  if (!xs || !ys || count < 2) return;
  Call& call = Keep(Kind::FilledProfile, xs, ys, count);
  call.baseline = baseline;
  call.fill = fillColour;
}

void HeldCanvas::Circle(double centreX, double centreY, double radius) {
  // Only three slots are used: centre x, centre y and radius.
  Keep(Kind::Circle).box = {centreX, centreY, radius, 0};
}

void HeldCanvas::Text(double x, double y, const std::string& text) {
  Call& call = Keep(Kind::Text);
  call.box = {x, y, 0, 0};
  call.text = text;
}

bool HeldCanvas::Picture(const std::string& path, double x1, double y1, double x2, double y2) {
  // What is held is drawn first, so the picture lands on top of it in the order of the calls.
  Release();
  return beneath_.Picture(path, x1, y1, x2, y2);
}

double HeldCanvas::TextWidth(const std::string& text) {
  return Measured([&] { return beneath_.TextWidth(text); });
}

double HeldCanvas::TextHeight(const std::string& text) {
  return Measured([&] { return beneath_.TextHeight(text); });
}

double HeldCanvas::CharWidth() {
  return Measured([&] { return beneath_.CharWidth(); });
}

double HeldCanvas::Width() { return beneath_.Width(); }
double HeldCanvas::Height() { return beneath_.Height(); }

// The current state is left as it is, so settings made since stay in force for the calls that
// follow.
void HeldCanvas::Drop() {
  calls_.clear();
  points_ = 0;
}

void HeldCanvas::Release() {
  if (!calls_.empty()) {
    // Nothing is opened on the canvas beneath when nothing is held.
    DrawingPass pass(beneath_);
    for (const Call& call : calls_) Draw(call);
  }
  Drop();
  // After the loop the canvas beneath holds the last call's state; this replaces it with the
  // latest one set here.
  beneath_.SetState(state_);
}

void HeldCanvas::HandOverState() { beneath_.SetState(state_); }

// Each call keeps a copy of the state in force now. A colour changed between two lines gives each
// line its own colour.
HeldCanvas::Call& HeldCanvas::Keep(Kind kind) {
  Call& call = calls_.emplace_back();
  call.kind = kind;
  call.state = state_;
  return call;
}

HeldCanvas::Call& HeldCanvas::Keep(Kind kind, const int* xs, const int* ys, int count) {
  Call& call = Keep(kind);
  if (count > 0) {
    call.xs.assign(xs, xs + count);
    call.ys.assign(ys, ys + count);
    points_ += static_cast<std::size_t>(count);
  }
  return call;
}

template <typename F>
double HeldCanvas::Measured(F measure) {
  // The state beneath is put back afterwards, so measuring leaves the canvas beneath unchanged.
  const DrawState saved = beneath_.State();
  beneath_.SetState(state_);
  const double value = measure();
  beneath_.SetState(saved);
  return value;
}

void HeldCanvas::Draw(const Call& call) {
  Canvas& c = beneath_;
  // Every call is drawn in its own state, not in the state in force at Release.
  c.SetState(call.state);
  const auto& b = call.box;
  const int count = static_cast<int>(call.xs.size());
  switch (call.kind) {
    case Kind::Line: c.Line(b[0], b[1], b[2], b[3]); break;
    case Kind::Polyline: c.Polyline(call.xs.data(), call.ys.data(), count); break;
    case Kind::Box: c.Box(b[0], b[1], b[2], b[3]); break;
    case Kind::FilledBox: c.FilledBox(b[0], b[1], b[2], b[3]); break;
    case Kind::FilledBoxes: c.FilledBoxes(call.boxes.data(), static_cast<int>(call.boxes.size())); break;
    case Kind::FilledPolygon: c.FilledPolygon(call.xs.data(), call.ys.data(), count); break;
    case Kind::FilledProfile: c.FilledProfile(call.xs.data(), call.ys.data(), count, call.baseline, call.fill); break;
    case Kind::Circle: c.Circle(b[0], b[1], b[2]); break;
    case Kind::Text: c.Text(b[0], b[1], call.text); break;
  }
}

}  // namespace plat
