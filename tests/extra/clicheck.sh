# Shared by the tests that run jurnal-cli as a script reads it: sourced, not run, after
# `cli=$1`. Gives a scratch folder $work (removed on exit), $fail (1 once a check failed, the
# script's exit status), $tab, and:
# check WHAT WANT GOT: a failure when GOT differs from WANT, both shown with their tabs and
#   line ends made visible;
# need_country_file: skips the test (exit 77) without the packaged country file.
packaged=/usr/share/hamradio-files/cty.csv
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
tab=$'\t'

check() {
  if [ "$2" != "$3" ]; then
    echo "FAILED: $1"
    echo "  want: $(printf '%s' "$2" | cat -A)"
    echo "  got:  $(printf '%s' "$3" | cat -A)"
    fail=1
  fi
}

need_country_file() {
  [ -s "$packaged" ] || { echo "SKIPPED: no packaged country file (hamradio-files)"; exit 77; }
}
