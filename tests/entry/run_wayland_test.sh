#!/bin/sh
# Runs the contact form's key-mapping tests of tests_entry on a private headless Wayland
# compositor (weston's headless backend, its own runtime folder and socket), with the keyboard
# backend the program picks on Wayland; then starts the log book there with no X display and
# nothing but WAYLAND_DISPLAY set, and checks that it comes up as a Wayland client. Exit 77
# (skipped) when weston or Qt's Wayland platform is missing.
# Usage: run_wayland_test.sh <path of tests_entry> <path of jurnal>
set -u
exe=$1 app=$2
if ! command -v weston >/dev/null 2>&1; then
  echo "SKIPPED: weston is not installed (scripts/setup installs weston)"
  exit 77
fi
if ! ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1; then
  echo "SKIPPED: Qt's Wayland platform is not installed (scripts/setup installs qt6-wayland)"
  exit 77
fi

work=$(mktemp -d)
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"
socket=jurnal-test-$$
weston --backend=headless-backend.so --socket="$socket" --idle-time=0 --no-config >"$work/weston.log" 2>&1 &
. "$(dirname "$0")/privateserver.sh"
watch_server $!
wait_for_server weston "$work/weston.log" test -S "$XDG_RUNTIME_DIR/$socket"
echo "weston (headless) on $socket"
QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=$socket JURNAL_WAYLAND_TEST=1 "$exe" --gtest_filter='KeyMappingForm*' || exit 1

mkdir "$work/log"
env -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY="$socket" "$app" "$work/log" >"$work/app.log" 2>&1 &
app_pid=$!
sleep 3
if ! kill -0 "$app_pid" 2>/dev/null; then
  echo "the log book did not stay up on Wayland:"
  cat "$work/app.log"
  exit 1
fi
kill "$app_pid"
wait "$app_pid" 2>/dev/null
if [ ! -f "$work/log/.jurnal.lock" ]; then
  echo "the log book did not start in its data folder"
  exit 1
fi
echo "the log book runs as a Wayland client"
