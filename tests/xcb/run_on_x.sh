#!/usr/bin/env bash
# Runs a test program on an X display of its own, as a desktop would show it:
# a virtual X server (Xvfb) on a free display number and a window manager
# (openbox), so that the main window has a title bar and takes the focus.
# The tests move and click the real pointer (xdotool). The server and the
# manager end with the program. A tool that is missing, or a server or a
# manager that does not come up, fails the run: these tests are never skipped.
#   run_on_x.sh <program> [its arguments]
#
# Nothing here waits a fixed time: every wait polls for a state and ends as
# soon as it holds, or as soon as the process it waits on has died, so a busy
# machine makes a run slower but never makes it fail or hang. The limits are
# as long as ctest gives a test; they only stop a wait on a process that
# lives but never answers.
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
program=""
finish() {
  [ -n "$program" ] && kill "$program" 2>/dev/null && wait "$program" 2>/dev/null || true
  stop
  rm -rf "$work"
}
trap finish EXIT

# Whether process $1 still runs (one that ended and waits to be reaped does not).
alive() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  [ "${stat%% *}" != Z ]
}

# Waits up to $1 seconds for the command after $2 to succeed while process $2
# runs. Fails at once, saying so, when that process has died.
wait_for() {
  local limit=$1 pid=$2
  shift 2
  local end=$((SECONDS + limit))
  until "$@" >/dev/null 2>&1; do
    if ! alive "$pid"; then
      echo "run_on_x.sh: process $pid ($(what "$pid")) ended while waiting for: $*" >&2
      return 1
    fi
    if [ "$SECONDS" -ge "$end" ]; then
      echo "run_on_x.sh: gave up after $limit s waiting for: $*" >&2
      return 1
    fi
    sleep 0.1
  done
}

what() {
  case $1 in
    "$server") echo "Xvfb" ;;
    "$manager") echo "openbox" ;;
    *) echo "the test program" ;;
  esac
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
# take its socket away, so the display must also answer a client. The server
# never resets: without -noreset it starts over each time its last client
# leaves (the probes below are such clients), and a manager connecting during
# that reset is refused or loses the root window it set up.
start() {
  : >"$work/display"
  Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  server=$!
  wait_for 300 "$server" sh -c "tail -c 1 '$work/display' | grep -qx ''" || return 1
  export DISPLAY=":$(tr -dc '0-9' <"$work/display")"
  wait_for 300 "$server" xprop -root || return 1
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  manager=$!
  # A manager that runs sets the root window's check property.
  wait_for 300 "$manager" sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' || return 1
  alive "$server" || { echo "run_on_x.sh: Xvfb ended as openbox started" >&2; return 1; }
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

# The program runs while the server and the manager run: should either die,
# the program is ended with a message rather than left waiting for a focus or
# a click that can no longer come until ctest's timeout.
export QT_QPA_PLATFORM=xcb
"$@" &
program=$!
while alive "$program"; do
  for pid in "$server" "$manager"; do
    if ! alive "$pid"; then
      echo "run_on_x.sh: $(what "$pid") ended during the tests; the test program is stopped" >&2
      cat "$work/xvfb.log" "$work/openbox.log" >&2 2>/dev/null || true
      kill "$program" 2>/dev/null || true
      wait "$program" 2>/dev/null || true
      program=""
      exit 1
    fi
  done
  sleep 0.2
done
status=0
wait "$program" || status=$?
program=""
exit "$status"
