#!/usr/bin/env bash
# jurnal-cli as a command-line tool: help and version on stdout with status 0, usage errors on
# stderr with 2, failures with 1, -C on another folder, the progress line only on a terminal,
# restore refused under the folder's lock, imports and restore refusing anything but a regular
# file; and the log book's own --version without a display.
# Usage: cli_manners.sh <jurnal-cli> <jurnal>
set -uo pipefail
cli=$1 app=$2
. "$(dirname "$0")/clicheck.sh"
# expect STATUS STREAM(out|err|none) PATTERN -- command...: the status, and PATTERN (grep -E)
# in the stream named, with the other stream empty.
expect() {
  local status=$1 stream=$2 pattern=$3
  shift 4
  "$@" >"$work/out" 2>"$work/err"
  local rc=$?
  local ok=1
  [ "$rc" = "$status" ] || ok=0
  case $stream in
    out) grep -qE -- "$pattern" "$work/out" && [ ! -s "$work/err" ] || ok=0 ;;
    err) grep -qE -- "$pattern" "$work/err" && [ ! -s "$work/out" ] || ok=0 ;;
  esac
  if [ $ok = 0 ]; then
    echo "FAILED: $* -> status $rc (expected $status, '$pattern' on std$stream)"
    sed 's/^/  out: /' "$work/out"; sed 's/^/  err: /' "$work/err"
    fail=1
  fi
}

expect 0 out '^usage: jurnal-cli' -- "$cli" --help
expect 0 out '^usage: jurnal-cli' -- "$cli" -h
expect 0 out 'restore FILE' -- "$cli" help restore
expect 0 out '^jurnal-cli [0-9]+\.[0-9]+' -- "$cli" --version
expect 2 err '^usage: jurnal-cli' -- "$cli"
expect 2 err "unknown command 'bogus'" -- "$cli" bogus
expect 2 err "unknown command 'bogus'" -- "$cli" help bogus
expect 2 err "unknown option '--bogus'" -- "$cli" --bogus totals
expect 2 err 'needs a folder' -- "$cli" -C
expect 2 err 'usage: jurnal-cli generate' -- "$cli" -C "$work" generate --count x
expect 2 err 'usage: jurnal-cli restore FILE' -- "$cli" -C "$work" restore
expect 1 err 'jurnal-cli: .*/missing' -- "$cli" -C "$work/missing" totals
expect 1 err 'no log to back up' -- "$cli" -C "$work" backup
expect 0 out '^jurnal [0-9]+\.[0-9]+' -- env -u DISPLAY -u WAYLAND_DISPLAY "$app" --version
expect 0 out '^usage: jurnal \[FOLDER\]' -- env -u DISPLAY -u WAYLAND_DISPLAY "$app" --help

# -C works on the folder named, from anywhere; the progress line appears only on a terminal.
mkdir "$work/log"
expect 0 out '^120000 contacts added' -- "$cli" --dir "$work/log" generate --count 120000
[ -f "$work/log/JURNAL.db" ] || { echo "FAILED: -C did not put the log in its folder"; fail=1; }
if command -v script >/dev/null; then
  script -qec "'$cli' -C '$work/log' generate --count 60000" /dev/null >"$work/tty" 2>&1
  grep -q 'generate: 100%' "$work/tty" || { echo "FAILED: no progress line on a terminal"; cat -v "$work/tty"; fail=1; }
else
  echo "progress on a terminal not checked: script (bsdutils) is missing"
fi

# restore refuses while another program holds the folder's lock, and changes nothing.
expect 0 out '^backup written: backup/JURNAL-' -- "$cli" -C "$work/log" backup
set_file=$(ls "$work"/log/backup/JURNAL-*.db)
if command -v flock >/dev/null; then
  expect 1 err 'open in another program' -- flock -s "$work/log/.jurnal.lock" "$cli" -C "$work/log" restore "$set_file"
fi
expect 0 out '^restored from' -- "$cli" -C "$work/log" restore "$set_file"
# export and import take a file name: another text file in the same format, or ADIF by ending.
mkdir -p "$work/copy"
expect 0 out '^[0-9]+ contacts written to other.txt, 0 failures' -- "$cli" -C "$work/log" export other.txt
count=$(grep -oE '^[0-9]+' "$work/out")
[ "$(head -c 300 "$work/log/other.txt")" = "$(cd "$work/log" && "$cli" export >/dev/null && head -c 300 jurnal.txt)" ] ||
  { echo "FAILED: other.txt is not the text export"; fail=1; }
expect 0 out "^$count contacts added, 0 failures" -- "$cli" -C "$work/copy" import "$work/log/other.txt"
expect 2 err 'usage' -- "$cli" -C "$work/log" export other.txt --from 1.1.2000
expect 1 none '' -- "$cli" -C "$work/copy" import "$work/missing.txt"
grep -q 'missing.txt не открыт' "$work/err" || { echo "FAILED: a missing text file is not named"; fail=1; }
# Lines that are no contact fail with their line, the rest is added; changed contacts counted.
printf '1/1/04,,,UA\000AAA\r\nno commas\r\n31/02/04,,,R2B\r\n2/1/04,,-1e308,R3C\r\n' >"$work/bad.txt"
expect 1 none '' -- "$cli" -C "$work/copy" import "$work/bad.txt"
[ "$(cat "$work/out")" = "2 contacts added, 2 failures
first failure: line 2: неполная строка без даты и позывного
1 contacts had control characters replaced by blanks
1 dates rolled over into later days" ] || { echo "FAILED: refused lines not counted"; cat "$work/out"; fail=1; }
# Anything but a regular file is refused at once, with a message: a pipe nobody writes to blocked
# the import for ever, a device that never ends kept it busy at full speed.
mkfifo "$work/pipe.txt" "$work/pipe.adi"
for source in "$work/pipe.txt" "$work/pipe.adi" /dev/zero /dev/urandom; do
  expect 1 none '' -- timeout 10 "$cli" -C "$work/copy" import "$source"
  grep -q "$source не открыт: это не обычный файл" "$work/err" ||
    { echo "FAILED: import $source:"; cat "$work/err"; fail=1; }
done
expect 1 err 'copy: a folder, not a file' -- "$cli" -C "$work/log" restore "$work/copy"
expect 1 err 'pipe.adi: not a regular file' -- timeout 10 "$cli" -C "$work/log" restore "$work/pipe.adi"
exit $fail
