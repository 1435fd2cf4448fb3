/*
 * Picks the lowest closed window number from 1, and refuses a number at or above kMainWindowNumber
 * with a noted message.
 */
#include "core/free_window.h"

#include "core/messages.h"
#include "core/model.h"

namespace sorvan {

int LowestFreeWindow() {
  int w = 1;
  while (Win[w].WindowOpen && w < kMaxWindows) ++w;
  // The loop stops at kMaxWindows without testing it, so an open last window gives kMaxWindows +
  // 1.
  if (Win[kMaxWindows].WindowOpen && w == kMaxWindows) w = kMaxWindows + 1;
  return w;
}

bool RefuseWhenNoFreeWindow(int w) {
  if (w < kMainWindowNumber) return false;
  ShowMessageNoted(MessageNoFreeWindow, w);
  return true;
}

}  // namespace sorvan
