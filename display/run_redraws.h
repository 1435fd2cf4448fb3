// The pictures of a long run (a fit, an error analysis, a series): the run
// redraws its windows after every step, far more often than anyone can
// follow, and drawing each picture with the user's pens can cost more than
// the step itself. While a run lasts, a window shows at most
// kRunPicturesPerSecond of its whole redraws a second; the redraws between
// them are held back (recorded, not drawn), and the last one held is drawn
// when the run ends, or before the run waits for the person (a page, a
// message box). So the window always ends showing the picture of the run's
// final state, exactly as if every redraw had been drawn; the values the
// redraws compute (curves, areas) are computed as before.
//
// A whole redraw is one that begins by painting the window's background
// (DrawFrameAndAxes): whatever was drawn before it is covered, so a held
// picture may be dropped when the next whole redraw begins. Time is
// plat::Milliseconds(), which tests step by hand.
#pragma once
#include <functional>
#include <string>

namespace sorvan {

inline constexpr int kRunPicturesPerSecond = 4;

// A long run, for as long as the object lives. Runs nest (a fit inside an
// error analysis); the outermost one's end draws what is held.
class RunRedraws {
 public:
  RunRedraws();
  ~RunRedraws();
  RunRedraws(const RunRedraws&) = delete;
  RunRedraws& operator=(const RunRedraws&) = delete;
};

// Called as a whole redraw of window w begins: during a run it decides
// whether this picture is drawn or held back; outside a run it does nothing.
void BeginWholeRedraw(int w);

// Draws now every picture held back (the pictures of the run so far) and
// every picture owed, and sets the captions held back.
void ShowHeldRedraws();

// Whether a whole redraw of window w that began now would be drawn (always
// outside a run).
bool WholeRedrawDue(int w);

// A whole redraw of window w that a run leaves out because it would be held
// back: `draw` makes it when the run ends or waits for the person, or when
// OwedRedrawNow asks for it, unless a later whole redraw of w covers it
// first. Outside a run `draw` runs at once.
void OweWholeRedraw(int w, std::function<void()> draw);
// Makes the redraw of window w that is owed, if any, now.
void OwedRedrawNow(int w);

// While it lives, the fits of a long run that draws nothing between them but
// whole pictures (the refits of an error analysis) may end with their last
// picture still owed; any other fit makes it as it ends, before its caller
// draws on.
class PicturesOwedAcrossFits {
 public:
  PicturesOwedAcrossFits();
  ~PicturesOwedAcrossFits();
  PicturesOwedAcrossFits(const PicturesOwedAcrossFits&) = delete;
  PicturesOwedAcrossFits& operator=(const PicturesOwedAcrossFits&) = delete;
};
bool PicturesOwedAcrossFitsNow();

// Sets the caption of window w to the text `caption` makes. During a run a
// window's caption changes at most kRunPicturesPerSecond times a second; the
// last caption held back is set when the run ends or waits for the person.
// `caption` is called only when the caption is set: a caption held back and
// then replaced by a later one is never written out.
void SetRunCaption(int w, std::function<std::string()> caption);

}  // namespace sorvan
