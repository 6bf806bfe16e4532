#!/usr/bin/env bash
# jurnal-cli stats as scripts read it: three TAB-separated sections (YEAR, BAND, MODE) each
# headed by its column names, a line per value, ALL with the sum, an empty line between them;
# years without contacts print 0, '-' counts contacts without a date, band or mode; a period
# by --from/--to; an empty log prints the headings and ALL 0; a bad date is a usage error.
# Usage: cli_stats.sh <jurnal-cli>
set -uo pipefail
cli=$1
[ -r /usr/share/hamradio-files/cty.csv ] || { echo "hamradio-files is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
t=$'\t'
check() {
  if [ "$2" != "$3" ]; then
    echo "FAILED: $1"
    echo "  want: $(printf '%s' "$2" | cat -A)"
    echo "  got:  $(printf '%s' "$3" | cat -A)"
    fail=1
  fi
}

out=$("$cli" -C "$work" stats 2>"$work/err")
check "status on an empty log" 0 $?
check "an empty log" "YEAR${t}CONTACTS
ALL${t}0

BAND${t}CONTACTS
ALL${t}0

MODE${t}CONTACTS
ALL${t}0" "$out"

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
check "the whole log" "YEAR${t}CONTACTS
2023${t}2
2024${t}0
2025${t}3
ALL${t}5

BAND${t}CONTACTS
40M${t}1
20M${t}2
70CM${t}1
-${t}1
ALL${t}5

MODE${t}CONTACTS
CW${t}1
FT8${t}2
SSB${t}1
-${t}1
ALL${t}5" "$out"
check "nothing on stderr" "" "$(cat "$work/err")"

out=$("$cli" -C "$work" stats --from 1.1.2025 --to 20.02.2025)
check "a period" "YEAR${t}CONTACTS
2025${t}2
ALL${t}2

BAND${t}CONTACTS
20M${t}1
70CM${t}1
ALL${t}2

MODE${t}CONTACTS
FT8${t}1
SSB${t}1
ALL${t}2" "$out"

"$cli" -C "$work" stats --from 31.02.2025 >"$work/out" 2>"$work/err"
check "a date that is none" 2 $?
grep -q "31.02.2025" "$work/err" || { echo "FAILED: the bad date is not named"; fail=1; }
"$cli" -C "$work" stats extra >/dev/null 2>&1
check "an unknown argument" 2 $?
exit $fail
