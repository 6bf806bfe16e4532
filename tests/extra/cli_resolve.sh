#!/usr/bin/env bash
# jurnal-cli resolve and the places of the contacts as a user meets them: "N contacts resolved"
# word for word, every contact of a log an older version left (no table of places) resolved,
# the values an ADIF file brought kept through a resolve, and the ADIF export writing each place
# field once (COUNTRY_INTL in ADX only) so that a round trip neither loses nor doubles them.
# Usage: cli_resolve.sh <jurnal-cli>
set -uo pipefail
cli=$1
. "$(dirname "$0")/clicheck.sh"
need_country_file
cd "$work"

# Enough contacts for a pass into an empty table to count its summary once at the end.
"$cli" generate --count 12000 >/dev/null
summary() { sqlite3 JURNAL.db "SELECT (SELECT sum(contacts) FROM jurnal_seen) || ' ' || (SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'jurnal_country')"; }
check "places' summary after a load without it" "12000 3" "$(summary)"
check "resolve of a generated log" "12000 contacts resolved" "$("$cli" resolve)"
"$cli" resolve extra >/dev/null 2>&1
check "resolve with an argument" 2 $?

# A log as an older version left it: no table of places; all resolved again.
sqlite3 JURNAL.db 'DROP TABLE jurnal_country'
check "resolve of an older log" "12000 contacts resolved" "$("$cli" resolve)"
check "places after it" 12000 "$(sqlite3 JURNAL.db 'SELECT count(*) FROM jurnal_country')"
check "their summary" "12000 3" "$(summary)"

# A file's values are kept; the contact whose file said all five is not resolved again.
cat >in.adi <<'ADI'
<CALL:6>DL1ABC<QSO_DATE:8>20240115<TIME_ON:4>1305<FREQ:6>14.074<MODE:3>FT8<DXCC:3>230<CQZ:2>14<ITUZ:2>28<CONT:2>EU<PFX:3>DL1<EOR>
<CALL:6>JA1XYZ<QSO_DATE:8>20240115<TIME_ON:4>1306<FREQ:6>14.074<MODE:3>FT8<CQZ:2>26<EOR>
ADI
rm -f JURNAL.db JURNAL.db-wal JURNAL.db-shm
"$cli" import in.adi >/dev/null
check "resolve after the ADIF import" "1 contacts resolved" "$("$cli" resolve)"
check "the file's zone" 26 "$(sqlite3 JURNAL.db "SELECT cqz FROM jurnal_country c JOIN jurnal j ON j.id = c.contact WHERE j.radio = 'JA1XYZ'")"

"$cli" export out.adi >/dev/null
"$cli" export out.adx >/dev/null
for field in DXCC CQZ ITUZ CONT PFX COUNTRY; do
  check "$field in the ADI export" 2 "$(grep -o "<$field:" out.adi | wc -l)"
done
check "COUNTRY_INTL in ADI" 0 "$(grep -c 'COUNTRY_INTL' out.adi)"
check "COUNTRY_INTL in ADX" 2 "$(grep -o '<COUNTRY_INTL' out.adx | wc -l)"
grep -q '<CQZ:2>26' out.adi || { echo "FAILED: the file's zone not exported"; fail=1; }
germany=$(grep '^DL,' /usr/share/hamradio-files/cty.csv | cut -d, -f2)
grep -qF "<COUNTRY:${#germany}>$germany" out.adi || { echo "FAILED: COUNTRY not the file's English name"; fail=1; }
# Round trip: into a new log and out again, the same place fields, none kept twice beside.
mkdir again && cd again
"$cli" import ../out.adi >/dev/null
"$cli" export out.adi >/dev/null
# (Contacts of one minute may come out in either order.)
places() { grep -o '<\(DXCC\|CQZ\|ITUZ\|CONT\|PFX\|COUNTRY\):[^<]*' "$1" | sort; }
check "round trip" "$(places ../out.adi)" "$(places out.adi)"
check "place fields kept twice" 0 "$(sqlite3 JURNAL.db "SELECT count(*) FROM jurnal_extra WHERE name IN ('DXCC','CQZ','ITUZ','CONT','PFX')")"
exit $fail
