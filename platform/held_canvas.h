// A canvas that keeps the primitives drawn on it, each with the state it was
// drawn in, and draws them later onto the canvas beneath it in the same
// order, so that the pixels are those of drawing them at once. A picture
// that is drawn again before anyone sees it costs its pixels only once:
// the paced redraws of a long run (display/run_redraws.h) and the pictures
// of spectrum windows that no one has seen yet (surfaces.h) are held so.
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/canvas.h"

namespace plat {

class HeldCanvas : public Canvas {
 public:
  // Measurements are those of `beneath`, in this canvas's state.
  explicit HeldCanvas(Canvas& beneath);

  void Line(double x1, double y1, double x2, double y2) override;
  void Polyline(const int* xs, const int* ys, int count) override;
  void Box(double x1, double y1, double x2, double y2) override;
  void FilledBox(double x1, double y1, double x2, double y2) override;
  void FilledBoxes(const ColouredBox* boxes, int count) override;
  void FilledPolygon(const int* xs, const int* ys, int count) override;
  void FilledProfile(const int* xs, const int* ys, int count, int baseline, int fillColour) override;
  void Circle(double centreX, double centreY, double radius) override;
  void Text(double x, double y, const std::string& text) override;
  // A picture file is drawn at once (whether it can be read is the answer),
  // after what is held, so that the order stays.
  bool Picture(const std::string& path, double x1, double y1, double x2, double y2) override;

  double TextWidth(const std::string& text) override;
  double TextHeight(const std::string& text) override;
  double CharWidth() override;
  double Width() override;
  double Height() override;
  // Nothing held is shown before it is drawn.
  void Flush() override {}

  // Forgets what is held (a whole redraw is about to cover it).
  void Drop();
  // Draws what is held onto the canvas beneath, in one drawing pass; the
  // canvas beneath keeps this canvas's state afterwards.
  void Release();
  // The canvas beneath takes this canvas's state (what the program set last).
  void HandOverState();
  bool Empty() const { return calls_.empty(); }
  // What is held: primitives, and points or boxes among them.
  std::size_t HeldCalls() const { return calls_.size(); }
  std::size_t HeldPoints() const { return points_; }

 private:
  enum class Kind { Line, Polyline, Box, FilledBox, FilledBoxes, FilledPolygon, FilledProfile, Circle, Text };
  struct Call {
    Kind kind;
    DrawState state;
    std::array<double, 4> box{};
    std::vector<int> xs, ys;
    std::vector<ColouredBox> boxes;
    int baseline = 0, fill = 0;
    std::string text;
  };

  Call& Keep(Kind kind);
  Call& Keep(Kind kind, const int* xs, const int* ys, int count);
  template <typename F>
  double Measured(F measure);
  void Draw(const Call& call);

  Canvas& beneath_;
  std::vector<Call> calls_;
  std::size_t points_ = 0;
};

}  // namespace plat
