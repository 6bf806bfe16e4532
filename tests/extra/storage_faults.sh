#!/usr/bin/env bash
# Faults of the place the log lives in, brought about for real in a private mount namespace
# (unshare; the test is skipped where the system allows none):
# - a disk that fills during an import: the first failed write stops it, the contacts added
#   are a prefix of the file, the summary names the line to start again from, and the log is
#   still read (a report to another disk) while the disk stays full; generate stops too; an
#   ADIF import stops at the full disk and names it, after an earlier record that failed;
# - a folder on a read-only mount: the log opens read-only and is read, the import is refused
#   with its reason, and the file is left as it was.
set -euo pipefail
cli=$1
if [ "${JURNAL_IN_NAMESPACE:-}" != 1 ]; then
  if ! unshare -rm true 2>/dev/null; then
    echo "skipped: no private mount namespace here (unshare -rm)"
    exit 77
  fi
  exec env JURNAL_IN_NAMESPACE=1 unshare -rm bash "$(realpath "$0")" "$@"
fi
work=$(mktemp -d)
trap 'umount "$work/full" "$work/fulladif" "$work/readonly" 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work/xdg && mkdir -p -m 700 "$XDG_RUNTIME_DIR"
mkdir "$work/source" "$work/full" "$work/readonly" "$work/copy"
(cd "$work/source" && "$cli" generate --count 200000 >/dev/null && "$cli" export >/dev/null)

# A 48 MB disk: the 28 MB file leaves room for about half of the log, several commits.
mount -t tmpfs -o size=48m none "$work/full"
cp "$work/source/jurnal.txt" "$work/full/"
set +e
out=$(cd "$work/full" && "$cli" import 2>"$work/import.err")
rc=$?
set -e
echo "import on a full disk: rc $rc: $out"; cat "$work/import.err"
[ $rc = 1 ] || exit 1
[[ $out =~ ^([0-9]+)\ contacts\ added,\ stopped\ at\ line\ ([0-9]+) ]] || exit 1
added=${BASH_REMATCH[1]} line=${BASH_REMATCH[2]}
[ "$added" -gt 0 ] && [ "$line" = $((added + 1)) ] || { echo "no prefix: $added added, restart at $line"; exit 1; }
grep -q "disk is full" "$work/import.err" || { echo "the reason is missing"; exit 1; }
[ "$(sqlite3 -readonly "$work/full/JURNAL.db" 'PRAGMA integrity_check')" = ok ] || exit 1
# Still full: the log is read in place.
report=$(cd "$work/full" && "$cli" report date --from 1.1.1997 --to 31.1.1997 --pdf "$work/report.pdf" 2>&1)
echo "report while full: $report"
[[ $report == *" contacts, "* ]] || exit 1
set +e
(cd "$work/full" && "$cli" generate --count 50000 >"$work/generate.out" 2>&1)
rc=$?
set -e
echo "generate on a full disk: rc $rc: $(tr '\n' ' ' <"$work/generate.out")"
[ $rc = 1 ] && grep -q "generation stopped" "$work/generate.out" || exit 1
# The contacts added are the first lines of the file, byte for byte.
cp "$work"/full/JURNAL.db* "$work/copy/"
(cd "$work/copy" && "$cli" export >/dev/null)
[ "$(sqlite3 "$work/copy/JURNAL.db" 'SELECT count(*) FROM jurnal')" = "$added" ] || exit 1
head -n "$added" "$work/source/jurnal.txt" | cmp - "$work/copy/jurnal.txt"

# An ADIF import on a disk that fills, after a record that is no contact: the disk is named,
# the import stops there and the rest of the file is not counted as failures.
mkdir "$work/fulladif"
mount -t tmpfs -o size=48m none "$work/fulladif"
(cd "$work/source" && "$cli" export log.adi >/dev/null)
# The file lies outside the small disk, which only the log fills.
sed '0,/<EOH>/s//<EOH>\n<NAME:4>Ivan<EOR>/' "$work/source/log.adi" >"$work/log.adi"
set +e
out=$(cd "$work/fulladif" && "$cli" import "$work/log.adi" 2>"$work/adif.err")
rc=$?
set -e
echo "ADIF import on a full disk: rc $rc: $(tr '\n' ' ' <<<"$out")"; cat "$work/adif.err"
[ $rc = 1 ] || exit 1
[[ $out =~ ^([0-9]+)\ contacts\ added,\ 0\ duplicates\ skipped,\ ([0-9]+)\ failures ]] || exit 1
added=${BASH_REMATCH[1]} failed=${BASH_REMATCH[2]}
[[ $out == *"first failure: record 1: "* ]] || { echo "the earlier failure is not first"; exit 1; }
grep -q "disk is full" "$work/adif.err" || { echo "the disk is not named"; exit 1; }
[ "$added" -gt 0 ] && [ "$failed" -lt 20000 ] || { echo "the import did not stop: $failed failures"; exit 1; }
[ "$(sqlite3 -readonly "$work/fulladif/JURNAL.db" 'PRAGMA integrity_check')" = ok ] || exit 1
[ "$(sqlite3 -readonly "$work/fulladif/JURNAL.db" 'SELECT count(*) FROM jurnal')" = "$added" ] || exit 1
umount "$work/fulladif"

# A read-only mount of a folder holding a log and a jurnal.txt.
mount --bind "$work/source" "$work/readonly"
mount -o remount,bind,ro "$work/readonly"
before=$(sha256sum "$work/source/JURNAL.db")
report=$(cd "$work/readonly" && "$cli" report date --from 1.1.1997 --to 31.1.1997 --pdf "$work/report2.pdf" 2>&1)
echo "report on a read-only mount: $report"
[[ $report == *"Access Denied"* && $report == *" contacts, "* ]] || exit 1
set +e
out=$(cd "$work/readonly" && "$cli" import 2>&1)
rc=$?
set -e
echo "import on a read-only mount: rc $rc: $out"
[ $rc = 1 ] && [[ $out == *"attempt to write a readonly database"* ]] || exit 1
[ "$(sha256sum "$work/source/JURNAL.db")" = "$before" ] || { echo "the read-only log changed"; exit 1; }
echo "all faults handled"
