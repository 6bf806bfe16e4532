#!/usr/bin/env bash
# Kills `jurnal-cli import` and `jurnal-cli generate` at random moments, about a minute in all
# (CRASH_SECONDS), each time in a fresh folder, and checks what the kill left: the file passes
# SQLite's integrity check, the log opens (a load killed before its keys were built has them
# rebuilt), and its contacts are an exact prefix of the input, byte for byte once exported.
set -euo pipefail
cli=$1
seconds=${CRASH_SECONDS:-45}
lines=300000
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work/xdg && mkdir -p -m 700 "$XDG_RUNTIME_DIR"

# The input of the imports, and what a whole generation gives, as exported text. The generator
# dates its contacts back from today, so a generation is compared only with a reference made on
# the same day (local and UTC): a run across midnight skips the rounds of the other day.
day() { date '+%F'; date -u '+%F'; }
mkdir "$work/source" "$work/reference"
(cd "$work/source" && "$cli" generate --count $lines --seed 3 >/dev/null && "$cli" export >/dev/null)
reference_day=$(day)
(cd "$work/reference" && "$cli" generate --count $lines --seed 5 >/dev/null && "$cli" export >/dev/null)
[ "$(day)" = "$reference_day" ] || reference_day=none

check() {  # folder, expected text, what was killed
  local dir=$1 expected=$2 what=$3
  local integrity
  integrity=$(sqlite3 "$dir/JURNAL.db" 'PRAGMA integrity_check' 2>&1)
  [ "$integrity" = ok ] || { echo "$what: integrity check: $integrity"; exit 1; }
  rm -rf "$work/check" && mkdir "$work/check" && cp "$dir"/JURNAL.db* "$work/check/"
  (cd "$work/check" && "$cli" export >"$work/export.out" 2>&1) ||
    { echo "$what: the log does not open or export"; cat "$work/export.out"; exit 1; }
  local count
  # Counted in the copy the export opened: a kill right after the file was made leaves it
  # without its table, which the next open creates.
  count=$(sqlite3 "$work/check/JURNAL.db" 'SELECT count(*) FROM jurnal')
  if ! head -n "$count" "$expected" | cmp -s - "$work/check/jurnal.txt"; then
    echo "$what: the $count contacts are not the first $count lines of the input"
    exit 1
  fi
  echo "$what: $count contacts, a prefix"
}

end=$((SECONDS + seconds))
round=0
while [ $SECONDS -lt $end ]; do
  round=$((round + 1))
  dir=$work/round$round
  mkdir "$dir"
  delay=$((RANDOM % 2)).$(printf %03d $((RANDOM % 1000)))
  if [ $((round % 2)) -eq 1 ]; then
    cp "$work/source/jurnal.txt" "$dir/"
    (cd "$dir" && exec "$cli" import >/dev/null 2>&1) &
    what="import killed after ${delay}s"
    expected=$work/source/jurnal.txt
  else
    (cd "$dir" && exec "$cli" generate --count $lines --seed 5 >/dev/null 2>&1) &
    what="generate killed after ${delay}s"
    expected=$work/reference/jurnal.txt
  fi
  pid=$!
  sleep "$delay"
  kill -9 $pid 2>/dev/null || true
  wait $pid 2>/dev/null || true
  if [ $((round % 2)) -eq 0 ] && [ "$(day)" != "$reference_day" ]; then
    echo "$what: not checked, the day is not the reference's"
    rm -rf "$dir"
    continue
  fi
  [ -f "$dir/JURNAL.db" ] || { echo "$what: nothing created yet"; rm -rf "$dir"; continue; }
  check "$dir" "$expected" "$what"
  rm -rf "$dir"
done
echo "$round kills, every log sound"
