#!/usr/bin/env bash
# Starts the program under Xvfb on a private D-Bus session with the
# accessibility bus, and lets read-register-names.py read it the way a
# screen reader does. Exit 77 (skipped) only when the bus cannot start.
set -uo pipefail
program=${1:?usage: run-atspi-check.sh PROGRAM}
here=$(cd "$(dirname "$0")" && pwd)
skip() { echo "SKIP: $*"; exit 77; }

if [ "${1:-}" != "--inside" ]; then
  for tool in Xvfb dbus-run-session /usr/bin/python3; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/install-deps installs it)"
  done
  /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "python3-pyatspi is not installed"
  [ -x /usr/libexec/at-spi-bus-launcher ] || skip "at-spi2-core is not installed"
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  mkdir -p "$scratch/home" "$scratch/run" && chmod 700 "$scratch/run"
  export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" XDG_STATE_HOME="$scratch/home/.local/state"
  export XDG_DATA_HOME="$scratch/home/.local/share" XDG_RUNTIME_DIR="$scratch/run"
  dbus-run-session -- "$0" --inside "$program"
  exit $?
fi
program=$2

# A display of our own: Xvfb picks a free number and tells it on fd 3.
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$XDG_RUNTIME_DIR/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 50); do [ -s "$XDG_RUNTIME_DIR/display" ] && break; sleep 0.1; done
[ -s "$XDG_RUNTIME_DIR/display" ] || { kill "$xvfb" 2>/dev/null; skip "Xvfb did not start"; }
export DISPLAY=":$(cat "$XDG_RUNTIME_DIR/display")"

# The accessibility bus starts on demand; ask for its address to be sure it can.
if ! dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1; then
  kill "$xvfb" 2>/dev/null
  skip "the AT-SPI accessibility bus (org.a11y.Bus) cannot start"
fi

QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" >"$XDG_RUNTIME_DIR/program.log" 2>&1 &
app=$!
/usr/bin/python3 "$here/read-register-names.py" Quillane
status=$?
kill "$app" "$xvfb" 2>/dev/null
wait "$app" "$xvfb" 2>/dev/null
if [ $status -ne 0 ] && [ $status -ne 77 ]; then
  echo "--- program output"; cat "$XDG_RUNTIME_DIR/program.log"
fi
exit $status
