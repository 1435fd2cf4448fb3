// The paced pictures of long runs (see run_redraws.h).
#include "display/run_redraws.h"

#include <array>
#include <memory>

#include "platform/held_canvas.h"
#include "platform/loop.h"
#include "platform/surfaces.h"

namespace sorvan {

namespace {

constexpr int kMaxWindow = 100;
constexpr long long kPictureInterval = 1000 / kRunPicturesPerSecond;

struct WindowPace {
  bool shown = false;       // a picture of this run was drawn
  long long shownAt = 0;    // when
  std::unique_ptr<plat::HeldCanvas> held;
};

int g_runDepth = 0;
std::array<WindowPace, kMaxWindow + 1> g_windows;

// Window w draws straight into its own canvas again; what is held is drawn
// first when `draw`, else forgotten.
void EndHolding(int w, bool draw) {
  WindowPace& pace = g_windows[w];
  if (!pace.held) return;
  if (draw) {
    pace.held->Release();
  } else {
    pace.held->Drop();
    pace.held->HandOverState();
  }
  plat::SetDrawingDetour(w, nullptr);
  pace.held.reset();
}

}  // namespace

RunRedraws::RunRedraws() {
  if (g_runDepth++ > 0) return;
  for (WindowPace& pace : g_windows) pace.shown = false;
  plat::SetBeforeWaitHook(ShowHeldRedraws);
}

RunRedraws::~RunRedraws() {
  if (--g_runDepth > 0) return;
  plat::SetBeforeWaitHook({});
  ShowHeldRedraws();
}

void BeginWholeRedraw(int w) {
  if (g_runDepth == 0 || w < 1 || w > kMaxWindow) return;
  WindowPace& pace = g_windows[w];
  const long long now = plat::Milliseconds();
  if (!pace.shown || now - pace.shownAt >= kPictureInterval) {
    // This picture is drawn; a held one would be covered by it.
    EndHolding(w, false);
    pace.shown = true;
    pace.shownAt = now;
    return;
  }
  if (pace.held) {
    pace.held->Drop();
    return;
  }
  pace.held = std::make_unique<plat::HeldCanvas>(plat::WindowCanvasBeneathDetour(w));
  plat::SetDrawingDetour(w, pace.held.get());
}

void ShowHeldRedraws() {
  for (int w = 1; w <= kMaxWindow; ++w) EndHolding(w, true);
}

}  // namespace sorvan
