# Shared by the tests that run the log book on a virtual display: sourced, not run.
# start_xvfb: a private Xvfb (its own display number, -noreset, no TCP listener) and XDG_RUNTIME_DIR under $dir.
# run_and_close APP [HOOK]: starts APP in $dir, waits for its frame, runs HOOK (a shell
# function, optional; $wid is the frame) while it is up, closes it with F10 and waits until it has ended.
start_xvfb() {
  display=$((100 + RANDOM % 800))
  Xvfb :$display -screen 0 1280x1024x24 -noreset -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=:$display
  export XDG_RUNTIME_DIR=$dir/xdg && mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
}

run_and_close() {
  local app=$1 hook=${2:-}
  (cd "$dir" && exec "$app") >"$dir/app.log" 2>&1 &
  local pid=$!
  wid=""  # seen by the hook
  for _ in $(seq 100); do
    wid=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1 || true)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || { echo "the main frame did not appear"; cat "$dir/app.log"; exit 1; }
  sleep 0.5
  [ -z "$hook" ] || "$hook"
  xdotool windowfocus --sync "$wid" key F10
  for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then echo "F10 did not end the program"; kill "$pid"; exit 1; fi
  wait "$pid"
}
