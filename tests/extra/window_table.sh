#!/usr/bin/env bash
# The build step that makes a window's table from its description: every member lands in the
# C++ table (texts escaped, tips left out as none, anchors and fonts spelt out), and a fault in
# a description stops the build with the file and the place, so that no tip, anchor or control
# is dropped silently.
# Usage: window_table.sh <cmake> <windowtable.cmake>
set -uo pipefail
cmake=$1
script=$2
. "$(dirname "$0")/clicheck.sh"

make_table() {
  printf '%s' "$1" > "$work/w.window.json"
  "$cmake" -DIN="$work/w.window.json" -DOUT="$work/w.window.h" -DNAME=w -P "$script" 2>"$work/err"
}

make_table '{
  "about": "a note for the reader",
  "caption": "Окно \"1\"",
  "font": {"family": "MS Sans Serif", "points": 8},
  "size": [200, 120],
  "resizable": false,
  "controls": [
    {"kind": "Prompt", "name": "A:PROMPT", "text": "&Имя", "rect": [8, 10, -1, -1]},
    {"kind": "Entry", "name": "A", "rect": [60, 8, 100, 12], "anchors": "MoveY|StretchX",
     "font": {"family": "Arial", "points": 9, "bold": true, "italic": true},
     "statusTip": "", "toolTip": "две\nстроки; c:\\путь\tи tab", "note": "for the reader"}
  ]
}'
check "a sound description is made" 0 $?
check "its table" '{"Окно \"1\"", {"MS Sans Serif", 8, false, false}, {200, 120}, false};
    {ControlKind::Prompt, "A:PROMPT", "&Имя", {8, 10, -1, -1}, Resizer::Fixed, {nullptr, 8, false, false},
     nullptr, nullptr},
    {ControlKind::Entry, "A", "", {60, 8, 100, 12}, Resizer::MoveY | Resizer::StretchX, {"Arial", 9, true, true},
     "", "две\nстроки; c:\\путь\tи tab"},' \
  "$(sed -n 's/^inline const WindowDesc kWindow = //p; /^    {ControlKind/,/^     .*},$/p' "$work/w.window.h")"

# Each fault: the sound description changed by a sed expression, and what the build is told.
sound='{"caption": "W", "size": [200, 120], "controls": [
  {"kind": "Entry", "name": "A", "rect": [60, 8, 100, 12], "toolTip": "t", "anchors": "MoveY"}]}'
while IFS='@' read -r change said; do
  make_table "$(printf '%s' "$sound" | sed "$change")"
  check "refused: $said (status)" 1 $?
  check "refused: $said" "$said" "$(tr -s ' \n' '  ' <"$work/err" |
    sed -E 's/.*w\.window\.json: //; s/ *Call Stack.*//; s/ *$//')"
done <<'CASES'
s/"toolTip"/"tooltip"/@controls 0: no member tooltip in a window description
s/"caption"/"title"/@no member title in a window description
s/"Entry"/"Entyr"/@controls 0: no control kind Entyr
s/"kind": "Entry", //@controls 0: no control kind
s/"name": "A", //@controls 0: no name
s/100, 12/100/@controls 0 rect: is not four numbers
s/100, 12/100.5, 12/@controls 0 rect 2: is not a whole number
s/"MoveY"/"MoveY|Down"/@controls 0: no anchor Down
s/"W"/5/@caption: is NUMBER, not STRING
s/"size": \[200, 120\], //@size 0: is not a whole number
s/"controls": \[/"controls": [], "x": [/@no member x in a window description
s/^{/{{/@not JSON: failed parsing json string: * Line 1, Column 2 Missing '}' or object member name
s/^{.*/[1]/@not a JSON object
CASES
exit $fail
