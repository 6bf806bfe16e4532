#!/usr/bin/env bash
# jurnal-cli who as scripts use it: one TAB-separated line per call (CALL DXCC CONT CQ ITU WPX
# ENTITY, then km and degrees with a locator), 0 and '-' for no entity, a line on stderr and
# status 1 for text that is no callsign after the others are printed, status 1 with a message
# when there is no country file; --version names the file in use and its version.
# Usage: cli_who.sh <jurnal-cli>
set -uo pipefail
cli=$1
. "$(dirname "$0")/clicheck.sh"
need_country_file

out=$("$cli" -C "$work" who UA9FAA ua0abc KH6/W1AW DL1ABC/MM IT9ABC KG4ABC 2>"$work/err")
check "status of known calls" 0 $?
check "lines of known calls" "UA9FAA${tab}54${tab}EU${tab}17${tab}30${tab}UA9${tab}European Russia
UA0ABC${tab}15${tab}AS${tab}18${tab}32${tab}UA0${tab}Asiatic Russia
KH6/W1AW${tab}110${tab}OC${tab}31${tab}61${tab}KH6${tab}Hawaii
DL1ABC/MM${tab}0${tab}-${tab}-${tab}-${tab}DL1${tab}-
IT9ABC${tab}248${tab}EU${tab}15${tab}28${tab}IT9${tab}Sicily
KG4ABC${tab}291${tab}NA${tab}5${tab}8${tab}KG4${tab}United States" "$out"
check "nothing on stderr" "" "$(cat "$work/err")"

# Text that is no callsign: said on stderr, the other calls still printed, status 1.
out=$("$cli" -C "$work" who "UA3 ABC" R2DX 12345 2>"$work/err")
check "status with a non-callsign" 1 $?
check "the good call still printed" "R2DX${tab}54${tab}EU${tab}16${tab}29${tab}R2${tab}European Russia" "$out"
check "stderr names each" "jurnal-cli who: 'UA3 ABC' is not a callsign
jurnal-cli who: '12345' is not a callsign" "$(cat "$work/err")"

# Distance and bearing: from --locator, else from [Station] Locator of config.ini.
out=$("$cli" -C "$work" who --locator KO85TS JA1ABC DL1ABC/MM)
check "with --locator" "JA1ABC${tab}339${tab}AS${tab}25${tab}45${tab}JA1${tab}Japan${tab}7343${tab}60
DL1ABC/MM${tab}0${tab}-${tab}-${tab}-${tab}DL1${tab}-${tab}-${tab}-" "$out"
printf '[Station]\nCallsign=R3ABC\nLocator=KO85TS\n' >"$work/config.ini"
out=$("$cli" -C "$work" who JA1ABC)
check "with [Station] Locator" "JA1ABC${tab}339${tab}AS${tab}25${tab}45${tab}JA1${tab}Japan${tab}7343${tab}60" "$out"
rm "$work/config.ini"
"$cli" -C "$work" who --locator ZZ99 JA1ABC >"$work/out" 2>"$work/err"
check "a locator that is not one" 2 $?
grep -q "'ZZ99' is not a locator" "$work/err" || { echo "FAILED: no message for a bad locator"; fail=1; }

# The file in use: the packaged one, then a newer one the operator put in the folder.
check "--version" "$packaged${tab}VER20230502" "$("$cli" -C "$work" who --version)"
sed 's/=VER20230502/=VER20991231/' "$packaged" >"$work/cty.csv"
check "--version with a newer file" "$work/cty.csv${tab}VER20991231" "$("$cli" -C "$work" who --version)"
# A damaged file in the folder: said on stderr, the packaged file used.
head -c 3000 "$packaged" >"$work/cty.csv"
out=$("$cli" -C "$work" who R2DX 2>"$work/err")
check "status with a damaged file" 0 $?
check "the packaged file answers" "R2DX${tab}54${tab}EU${tab}16${tab}29${tab}R2${tab}European Russia" "$out"
grep -q "$work/cty.csv" "$work/err" || { echo "FAILED: the damaged file is not named"; cat "$work/err"; fail=1; }
rm "$work/cty.csv"

# No country file at all.
JURNAL_PACKAGED_CTY=$work/none.csv "$cli" -C "$work" who R2DX >"$work/out" 2>"$work/err"
check "status without a country file" 1 $?
check "nothing printed without a country file" "" "$(cat "$work/out")"
grep -q "no country data" "$work/err" || { echo "FAILED: no message without a country file"; cat "$work/err"; fail=1; }
exit $fail
