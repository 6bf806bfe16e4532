# Shared by the tests that run on a display server of their own (Xvfb, weston): sourced, not
# run, after the server was started in the background and $work made.
# watch_server PID: on exit the server is ended and $work removed.
# wait_for_server NAME LOG TEST...: waits up to 10 s until the command TEST holds; when it does
#   not, or the server ends first, prints the server's LOG and exits 1.
watch_server() {
  server=$1
  trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$work"' EXIT INT TERM
}

wait_for_server() {
  name=$1 log=$2
  shift 2
  n=0
  while ! "$@"; do
    n=$((n + 1))
    if [ $n -gt 100 ] || ! kill -0 "$server" 2>/dev/null; then
      echo "$name did not start:"
      cat "$log"
      exit 1
    fi
    sleep 0.1
  done
}
