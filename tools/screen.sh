# shellcheck shell=bash
# Sourced inside an Xvfb session by the scripts that take screenshots of the
# workbench (run.sh, screenshots.sh): waiting for the end of its start-up and
# capturing the screen once it has settled. The screen is 1024x768.

# screen_wait_started TRACE PID: waits (90 s at most) for the trace line
# written once the main window is shown; fails when PID ends first.
screen_wait_started() {
  local trace=$1 pid=$2 deadline=$((SECONDS + 90))
  until grep -aq " inicio InicializaSistema fim" "$trace" 2>/dev/null; do
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "velkapp ended before finishing its start-up (trace: $trace)" >&2
      return 1
    fi
    if ((SECONDS >= deadline)); then
      echo "velkapp did not finish its start-up within 90 s (trace: $trace)" >&2
      return 1
    fi
    sleep 0.2
  done
}

# screen_capture PNG: takes the screen when two captures in a row are the
# same (windows paint after what made them change), 30 s at most.
screen_capture() {
  local png=$1 work rc=0
  work=$(mktemp -d)
  _screen_settle "$work" && /usr/bin/convert -size 1024x768 -depth 8 "rgb:$work/b" "$png" || rc=$?
  rm -rf "$work"
  return "$rc"
}

_screen_settle() {
  local work=$1 deadline=$((SECONDS + 30))
  import -window root -depth 8 "rgb:$work/a"
  while :; do
    sleep 0.3
    import -window root -depth 8 "rgb:$work/b"
    cmp -s "$work/a" "$work/b" && return 0
    mv "$work/b" "$work/a"
    if ((SECONDS >= deadline)); then
      echo "the screen did not settle within 30 s" >&2
      return 1
    fi
  done
}
