#!/usr/bin/env bash
# The log book and its backups: while it runs it holds the folder's lock, so jurnal-cli restore
# refuses and leaves the log alone; closing it writes one backup set of a changed log into
# backup/, and closing it again after only looking at the log (the journal window open) writes
# none.
# Usage: app_backup_on_close.sh <jurnal> <jurnal-cli>
set -euo pipefail
app=$1 cli=$2
dir=$(mktemp -d)
cleanup() { kill "${xvfb:-}" 2>/dev/null || true; rm -rf "$dir"; }
trap cleanup EXIT
. "$(dirname "$0")/xvfbapp.sh"
start_xvfb

"$cli" -C "$dir" generate --count 2000 >/dev/null
"$cli" -C "$dir" totals >/dev/null
"$cli" -C "$dir" backup "$dir/saved" >/dev/null
"$cli" -C "$dir" generate --count 10 >/dev/null

try_restore() {
  if "$cli" -C "$dir" restore "$(ls "$dir"/saved/JURNAL-*.db)" >"$dir/restore.out" 2>&1; then
    echo "restore ran while the log book was open:"; cat "$dir/restore.out"; exit 1
  fi
  grep -q "open in another program" "$dir/restore.out" || { cat "$dir/restore.out"; exit 1; }
}
run_and_close "$app" try_restore
[ "$(sqlite3 "$dir/JURNAL.db" 'select count(*) from jurnal')" = 2010 ] || { echo "the log changed"; exit 1; }
sets=$(ls "$dir"/backup/JURNAL-*.db | wc -l)
[ "$sets" = 1 ] || { echo "closing wrote $sets sets, expected 1"; ls -l "$dir/backup"; cat "$dir/app.log"; exit 1; }
[ "$(sqlite3 "$(ls "$dir"/backup/JURNAL-*.db)" 'select count(*) from jurnal')" = 2010 ] || { echo "bad set"; exit 1; }

open_journal() {
  xdotool windowfocus --sync "$wid" key F3
  sleep 1
}
run_and_close "$app" open_journal
grep -q '^\[BrowseJurnal\]' "$dir/config.ini" || { echo "the journal window did not open"; exit 1; }
sets=$(ls "$dir"/backup/JURNAL-*.db | wc -l)
[ "$sets" = 1 ] || { echo "closing with an unchanged log wrote another set"; ls -l --full-time "$dir" "$dir/backup"; exit 1; }
echo "backup on closing as expected"
