#!/usr/bin/env bash
# Every command the README shows runs somewhere: `make test` in CI (which
# builds, so `make run` builds too), `make install` and `make package` through
# tests/packaging, `make screenshots` through the tool that
# tst_screenshots runs, and the troubleshooting commands here. A command added
# to the README without a check here fails this test, as does a missing picture.
set -uo pipefail
readme=${1:?usage: readme-commands.sh README.md}
status=0
fail() { echo "FAIL: $*"; status=1; }

# The commands in the README's code blocks, comments dropped.
mapfile -t commands < <(awk '/^```/{inside=!inside; next} inside{sub(/ *#.*/, ""); if (length) print}' "$readme")
[ ${#commands[@]} -gt 0 ] || fail "no commands found in $readme"

for command in "${commands[@]}"; do
  case "$command" in
    "make run" | "make test") ;; # CI runs make test
    "make install" | "make install PREFIX=/usr DESTDIR=/tmp/q" | "make package") ;; # tests/packaging runs both
    "lpstat -e")
      if lpstat -r 2>/dev/null | grep -qx 'scheduler is running'; then
        lpstat -e >/dev/null || fail "lpstat -e failed while CUPS runs"
      else
        echo "note: no CUPS scheduler, lpstat -e not run"
      fi ;;
    'fc-match "Liberation Sans"')
      fc-match "Liberation Sans" | grep -q '^LiberationSans' || fail 'fc-match "Liberation Sans" names no Liberation Sans file' ;;
    # The export and the programs that read it: tests/export runs these very
    # commands (tst_exportcommand, tst_exportreaders).
    "quillane export --format journal --output register.journal ~/Documents/Register" | \
    "hledger -f register.journal check" | "ledger -f register.journal --pedantic bal" | \
    "hledger -f main.journal import register.csv --rules-file /usr/share/quillane/quillane.csv.rules") ;;
    *) fail "README command without a check: $command" ;;
  esac
done
# Every picture it shows is one that `make screenshots` takes.
root=$(dirname "$readme")
while read -r picture; do
  [ -f "$root/$picture" ] || fail "README shows $picture, which does not exist"
done < <(grep -o '!\[[^]]*\]([^)]*)' "$readme" | sed 's/.*(\(.*\))/\1/')
echo "README commands checked: ${#commands[@]}"
exit $status
