#!/usr/bin/env bash
# Starts the log book in an empty folder on a virtual display, closes it with F10 and checks
# the settings file it leaves byte for byte (window positions are numbers whatever the display
# gives); then starts it again, closes it with F10 and checks that nothing but the same
# sections came back, and that no log file was created by merely starting.
set -euo pipefail
app=$1
dir=$(mktemp -d)
cleanup() { kill "${xvfb:-}" 2>/dev/null || true; rm -rf "$dir"; }
trap cleanup EXIT
. "$(dirname "$0")/xvfbapp.sh"
start_xvfb

expected='^\[Main\]\r
Maximize=No\r
XPos=-?[0-9]+\r
YPos=-?[0-9]+\r
Height=[0-9]+\r
Width=[0-9]+\r
\r
\[Preserved\]\r
Glo:UTSEDIT=\r
Glo:BAND=0\r
Glo:CQ=\r
Glo:Radio2=\r
Glo:SWKBD=\r
Glo:set_pom=\r
\r
\[__Dont_Touch_Me__\]\r
Sectors=0\r
$'

check() {
  python3 - "$dir/config.ini" "$expected" <<'PY'
import re, sys
data = open(sys.argv[1], 'rb').read().decode('latin-1')
if not re.fullmatch(sys.argv[2], data):
    print("config.ini differs:\n" + repr(data))
    sys.exit(1)
PY
}

run_and_close "$app"
check
first=$(cat "$dir/config.ini")
run_and_close "$app"
check
[ "$first" = "$(cat "$dir/config.ini")" ] || { echo "a second run changed the settings file"; exit 1; }
if ls "$dir" | grep -qi -e jurnal -e bonus; then echo "starting opened a log file:"; ls "$dir"; exit 1; fi
echo "settings file as expected"
