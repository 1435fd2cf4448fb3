#!/usr/bin/env bash
# Runs a test program on an X display of its own, as a desktop would show it:
# a virtual X server (Xvfb) on a free display number and a window manager
# (openbox), so that the main window has a title bar and takes the focus.
# The tests move and click the real pointer (xdotool). The server and the
# manager end with the program. A tool that is missing, or a server or a
# manager that does not come up, fails the run: these tests are never skipped.
#   run_on_x.sh <program> [its arguments]
set -euo pipefail

for tool in Xvfb openbox xdotool xprop; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "run_on_x.sh: $tool is not installed (tools/install-deps.sh installs it)" >&2
    exit 1
  fi
done

work=$(mktemp -d)
server=""
manager=""
finish() {
  stop
  rm -rf "$work"
}
trap finish EXIT

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local limit=$1
  shift
  local end=$((SECONDS + limit))
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}

stop() {
  [ -n "$manager" ] && kill "$manager" 2>/dev/null && wait "$manager" 2>/dev/null || true
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null || true
  manager=""
  server=""
}

# Starts Xvfb on a free display and openbox on it; false when either does not
# come up. Xvfb picks the display and writes its number, ended by a line end,
# once it takes clients; a server ending at the same time elsewhere can still
# take its socket away, so the display must also answer a client.
start() {
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  server=$!
  wait_for 300 sh -c "tail -c 1 '$work/display' | grep -qx ''" || return 1
  export DISPLAY=":$(tr -dc '0-9' <"$work/display")"
  wait_for 60 xprop -root || return 1
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  manager=$!
  # A manager that runs sets the root window's check property.
  wait_for 300 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
}

started=no
for attempt in 1 2 3 4 5; do
  if start; then
    started=yes
    break
  fi
  echo "run_on_x.sh: no X display with a window manager (attempt $attempt, display ${DISPLAY:-none})" >&2
  cat "$work/xvfb.log" "$work/openbox.log" >&2 2>/dev/null || true
  stop
done
[ "$started" = yes ] || exit 1

export QT_QPA_PLATFORM=xcb
status=0
"$@" || status=$?
exit "$status"
