#!/usr/bin/env bash
# Runs a command on a fresh Xvfb display of its own, with a window manager or bare:
#   with_x_server.sh [--wm COMMAND] -- COMMAND...
# The command sees DISPLAY, SDL_VIDEODRIVER=x11 and SHYGLIMPSE_TEST_X_SCREEN, the
# screen's pixels as the server holds them (an XWD file that Xvfb keeps up to date).
# Exit 77 (skipped) where Xvfb or the window manager is missing.
set -euo pipefail
wm=""
if [ "${1:-}" = "--wm" ]; then
  wm=$2
  shift 2
fi
[ "${1:-}" = "--" ] && shift
if ! command -v Xvfb >/dev/null; then
  echo "skipped: no Xvfb"
  exit 77
fi
if [ -n "$wm" ] && ! command -v "${wm%% *}" >/dev/null; then
  echo "skipped: no ${wm%% *}"
  exit 77
fi
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -fbdir "$work" -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
display=$(head -n1 "$work/display")
if [ -z "$display" ]; then
  cat "$work/xvfb.log"
  exit 1
fi
export DISPLAY=":$display" SDL_VIDEODRIVER=x11 SHYGLIMPSE_TEST_X_SCREEN="$work/Xvfb_screen0"
if [ -n "$wm" ]; then
  $wm >"$work/wm.log" 2>&1 &
  pids+=($!)
  sleep 1
fi
"$@"
