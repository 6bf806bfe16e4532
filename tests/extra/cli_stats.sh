#!/usr/bin/env bash
# jurnal-cli stats as scripts read it: three TAB-separated sections (YEAR, BAND, MODE) each
# headed by its column names, a line per value, ALL with the sum, an empty line between them;
# years without contacts print 0, '-' counts contacts without a date, band or mode; a period
# by --from/--to; an empty log prints the headings and ALL 0; a bad date is a usage error.
# Usage: cli_stats.sh <jurnal-cli>
set -uo pipefail
cli=$1
. "$(dirname "$0")/clicheck.sh"
need_country_file

out=$("$cli" -C "$work" stats 2>"$work/err")
check "status on an empty log" 0 $?
check "an empty log" "YEAR${tab}CONTACTS
ALL${tab}0

BAND${tab}CONTACTS
ALL${tab}0

MODE${tab}CONTACTS
ALL${tab}0" "$out"

cat >"$work/log.adi" <<'ADI'
<ADIF_VER:5>3.1.4<EOH>
<CALL:6>DL1ABC<QSO_DATE:8>20230115<TIME_ON:4>1200<FREQ:6>14.074<MODE:2>CW<EOR>
<CALL:6>JA1XYZ<QSO_DATE:8>20230302<TIME_ON:4>1200<FREQ:5>7.074<MODE:3>FT8<EOR>
<CALL:5>DL2XX<QSO_DATE:8>20250210<TIME_ON:4>1200<FREQ:4>14.2<MODE:3>SSB<EOR>
<CALL:6>UA0ABC<QSO_DATE:8>20250220<TIME_ON:4>1200<BAND:4>70cm<MODE:3>ft8<EOR>
<CALL:4>W1AW<QSO_DATE:8>20250501<TIME_ON:4>1200<EOR>
ADI
"$cli" -C "$work" import "$work/log.adi" >/dev/null 2>&1 || { echo "FAILED: import"; fail=1; }

out=$("$cli" -C "$work" stats 2>"$work/err")
check "status" 0 $?
check "the whole log" "YEAR${tab}CONTACTS
2023${tab}2
2024${tab}0
2025${tab}3
ALL${tab}5

BAND${tab}CONTACTS
40M${tab}1
20M${tab}2
70CM${tab}1
-${tab}1
ALL${tab}5

MODE${tab}CONTACTS
CW${tab}1
FT8${tab}2
SSB${tab}1
-${tab}1
ALL${tab}5" "$out"
check "nothing on stderr" "" "$(cat "$work/err")"

out=$("$cli" -C "$work" stats --from 1.1.2025 --to 20.02.2025)
check "a period" "YEAR${tab}CONTACTS
2025${tab}2
ALL${tab}2

BAND${tab}CONTACTS
20M${tab}1
70CM${tab}1
ALL${tab}2

MODE${tab}CONTACTS
FT8${tab}1
SSB${tab}1
ALL${tab}2" "$out"

"$cli" -C "$work" stats --from 31.02.2025 >"$work/out" 2>"$work/err"
check "a date that is none" 2 $?
grep -q "31.02.2025" "$work/err" || { echo "FAILED: the bad date is not named"; fail=1; }
"$cli" -C "$work" stats extra >/dev/null 2>&1
check "an unknown argument" 2 $?
exit $fail
