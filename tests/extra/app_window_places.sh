#!/usr/bin/env bash
# Under a real window manager (openbox on a private Xvfb), a window comes back where it was:
# five start/F10 cycles, each opening a journal window and the phonetics window, leave every
# window's section within one dialog unit of the first run (and the frame where the settings
# file put it), however tall the title bars the window manager adds. Exit 77 (skipped) when
# openbox, Xvfb or xdotool is missing.
set -uo pipefail
app=$1
for tool in Xvfb openbox xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed (scripts/setup installs xvfb, openbox and xdotool)"
    exit 77
  fi
done
. "$(dirname "$0")/xvfbapp.sh"
dir=$(mktemp -d)
wm=""
cleanup() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT
export LC_ALL=C.UTF-8
start_xvfb
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
sleep 1

printf '[Main]\r\nMaximize=No\r\nXPos=100\r\nYPos=20\r\nHeight=337\r\nWidth=454\r\n' >"$dir/config.ini"

# A journal window (F3) and the phonetics window (Shift+F2) opened while the frame is up.
open_windows() {
  sleep 0.2
  xdotool windowfocus --sync "$wid" key F3
  sleep 0.5
  xdotool key shift+F2
  sleep 0.5
}

# Prints "Section.Key=value" for the windows' sections.
entries() {
  python3 - "$dir/config.ini" <<'PY'
import sys
section = None
for line in open(sys.argv[1], encoding='latin-1', newline='').read().split('\r\n'):
    if line.startswith('['):
        section = line.strip('[]')
    elif '=' in line and section in ('Main', 'BrowseJurnal', 'phonetics'):
        print(section + '.' + line)
PY
}

run_and_close "$app" open_windows
first=$(entries)
for section in BrowseJurnal phonetics; do
  echo "$first" | grep -q "^$section.XPos" || { echo "no section $section was written:"; echo "$first"; exit 1; }
done
status=0
for cycle in 2 3 4 5; do
  run_and_close "$app" open_windows
  now=$(entries)
  python3 - "$cycle" "$first" "$now" <<'PY' || status=1
import sys
cycle, first, now = sys.argv[1], dict(l.split('=', 1) for l in sys.argv[2].split('\n')), dict(l.split('=', 1) for l in sys.argv[3].split('\n'))
expected = dict(first, **{'Main.XPos': '100', 'Main.YPos': '20'})
bad = [f"{k}: {v} -> {now.get(k)}" for k, v in expected.items()
       if k not in now or (v.lstrip('-').isdigit() and abs(int(now[k]) - int(v)) > 1) or (not v.lstrip('-').isdigit() and now[k] != v)]
if bad:
    print(f"cycle {cycle}: windows moved: " + '; '.join(bad))
    sys.exit(1)
PY
done
[ $status -eq 0 ] && echo "five cycles: every window within one dialog unit of its place"
exit $status
