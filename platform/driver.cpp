// The test driver: a script of steps taken in order wherever the program
// would wait for a person, direct actions on menus, toolbar and windows, and
// read-back of what the program shows.
#include "platform/driver.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QScreen>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <mutex>
#include <sstream>
#include <thread>

#include "platform/app.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/events.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/labels.h"
#include "platform/loop.h"
#include "platform/menus.h"
#include "platform/mouse.h"
#include "platform/qt_internal.h"
#include "platform/text.h"
#include "platform/toolbar.h"
#include "platform/ui_qt.h"

namespace plat {

namespace {

// One script entry. `kind` must equal what the waiting code asks for; answer steps carry `answer`
// and may carry `expectText`, page steps carry `action`. An empty `expectText` means any text is
// accepted.
struct Step {
  std::string kind;  // "message", "file", "font", "colour", "drag", "dialog:<kind>", or a page step
  std::string description;
  ui::driver_hooks::Answer answer;
  std::string expectText;
  std::function<void()> action;  // page steps
};

// Filled at the back by the script:: functions and taken from the front by RunNextStepIn and
// TakeAnswer, so steps run in the order they were queued.
std::deque<Step> g_script;

// Watchdog: a test that loops without end is stopped with a message instead
// of running until ctest's timeout. It counts the CPU time this process spent
// since the test began, not the time on the wall: a machine busy with other
// work slows a test down but adds nothing to its own CPU time, so a correct
// test is never stopped for the load beside it. A test that waits without
// working (a blocked read) is left to ctest's timeout, the outer limit.
// The limit lies inside the time ctest gives a test in continuous
// integration (1200 s, .ci/run): a test that works alone (CPU time never
// outruns the wall) is stopped before ctest would stop it, while one run by
// hand on a busy machine is stopped only for its own work. The longest fits
// and error runs under the sanitizers take well under a minute of CPU.
constexpr int kWatchdogCpuSeconds = 300;
// Atomic because the watchdog thread reads it while the test thread sets and clears it.
// ArmWatchdog sets it; Finish and DisarmWatchdog clear it.
std::atomic<long long> g_deadline{0};  // process CPU milliseconds; 0: unarmed
// Counts the CPU time of every thread in the process. When the clock cannot be read it gives 0,
// which is never above an armed deadline, so the watchdog then never fires.
long long ProcessCpuMilliseconds() {
  timespec t{};
  if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) return 0;
  return static_cast<long long>(t.tv_sec) * 1000LL + t.tv_nsec / 1000000;
}
// Each call moves the deadline, but the thread starts only once per process and is detached.
// Example: armed at 1,200 ms of CPU with 300 s, the deadline is 301,200; the thread sees it passed
// within about 250 ms of wall time after that.
void ArmWatchdog(int cpuSeconds) {
  g_deadline = ProcessCpuMilliseconds() + cpuSeconds * 1000LL;
  static std::once_flag started;
  std::call_once(started, [] {
    std::thread([] {
      for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        long long d = g_deadline.load();
        if (d != 0 && ProcessCpuMilliseconds() > d) {
          std::fprintf(stderr, "test driver watchdog: the test worked longer than allowed; stopped\n");
          std::fflush(stderr);
          // _Exit skips destructors and atexit handlers, so the process ends with code 3 even
          // while the test thread is stuck in its loop.
          std::_Exit(3);
        }
      }
    }).detach();
  });
}

// Lists the open dialog windows for failure messages. It walks them in reverse because
// OpenDialogWindows gives the innermost last. Pages {3, 7} give "7 '<caption>', 3 '<caption>'".
std::string OpenPages() {
  std::vector<int> pages = OpenDialogWindows();
  if (pages.empty()) return "none";
  std::string s;
  for (auto it = pages.rbegin(); it != pages.rend(); ++it) {
    if (!s.empty()) s += ", ";
    s += std::to_string(*it) + " '" + DialogCaption(*it) + "'";
  }
  return s;
}

// Every driver failure goes through here, so each message ends with the open pages and the last
// traced event. Being noreturn lets callers use it where a value would be returned.
[[noreturn]] void Fail(const std::string& what) {
  throw DriverFailure(what + " [open dialog windows, innermost first: " + OpenPages() +
                      "; last event: " + LastEvent() + "]");
}

void Push(Step s) { g_script.push_back(std::move(s)); }

// An empty `expectText` skips the text check in TakeAnswer.
void PushAnswer(const std::string& kind, const std::string& description, ui::driver_hooks::Answer a,
                const std::string& expectText = "") {
  Step s;
  s.kind = kind;
  s.description = description;
  s.answer = std::move(a);
  s.expectText = expectText;
  Push(std::move(s));
}

void PushPageStep(const std::string& description, std::function<void()> action) {
  Step s;
  s.kind = "page";
  s.description = description;
  s.action = std::move(action);
  Push(std::move(s));
}

// FindControlWindow gives 0 when no open dialog window holds the control. The failure text adds
// "(index)" only for an index of 0 or more.
int WindowOfControl(const std::string& name, int index) {
  int n = FindControlWindow(name, index);
  if (n == 0) Fail("no open dialog window holds control " + name + (index >= 0 ? "(" + std::to_string(index) + ")" : ""));
  return n;
}

// The last entry of OpenDialogWindows is the innermost page, the one that key presses and moves
// act on.
int InnermostPage() {
  std::vector<int> pages = OpenDialogWindows();
  if (pages.empty()) Fail("no dialog window is open");
  return pages.back();
}

// Formats a control for messages: ("ed111", -1) gives "ed111" and ("ed111", 2) gives "ed111(2)".
std::string Ctl(const std::string& name, int index) {
  return index >= 0 ? name + "(" + std::to_string(index) + ")" : name;
}

// Keyed by the poll number k; only the KeyPollHook installed by Reset reads it. A poll with no
// entry returns 0.
std::map<int, std::function<int()>> g_pollActions;

// The test clock: milliseconds, moved by the test only.
long long g_clock = 0;
// Added to g_clock at every key poll, before any action for that poll runs; 0 leaves the clock
// standing.
int g_clockStepAtPolls = 0;
// Read through the RealClock hook; Reset sets it back to false.
bool g_realClock = false;
// Set by SetScriptRefill and removed by Reset.
std::function<void(const std::string&, int)> g_refill;

// Lets the refill queue steps for a wait that found the script used up.
void Refill(const std::string& kind, int window) {
  // Runs only when no step is left, so a queued script always wins. Both consumers call this
  // before their own empty check, so steps the refill queues answer the current wait, and a refill
  // that queues nothing still fails it.
  if (g_script.empty() && g_refill) g_refill(kind, window);
}

}  // namespace

// ---- Hooks used by the waits and dialogs ----
namespace ui::driver_hooks {

long long ClockMilliseconds() { return g_clock; }
bool RealClock() { return g_realClock; }

// Called while page n waits for input; n is used only for the refill and the failure messages. The
// step's action finds its own window. DirectCall clears the Qt-entry depth while the action runs,
// so in test mode events it raises reach the sink unguarded and any exception goes straight to the
// test.
void RunNextStepIn(int n) {
  Refill("page", n);
  if (g_script.empty())
    Fail("dialog window " + std::to_string(n) + " '" + DialogCaption(n) +
         "' is waiting, but the script is used up");
  // The step is moved out before it runs, so an action that queues or consumes further steps sees
  // a consistent queue.
  Step step = std::move(g_script.front());
  g_script.pop_front();  // a mismatched step is used up too, so that it is reported once
  if (step.kind != "page")
    Fail("dialog window " + std::to_string(n) + " is waiting, but the next step is: " + step.description);
  ui::DirectCall direct;
  step.action();
}

// The kind must match exactly. The expected text is then checked as a substring of `detail`: with
// expectText "saved", the detail "File saved." passes and "Error" fails.
Answer TakeAnswer(const std::string& kind, const std::string& detail) {
  Refill(kind, 0);
  if (g_script.empty()) Fail("a " + kind + " dialog (" + detail + ") needs an answer, but the script is used up");
  Step step = std::move(g_script.front());
  g_script.pop_front();  // a mismatched step is used up too, so that it is reported once
  if (step.kind != kind)
    Fail("a " + kind + " dialog (" + detail + ") needs an answer, but the next step is: " + step.description);
  if (!step.expectText.empty() && detail.find(step.expectText) == std::string::npos)
    Fail("the " + kind + " dialog shows '" + detail + "', which does not contain '" + step.expectText + "'");
  return step.answer;
}

}  // namespace ui::driver_hooks

namespace detail {
// Returns false outside test mode and leaves `answer` untouched. Otherwise it consumes a
// "dialog:<kind>" step, the same kind that AnswerDialog queues. A cancelled answer gives an empty
// string.
bool ScriptedAnswer(const std::string& kind, std::string& answer) {
  if (!TestMode()) return false;
  ui::driver_hooks::Answer a = ui::driver_hooks::TakeAnswer("dialog:" + kind, kind);
  answer = a.cancel ? std::string() : a.text;
  return true;
}
}  // namespace detail

// ---- Script steps ----
namespace script {

void AnswerMessage(int answer, const std::string& textContains) {
  ui::driver_hooks::Answer a;
  a.number = answer;
  PushAnswer("message", "answer message box with " + std::to_string(answer), a, textContains);
}

void AnswerFile(const std::string& path) {
  ui::driver_hooks::Answer a;
  a.text = path;
  PushAnswer("file", "choose file " + path, a);
}

void AnswerNativeFile(const std::string& nativePath) {
  ui::driver_hooks::Answer a;
  a.text = nativePath;
  a.native = true;
  PushAnswer("file", "choose the file named " + nativePath, a);
}

void CancelFile() {
  ui::driver_hooks::Answer a;
  a.cancel = true;
  PushAnswer("file", "cancel file dialog", a);
}

void AnswerFont(const FontSpec& font) {
  ui::driver_hooks::Answer a;
  a.font = font;
  PushAnswer("font", "choose font " + font.name, a);
}

void CancelFont() {
  ui::driver_hooks::Answer a;
  a.cancel = true;
  PushAnswer("font", "cancel font dialog", a);
}

void AnswerColour(int colour) {
  ui::driver_hooks::Answer a;
  a.number = colour;
  PushAnswer("colour", "choose colour " + std::to_string(colour), a);
}

void CancelColour() {
  ui::driver_hooks::Answer a;
  a.cancel = true;
  PushAnswer("colour", "cancel colour dialog", a);
}

void AnswerDialog(const std::string& kind, const std::string& answer) {
  ui::driver_hooks::Answer a;
  a.text = answer;
  // An empty answer is queued as a cancel, and ScriptedAnswer returns an empty string for a
  // cancel, so both read back the same way.
  a.cancel = answer.empty();
  PushAnswer("dialog:" + kind, "answer " + kind + " dialog with '" + answer + "'", a);
}

void AnswerDrag(int dropX, int dropY) {
  ui::driver_hooks::Answer a;
  a.x = dropX;
  a.y = dropY;
  PushAnswer("drag", "drop outline at " + std::to_string(dropX) + "," + std::to_string(dropY), a);
}

void SetText(const std::string& name, int index, const std::string& text) {
  // Captures by value: the step runs later, after the caller's arguments are gone. The control's
  // window is looked up when the step runs, not when it is queued.
  PushPageStep("set text of " + Ctl(name, index) + " to '" + text + "'", [=] {
    plat::SetText(WindowOfControl(name, index), name, index, text);
  });
}

void SetValue(const std::string& name, int index, double value) {
  PushPageStep("set value of " + Ctl(name, index), [=] {
    plat::SetValue(WindowOfControl(name, index), name, index, value);
  });
}

// First clears every item, then selects each listed item and makes it the list index. An empty
// `items` leaves nothing selected. An out-of-range item fails only after the items before it have
// been selected.
void SelectItems(const std::string& name, int index, std::vector<int> items) {
  PushPageStep("select items of " + Ctl(name, index), [=] {
    int n = WindowOfControl(name, index);
    int count = ListCount(n, name, index);
    for (int i = 0; i < count; ++i) SetItemSelected(n, name, index, i, false);
    for (int i : items) {
      if (i < 0 || i >= count) Fail("list " + Ctl(name, index) + " has no item " + std::to_string(i));
      SetListIndex(n, name, index, i);
      SetItemSelected(n, name, index, i, true);
    }
  });
}

void Click(const std::string& name, int index) {
  PushPageStep("click " + Ctl(name, index), [=] {
    int n = WindowOfControl(name, index);
    // Enabled state is checked when the step runs, because the page may enable the control only
    // after earlier steps.
    if (!Enabled(n, name, index)) Fail("control " + Ctl(name, index) + " is disabled");
    ClickControl(n, name, index);
  });
}

void Key(KeyCode key) {
  // Any key other than Enter is sent as Escape.
  PushPageStep(key == KeyCode::Enter ? "press Enter" : "press Esc", [=] {
    ui::PressKey(InnermostPage(), key == KeyCode::Enter ? Qt::Key_Return : Qt::Key_Escape, false);
  });
}

void AltKey(char letter) {
  PushPageStep(std::string("press Alt+") + letter, [=] {
    // PressKey with its Alt flag returns false when no enabled button on the page takes that
    // letter.
    if (!ui::PressKey(InnermostPage(), letter, true))
      Fail(std::string("no enabled button takes Alt+") + letter);
  });
}

void MoveDialog(int left, int top) {
  PushPageStep("move the page to " + std::to_string(left) + "," + std::to_string(top), [=] {
    MoveDialogWindow(InnermostPage(), left, top);
  });
}

void Expect(std::function<bool()> predicate, const std::string& what) {
  PushPageStep("expect " + what, [=] {
    // The predicate runs at this point of the script, inside the wait, not when the step is
    // queued.
    if (!predicate()) Fail("expectation failed: " + what);
  });
}

void ClickSpectrum(int w, int x, int y, int button) {
  // The release is only the mouse state set to no buttons after MouseDown.
  PushPageStep("click spectrum window " + std::to_string(w), [=] {
    driver::MouseDown(w, x, y, button);
    SetTestMouseState(x, y, 0);
  });
}

void Run(std::function<void()> action, const std::string& what) {
  PushPageStep(what, std::move(action));
}

}  // namespace script

// ---- Direct actions and read-back ----
namespace driver {

// Returns the driver to a known state before a test. Test mode is switched on first so that the
// teardown runs under test rules. The watchdog is armed last.
void Reset() {
  SetTestMode(true);
  g_script.clear();
  g_pollActions.clear();
  g_clock = 0;
  g_clockStepAtPolls = 0;
  g_realClock = false;
  g_refill = nullptr;
  ui::KeyPollCounter() = 0;
  // Each poll moves the test clock first, then runs the action registered for poll k, under
  // DirectCall. Example: with StepClockAtKeyPolls(50) and EscAtKeyPoll(3), the third poll sees the
  // clock at 150 and returns 27.
  ui::KeyPollHook() = [](int k) {
    g_clock += g_clockStepAtPolls;
    auto it = g_pollActions.find(k);
    if (it == g_pollActions.end()) return 0;
    ui::DirectCall direct;
    return it->second();
  };
  DestroyAllWindows();
  // Deletes the widgets that DestroyAllWindows queued with deferred delete now, instead of in a
  // later event loop where they would outlive this Reset.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  CloseAll();
  ClearEventTrace();
  ClearSleepLog();
  SetSleepFunction({});
  ui::ResetDialogRecords();
  ui::ResetMouse();
  ArmWatchdog(kWatchdogCpuSeconds);
}

// The steps are described before the queue is cleared, so the message names them. The watchdog is
// disarmed before the throw, so a failing test does not leave it counting.
void Finish() {
  size_t left = g_script.size();
  std::string steps = DescribeSteps();
  g_script.clear();
  g_deadline = 0;
  if (left != 0) throw DriverFailure(std::to_string(left) + " script step(s) left unused: " + steps);
}

size_t StepsLeft() { return g_script.size(); }

std::string DescribeSteps() {
  std::string s;
  for (const Step& step : g_script) {
    if (!s.empty()) s += "; ";
    s += step.description;
  }
  return s;
}

void StepClock(int milliseconds) { g_clock += milliseconds; }
void StepClockAtKeyPolls(int milliseconds) { g_clockStepAtPolls = milliseconds; }
void UseRealClock(bool real) { g_realClock = real; }

void ArmWatchdogFor(int cpuSeconds) { ArmWatchdog(cpuSeconds); }

void DisarmWatchdog() { g_deadline = 0; }

// A second action for the same k replaces the first.
void AtKeyPoll(int k, std::function<int()> action) { g_pollActions[k] = std::move(action); }

void ClearRecords() {
  ClearEventTrace();
  ClearSleepLog();
  ui::ResetDialogRecords();
}

void SetScriptRefill(std::function<void(const std::string& kind, int window)> refill) {
  g_refill = std::move(refill);
}
void EscAtKeyPoll(int k) {
  // 27 is the key code of Esc.
  g_pollActions[k] = [] { return 27; };
}

// The check runs before anything is raised, so a grayed or missing item fails without running
// code. The event still passes through RaiseEvent, which refuses it while a page waits. DirectCall
// lets the handler's exceptions reach the test.
void ChooseMenu(int command) {
  std::string why;
  if (!ui::MenuCommandChoosable(command, why)) Fail("cannot choose menu command: " + why);
  ui::DirectCall direct;
  EventArgs args;
  args.index = 0;
  args.command = command;
  RaiseEvent("Form_MenuEvent", args);
}

// Same pattern as ChooseMenu: the button is checked first, then clicked with the Qt-entry depth
// cleared.
void ClickToolbar(int index) {
  std::string why;
  if (!ui::ToolbarButtonClickable(index, why)) Fail("cannot click the toolbar: " + why);
  ui::DirectCall direct;
  ui::ClickToolbarButtonNow(index);
}

void FocusWindow(int w) {
  if (!SpectrumWindowOpen(w)) Fail("spectrum window " + std::to_string(w) + " is not open");
  ui::DirectCall direct;
  ActivateSpectrumWindow(w);
}

void ResizeWindow(int w, int width, int height) {
  ui::SpectrumWindow* sw = ui::FindSpectrumWindow(w);
  if (!sw || !sw->sub) Fail("spectrum window " + std::to_string(w) + " is not open");
  // As when the user drags a corner: Qt resizes the window, the canvas makes
  // its new picture and raises ReSize itself, and the screen is repainted
  // when events are taken.
  sw->sub->resize(width, height);
  // An error that a handler left pending during the resize is thrown here, before DoEvents could
  // run more code on top of it.
  RethrowPendingError();
  DoEvents();
}

bool CloseWindow(int w) {
  ui::DirectCall direct;
  // The main window goes through a close request, whose result tells whether it closed. Only
  // spectrum windows have to be open first.
  if (w == kMainWindow) return RequestMainWindowClose();
  if (!SpectrumWindowOpen(w)) Fail("spectrum window " + std::to_string(w) + " is not open");
  return CloseSpectrumWindow(w);
}

void MouseDown(int w, int x, int y, int button, int shift) {
  if (!SpectrumWindowOpen(w)) Fail("spectrum window " + std::to_string(w) + " is not open");
  // The mouse state is set before the event, so handlers that read the mouse see this position and
  // button.
  SetTestMouseState(x, y, button);
  ui::DirectCall direct;
  EventArgs args;
  args.button = button;
  args.shift = shift;
  args.x = static_cast<float>(x);
  args.y = static_cast<float>(y);
  RaiseWindowEvent(w, "MouseDown", args);
}

void MouseMove(int w, int x, int y, int buttons, int shift) {
  if (!SpectrumWindowOpen(w)) Fail("spectrum window " + std::to_string(w) + " is not open");
  SetTestMouseState(x, y, buttons);
  ui::DirectCall direct;
  EventArgs args;
  args.button = buttons;
  args.shift = shift;
  args.x = static_cast<float>(x);
  args.y = static_cast<float>(y);
  RaiseWindowEvent(w, "MouseMove", args);
}

void MouseDownOnLabel(bool title, int L, int x, int y, int button) {
  LabelArray array = title ? LabelArray::Title : LabelArray::Annotation;
  // L is the label's index within the title or annotation array; a missing label fails before any
  // state changes.
  if (!LabelExists(array, L)) Fail(std::string(LabelArrayName(array)) + "(" + std::to_string(L) + ") does not exist");
  SetTestMouseState(x, y, button);
  ui::DirectCall direct;
  EventArgs args;
  args.index = L;
  args.button = button;
  args.x = static_cast<float>(x);
  args.y = static_cast<float>(y);
  RaiseEvent(std::string(LabelArrayName(array)) + "_MouseDown", args);
}

void SetMouse(int x, int y, int buttons) { SetTestMouseState(x, y, buttons); }

void Click(const std::string& name, int index) {
  int n = WindowOfControl(name, index);
  if (!Enabled(n, name, index)) Fail("control " + Ctl(name, index) + " is disabled");
  ui::DirectCall direct;
  ClickControl(n, name, index);
}

namespace {
// Indents two spaces per depth. Popups show no id and list their children one level deeper;
// separators print as "----".
void DescribeItems(std::ostringstream& out, const std::vector<MenuItemInfo>& items, int depth) {
  for (const MenuItemInfo& i : items) {
    out << std::string(static_cast<size_t>(depth) * 2, ' ');
    if (i.separator) {
      out << "----\n";
      continue;
    }
    out << i.text;
    if (!i.popup) out << " #" << i.id;
    if (!i.enabled) out << " [grayed]";
    if (i.checked) out << " [checked]";
    out << "\n";
    if (i.popup) DescribeItems(out, i.children, depth + 1);
  }
}
}  // namespace

std::string DescribeMenu() {
  std::ostringstream out;
  DescribeItems(out, MenuBarTree(), 0);
  return out.str();
}

std::string DescribeToolbar() {
  std::ostringstream out;
  // Toolbar buttons are numbered from 1, as ClickToolbar counts them.
  for (int i = 1; i <= ToolbarButtonCount(); ++i) {
    ToolbarButton b = ToolbarButtonAt(i);
    out << i << " ";
    if (b.style == ToolbarStyle::Separator) {
      out << "----\n";
      continue;
    }
    out << b.key << " '" << b.tooltip << "' image=" << b.image;
    if (b.style == ToolbarStyle::Check) out << " check value=" << b.value;
    if (!b.enabled) out << " [disabled]";
    out << "\n";
  }
  return out.str();
}

std::string DescribeWindows() {
  // Pending events are taken first, so captions, places and pictures are those the user would see.
  DoEvents();
  std::ostringstream out;
  // Windows 1 to 100 are scanned; numbers with no window are skipped.
  for (int w = 1; w <= 100; ++w) {
    ui::SpectrumWindow* sw = ui::FindSpectrumWindow(w);
    if (!sw) continue;
    out << w;
    if (QMdiSubWindow* sub = sw->sub) {
      out << " '" << sub->windowTitle().toStdString() << "' @" << sub->x() << "," << sub->y() << " "
          << sub->width() << "x" << sub->height();
      if (sub->isMinimized()) out << " [minimized]";
      if (sub->isMaximized()) out << " [maximized]";
      if (!sub->isVisible()) out << " [hidden]";
      if (sub->mdiArea() && sub->mdiArea()->activeSubWindow() == sub) out << " [active]";
    }
    // FNV-1a over the picture's pixels, row by row (rows may be padded).
    const QImage picture = detail::BackingImage(w)->convertToFormat(QImage::Format_RGB32);
    // The standard 64-bit FNV offset basis; the multiplier below is the 64-bit FNV prime.
    std::uint64_t digest = 1469598103934665603ull;
    for (int y = 0; y < picture.height(); ++y) {
      const uchar* row = picture.constScanLine(y);
      // RGB32 holds 4 bytes per pixel, so width*4 covers the pixels and leaves out row padding,
      // which could otherwise change the digest without the picture changing.
      for (int i = 0; i < picture.width() * 4; ++i) digest = (digest ^ row[i]) * 1099511628211ull;
    }
    out << " picture " << picture.width() << "x" << picture.height() << " #" << std::hex << digest << std::dec
        << "\n";
  }
  if (QMainWindow* main = ui::MainWindow()) out << "main '" << main->windowTitle().toStdString() << "'\n";
  return out.str();
}

std::string DescribeLabels(int w) {
  std::ostringstream out;
  for (LabelArray array : {LabelArray::Annotation, LabelArray::Title}) {
    for (int L : LabelIndices(array)) {
      // Labels are numbered in blocks of 100 per window: 1..100 belong to window 1, 101..200 to
      // window 2. L=205 gives 204/100+1 = 3.
      if ((L - 1) / 100 + 1 != w) continue;
      LabelSpec s = Label(array, L);
      out << LabelArrayName(array) << "(" << L << ") '" << ShownText(s.text, true) << "' @" << s.left << "," << s.top << " "
          << s.width << "x" << s.height << (s.transparent ? " transparent" : " opaque") << "\n";
    }
  }
  return out.str();
}

int PixelsNotShown(int w) {
  ui::SpectrumWindow* sw = ui::FindSpectrumWindow(w);
  if (!sw || !sw->canvas) Fail("spectrum window " + std::to_string(w) + " is not open");
  // The screen as the user sees it once the program waits for input again.
  DoEvents();
  QWidget* top = sw->canvas->window();
  // The canvas area in top-level coordinates, clipped to the top-level window, so only what that
  // window can show is grabbed.
  QRect area = QRect(sw->canvas->mapTo(top, QPoint(0, 0)), sw->canvas->size()).intersected(top->rect());
  if (area.isEmpty()) return 0;
  QImage shown = QGuiApplication::primaryScreen()
                     ->grabWindow(top->winId(), area.x(), area.y(), area.width(), area.height())
                     .toImage()
                     .convertToFormat(QImage::Format_RGB32);
  QImage picture = detail::BackingImage(w)->convertToFormat(QImage::Format_RGB32);
  int differing = 0;
  for (int y = 0; y < area.height(); ++y)
    for (int x = 0; x < area.width(); ++x) {
      bool inPicture = x < picture.width() && y < picture.height();
      // A pixel counts as differing when it is missing from the grab, lies outside the picture, or
      // has a different colour. Example: a 200x100 canvas showing a 200x90 picture has at least
      // 2,000 differing pixels from the last 10 rows.
      if (y >= shown.height() || x >= shown.width() || !inPicture || shown.pixel(x, y) != picture.pixel(x, y))
        ++differing;
    }
  return differing;
}

int PaintCount(int w) {
  ui::SpectrumWindow* sw = ui::FindSpectrumWindow(w);
  // Read as it stands; no events are taken, so paints still pending are not counted.
  return sw ? sw->paints : -1;
}

int MainWindowPixelsStale() {
  QMainWindow* main = ui::MainWindow();
  if (!main) Fail("the main window is not open");
  DoEvents();
  // The screen grab shows what is actually on screen, while grab() below renders the widgets
  // fresh; any difference is something stale left on the screen.
  const QImage shown = QGuiApplication::primaryScreen()
                           ->grabWindow(main->winId(), 0, 0, main->width(), main->height())
                           .toImage()
                           .convertToFormat(QImage::Format_RGB32);
  const QImage fresh = main->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // When the two sizes differ, every pixel of the window is counted as differing.
  if (shown.size() != fresh.size()) return main->width() * main->height();
  int differing = 0;
  for (int y = 0; y < fresh.height(); ++y)
    for (int x = 0; x < fresh.width(); ++x) differing += shown.pixel(x, y) != fresh.pixel(x, y);
  return differing;
}

}  // namespace driver
}  // namespace plat
