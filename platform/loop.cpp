// The message loop, the waits of the dialog pages, key polls and plain waits.
#include "platform/loop.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QThread>
#include <chrono>

#include "platform/app.h"
#include "platform/forms.h"
#include "platform/ui_qt.h"

namespace plat {

namespace {
// When set, Sleep calls this instead of sleeping, in test mode or not.
std::function<void(int)> g_sleeper;
std::function<void()> g_beforeWait;
std::vector<int> g_sleepLog;
// Last key press that is not an auto-repeat, Esc stored as 27 and other keys as their Qt key code;
// PollKey reads it and resets it to 0, so each press is reported once.
int g_lastKey = 0;

// Notes the last key pressed anywhere, for the key polls of long runs.
class KeyWatcher : public QObject {
 protected:
  // Only observes: the event still goes on to its target through the base filter.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(event);
      if (!k->isAutoRepeat()) g_lastKey = k->key() == Qt::Key_Escape ? 27 : k->key();
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

namespace ui {
void WatchKeys() {
  static KeyWatcher* watcher = nullptr;
  // The filter is installed once, and only once an application object exists; a call before that
  // does nothing, so a later call installs it.
  if (!watcher && QCoreApplication::instance()) {
    watcher = new KeyWatcher;
    QCoreApplication::instance()->installEventFilter(watcher);
  }
}
}  // namespace ui
using ui::WatchKeys;

namespace ui {
void RunBeforeWaitHook() {
  // A hook does not run again through a wait it causes itself.
  static bool running = false;
  if (!g_beforeWait || running) return;
  running = true;
  // The copy keeps the running callable alive if the hook itself replaces or clears g_beforeWait.
  const std::function<void()> hook = g_beforeWait;
  hook();
  running = false;
}

int& KeyPollCounter() {
  static int count = 0;
  return count;
}
std::function<int(int)>& KeyPollHook() {
  static std::function<int(int)> hook;
  return hook;
}
}  // namespace ui

void RunMessageLoop() {
  WatchKeys();
  if (TestMode() || !MainWindowOpen()) {
    DoEvents();
    return;
  }
  QApplication::exec();
}

void WaitWhileOpen(int n, const std::function<void(int, int)>& onPass) {
  WatchKeys();
  ui::RunBeforeWaitHook();
  ui::PageWait modal(n);
  // The window is checked again on every pass; in test mode each pass takes one driver step and
  // rethrows an error it left pending, while a real wait blocks until an event arrives instead of
  // spinning.
  while (DialogWindowOpen(n)) {
    if (onPass) onPass(DialogWindowLeft(n), DialogWindowTop(n));
    if (TestMode()) {
      ui::driver_hooks::RunNextStepIn(n);
      RethrowPendingError();
    } else {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::AllEvents);
    }
  }
}

void WaitWhileOpen(int n, int& left, int& top) {
  WaitWhileOpen(n, [&](int l, int t) {
    left = l;
    top = t;
  });
}

void WaitWhileOpen(int n, std::int16_t& left, std::int16_t& top) {
  WaitWhileOpen(n, [&](int l, int t) {
    // Clamped before narrowing, so a position of 40000 is stored as 32767 rather than wrapping to
    // a negative value.
    left = static_cast<std::int16_t>(std::clamp(l, -32768, 32767));
    top = static_cast<std::int16_t>(std::clamp(t, -32768, 32767));
  });
}

int PollKey() {
  WatchKeys();
  if (TestMode()) {
    // Each test poll is numbered from 1 and the hook answers for that number; without a hook the
    // answer is 0, and any key other than 27 is reported as 0.
    int k = ++ui::KeyPollCounter();
    int key = ui::KeyPollHook() ? ui::KeyPollHook()(k) : 0;
    RethrowPendingError();
    return key == 27 ? 27 : 0;
  }
  static QElapsedTimer timer;
  // The timer is static and starts invalid, so the first poll always takes events; after that
  // polls at 0, 5 and 19 ms take events only at 0, and the next run is at 20 ms or later.
  if (!timer.isValid() || timer.elapsed() >= 20) {
    timer.restart();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  int key = g_lastKey;
  g_lastKey = 0;
  return key == 27 ? 27 : 0;
}

void DoEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  if (TestMode()) RethrowPendingError();
}

long long Milliseconds() {
  if (TestMode() && !ui::driver_hooks::RealClock()) return ui::driver_hooks::ClockMilliseconds();
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SetBeforeWaitHook(std::function<void()> hook) { g_beforeWait = std::move(hook); }

void Sleep(int milliseconds) {
  // Logged before the injected sleeper runs, so a test sees every requested wait; test mode never
  // sleeps for real, nor does a time of 0 or less.
  if (TestMode()) g_sleepLog.push_back(milliseconds);
  if (g_sleeper) {
    g_sleeper(milliseconds);
    return;
  }
  if (TestMode() || milliseconds <= 0) return;
  QThread::msleep(static_cast<unsigned long>(milliseconds));
}

void SetSleepFunction(std::function<void(int)> sleeper) { g_sleeper = std::move(sleeper); }
const std::vector<int>& SleepLog() { return g_sleepLog; }
void ClearSleepLog() { g_sleepLog.clear(); }

}  // namespace plat
