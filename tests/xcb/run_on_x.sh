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
  # Only the two processes started here are ended, by their ids.
  [ -n "$manager" ] && kill "$manager" 2>/dev/null && wait "$manager" 2>/dev/null || true
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null || true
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

# Xvfb picks a free display and writes its number once it takes clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
if ! wait_for 120 grep -q '[0-9]' "$work/display"; then
  echo "run_on_x.sh: Xvfb did not start" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(tr -dc '0-9' <"$work/display")"

openbox --sm-disable >"$work/openbox.log" 2>&1 &
manager=$!
# A manager that runs sets the root window's check property.
if ! wait_for 120 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'; then
  echo "run_on_x.sh: openbox did not start" >&2
  cat "$work/openbox.log" >&2
  exit 1
fi

export QT_QPA_PLATFORM=xcb
status=0
"$@" || status=$?
exit "$status"
