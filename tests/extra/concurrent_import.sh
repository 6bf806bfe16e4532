#!/usr/bin/env bash
# Three `jurnal-cli import` started together in a folder without a log, several rounds: each
# must succeed (one creates the log and loads it without keys, the others wait for it or add
# with the keys live), and the log must hold every contact of the three with its keys built.
set -euo pipefail
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work/xdg && mkdir -p -m 700 "$XDG_RUNTIME_DIR"
mkdir "$work/source"
(cd "$work/source" && "$cli" generate --count 20000 >/dev/null && "$cli" export >/dev/null)

for round in 1 2 3 4 5; do
  dir=$work/round$round
  mkdir "$dir" && cp "$work/source/jurnal.txt" "$dir/"
  pids=()
  for i in 1 2 3; do
    (cd "$dir" && exec "$cli" import >"$dir/out$i" 2>&1) &
    pids+=($!)
  done
  for i in 1 2 3; do
    wait "${pids[$((i - 1))]}" || { echo "round $round: import $i failed:"; cat "$dir/out$i"; exit 1; }
  done
  count=$(sqlite3 "$dir/JURNAL.db" 'SELECT count(*) FROM jurnal')
  keys=$(sqlite3 "$dir/JURNAL.db" "SELECT count(*) FROM sqlite_master WHERE type='index' AND tbl_name='jurnal'")
  integrity=$(sqlite3 "$dir/JURNAL.db" 'PRAGMA integrity_check')
  echo "round $round: $count contacts, $keys keys, $integrity"
  [ "$count" = 60000 ] && [ "$keys" = 6 ] && [ "$integrity" = ok ] || exit 1
done
