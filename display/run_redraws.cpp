// The paced pictures of long runs (see run_redraws.h).
#include "display/run_redraws.h"

#include <array>
#include <memory>
#include <utility>

#include "platform/forms.h"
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
  std::function<void()> owed;  // a picture left out, made when it is wanted
  bool captioned = false;      // a caption of this run was set
  long long captionedAt = 0;   // when
  std::function<std::string()> caption;  // the caption held back
};

bool Due(bool done, long long at, long long now) { return !done || now - at >= kPictureInterval; }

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
  for (WindowPace& pace : g_windows) {
    pace.shown = false;
    pace.captioned = false;
  }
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
  // Whatever was owed is covered by this picture.
  pace.owed = nullptr;
  const long long now = plat::Milliseconds();
  if (Due(pace.shown, pace.shownAt, now)) {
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
  for (int w = 1; w <= kMaxWindow; ++w) {
    OwedRedrawNow(w);
    EndHolding(w, true);
    WindowPace& pace = g_windows[w];
    if (pace.caption) {
      const std::function<std::string()> caption = std::move(pace.caption);
      pace.caption = nullptr;
      plat::SetCaption(w, caption());
    }
  }
}

bool WholeRedrawDue(int w) {
  if (g_runDepth == 0 || w < 1 || w > kMaxWindow) return true;
  return Due(g_windows[w].shown, g_windows[w].shownAt, plat::Milliseconds());
}

void OweWholeRedraw(int w, std::function<void()> draw) {
  if (g_runDepth == 0 || w < 1 || w > kMaxWindow) {
    if (draw) draw();
    return;
  }
  g_windows[w].owed = std::move(draw);
}

namespace {
int g_owedAcrossFits = 0;
}  // namespace

PicturesOwedAcrossFits::PicturesOwedAcrossFits() { ++g_owedAcrossFits; }
PicturesOwedAcrossFits::~PicturesOwedAcrossFits() { --g_owedAcrossFits; }
bool PicturesOwedAcrossFitsNow() { return g_owedAcrossFits > 0; }

void OwedRedrawNow(int w) {
  if (w < 1 || w > kMaxWindow || !g_windows[w].owed) return;
  const std::function<void()> draw = std::move(g_windows[w].owed);
  g_windows[w].owed = nullptr;
  draw();
}

void SetRunCaption(int w, std::function<std::string()> caption) {
  if (g_runDepth == 0 || w < 1 || w > kMaxWindow) {
    plat::SetCaption(w, caption());
    return;
  }
  WindowPace& pace = g_windows[w];
  const long long now = plat::Milliseconds();
  if (Due(pace.captioned, pace.captionedAt, now)) {
    pace.captioned = true;
    pace.captionedAt = now;
    pace.caption = nullptr;
    plat::SetCaption(w, caption());
    return;
  }
  pace.caption = std::move(caption);
}

}  // namespace sorvan
