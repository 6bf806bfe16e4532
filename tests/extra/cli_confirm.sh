#!/usr/bin/env bash
# jurnal-cli confirm as a user meets it: the summary line word for word, the records not found
# written to the unmatched file in the log's folder, the report's last-QSL date kept in
# config.ini, the contact marked (kept fields and its confirmation bit), the same report a second
# time changing nothing, and exit 1 with nothing changed for a missing file or an HTML page.
# Usage: cli_confirm.sh <jurnal-cli>
set -uo pipefail
cli=$1
. "$(dirname "$0")/clicheck.sh"
need_country_file
cd "$work"

cat >log.adi <<'ADI'
<CALL:6>DL1ABC<QSO_DATE:8>20240115<TIME_ON:4>1305<FREQ:6>14.074<MODE:3>FT8<EOR>
<CALL:6>JA1XYZ<QSO_DATE:8>20240115<TIME_ON:4>1400<FREQ:5>7.010<MODE:2>CW<EOR>
<CALL:4>W1AW<QSO_DATE:8>20240116<TIME_ON:4>0900<FREQ:6>14.250<MODE:3>SSB<EOR>
ADI
"$cli" import log.adi >/dev/null || { echo "FAILED: the log was not imported"; exit 1; }

# Confirmed (10 minutes off), not confirmed yet (left alone), a callsign the log lacks, a time
# that is none: one marked, two not found.
cat >lotwreport.adi <<'ADI'
ARRL Logbook of the World Status Report
<PROGRAMID:4>LoTW
<APP_LoTW_LASTQSL:19>2024-02-01 10:11:12
<EOH>
<CALL:6>DL1ABC<BAND:3>20M<MODE:3>FT8<QSO_DATE:8>20240115<TIME_ON:6>131500<QSL_RCVD:1>Y<QSLRDATE:8>20240201<DXCC:3>230<EOR>
<CALL:6>JA1XYZ<BAND:3>40M<MODE:2>CW<QSO_DATE:8>20240115<TIME_ON:6>140000<QSL_RCVD:1>N<EOR>
<CALL:6>UA9XYZ<BAND:3>20M<MODE:3>SSB<QSO_DATE:8>20240116<TIME_ON:6>090000<QSL_RCVD:1>Y<EOR>
<CALL:4>W1AW<BAND:3>20M<MODE:3>SSB<QSO_DATE:8>20240116<TIME_ON:4>2460<QSL_RCVD:1>Y<EOR>
ADI
marks() {
  sqlite3 JURNAL.db "SELECT j.radio, e.name, e.value FROM jurnal_extra e JOIN jurnal j ON j.id = e.contact WHERE e.name LIKE 'LOTW%' ORDER BY 1, 2"
  sqlite3 JURNAL.db "SELECT j.radio, c.qsl FROM jurnal_country c JOIN jurnal j ON j.id = c.contact ORDER BY 1" 2>/dev/null
}
out=$("$cli" confirm lotwreport.adi 2>err.txt)
check "exit code with records not found" 0 $?
first=$(ls unmatched-*.adi 2>/dev/null | head -1)
check "the summary" "1 confirmed, 0 already confirmed, 0 ambiguous, 2 not found (file ./$first)" "$out"
check "records in the unmatched file" "UA9XYZ W1AW" "$(grep -o '<CALL:[0-9]*>[A-Z0-9]*' "$first" | sed 's/.*>//' | tr '\n' ' ' | sed 's/ $//')"
check "the next query's start" "LastQsl=2024-02-01 10:11:12" "$(grep -a '^LastQsl=' config.ini | tr -d '\r')"
check "the marked contact" "DL1ABC|LOTW_QSLRDATE|20240201
DL1ABC|LOTW_QSL_RCVD|Y
DL1ABC|2
JA1XYZ|0
W1AW|0" "$(marks)"

# The same report again: nothing changes.
before=$(marks)
out=$("$cli" confirm lotwreport.adi 2>>err.txt)
check "exit code of the second import" 0 $?
case "$out" in
  "0 confirmed, 1 already confirmed, 0 ambiguous, 2 not found (file ./unmatched-"*".adi)") ;;
  *) echo "FAILED: the second summary: got '$out'"; fail=1 ;;
esac
check "the log after the second import" "$before" "$(marks)"
check "unmatched files (none overwritten)" 2 "$(ls unmatched-*.adi | wc -l)"

# Everything found: the summary says 0 not found and names no file.
printf '<PROGRAMID:4>LoTW<EOH>\n<CALL:6>DL1ABC<BAND:3>20m<MODE:3>FT8<QSO_DATE:8>20240115<TIME_ON:4>1305<QSL_RCVD:1>Y<EOR>\n' >one.adi
check "all found" "0 confirmed, 1 already confirmed, 0 ambiguous, 0 not found" "$("$cli" confirm one.adi)"

# Unreadable input: exit 1, a reason on stderr, nothing changed, no unmatched file.
printf '<html><head><title>Logbook of the World</title></head><body>Username/password incorrect</body></html>\n' >error.adi
for file in error.adi missing.adi; do
  "$cli" confirm "$file" >out.txt 2>err.txt
  check "exit code for $file" 1 $?
  grep -q "$file" err.txt || { echo "FAILED: $file not named in the error: $(cat err.txt)"; fail=1; }
  check "output for $file" "" "$(cat out.txt)"
done
check "the log after unreadable input" "$before" "$(marks)"
check "unmatched files after unreadable input" 2 "$(ls unmatched-*.adi | wc -l)"
"$cli" confirm >/dev/null 2>&1
check "no file named" 2 $?
exit $fail
