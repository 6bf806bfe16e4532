#!/usr/bin/env bash
# jurnal-cli awards as scripts read it: one TAB-separated line per band with contacts that count
# (BAND upper case as ADIF writes it, 70CM too), then ALL; the mode filter; a contact without an
# entity counting for nothing and one without a band in ALL only; a confirmation by LoTW
# counting, one by eQSL only when config.ini says so; the Challenge's band-points; bad arguments
# exit 2.
# Usage: cli_awards.sh <jurnal-cli>
set -uo pipefail
cli=$1
. "$(dirname "$0")/clicheck.sh"
need_country_file
cd "$work"

check "an empty log" "ALL	0	0" "$("$cli" awards dxcc)"

cat >in.adi <<'ADI'
<CALL:6>DL1ABC<QSO_DATE:8>20240115<TIME_ON:4>1305<FREQ:6>14.025<MODE:2>CW<EOR>
<CALL:8>dl1abc/p<QSO_DATE:8>20240116<TIME_ON:4>1305<FREQ:5>7.074<MODE:3>FT8<EOR>
<CALL:5>F5ABC<QSO_DATE:8>20240115<TIME_ON:4>1306<FREQ:5>14.20<MODE:3>SSB<EOR>
<CALL:6>JA1XYZ<QSO_DATE:8>20240115<TIME_ON:4>1307<FREQ:5>432.1<MODE:3>FT8<EOR>
<CALL:9>UA3AAA/MM<QSO_DATE:8>20240115<TIME_ON:4>1308<FREQ:5>21.20<MODE:3>SSB<EOR>
<CALL:4>W1AW<QSO_DATE:8>20240115<TIME_ON:4>1309<MODE:2>CW<EOR>
ADI
"$cli" import in.adi >/dev/null
# DL1ABC confirmed through LoTW, F5ABC through eQSL only.
sqlite3 JURNAL.db "UPDATE jurnal_country SET qsl = 2 WHERE contact = (SELECT id FROM jurnal WHERE radio = 'DL1ABC');
                   UPDATE jurnal_country SET qsl = 4 WHERE contact = (SELECT id FROM jurnal WHERE radio = 'F5ABC')"

check "dxcc" "$(printf '40M\t1\t0\n20M\t2\t1\n70CM\t1\t0\nALL\t4\t1')" "$("$cli" awards dxcc)"
check "dxcc, CW" "$(printf '20M\t1\t1\nALL\t2\t1')" "$("$cli" awards dxcc --mode cw)"
check "dxcc, phone" "$(printf '20M\t1\t0\nALL\t1\t0')" "$("$cli" awards dxcc --mode phone)"
check "wpx: DL1 once in any case and form" "$(printf '40M\t1\t0\n20M\t2\t1\n70CM\t1\t0\nALL\t4\t1')" \
  "$("$cli" awards wpx)"
check "wac" "$(printf '40M\t1\t0\n20M\t1\t1\n70CM\t1\t0\nALL\t3\t1')" "$("$cli" awards wac)"
check "challenge" "$(printf '40M\t1\t0\n20M\t2\t1\nALL\t3\t1')" "$("$cli" awards challenge)"
check "r15r: the ship counts for no republic" "ALL	0	0" "$("$cli" awards r15r)"

printf '[Confirmations]\nEqslCounts=ON\n' >config.ini
check "dxcc, eQSL counted" "$(printf '40M\t1\t0\n20M\t2\t2\n70CM\t1\t0\nALL\t4\t2')" "$("$cli" awards dxcc)"

for bad in "" "dxcc --mode ssb" "DXCC" "dxcc --mode" "dxcc extra"; do
  # shellcheck disable=SC2086
  "$cli" awards $bad >/dev/null 2>&1
  check "exit status of 'awards $bad'" 2 $?
done

# A log an older version left: contacts without places are named on stderr.
sqlite3 JURNAL.db 'DROP TABLE jurnal_country'
check "unresolved log, stdout" "ALL	0	0" "$("$cli" awards dxcc 2>/dev/null)"
"$cli" awards dxcc 2>&1 >/dev/null | grep -q "6 contacts have no DXCC entity" ||
  { echo "FAILED: no notice of unresolved contacts"; fail=1; }
exit $fail
