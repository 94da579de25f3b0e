#!/usr/bin/env bash
# Runs a Windows program under the project's Wine prefix: wine-run.sh PROGRAM.exe [ARGS...]
# The program's output goes through a file: Wine services started on the way would otherwise
# inherit our output pipe and keep a caller such as ctest waiting for its end.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
DISPLAY=$("$PLENQ_ROOT/scripts/wine-up.sh")
export DISPLAY
out=$(mktemp)
wine "$@" </dev/null >"$out" 2>&1
rc=$?
cat "$out"
# A test program that dies on the way (an unhandled fault) may still leave Wine with exit code
# 0: a test program that started its tests must also have printed their end.
if [ $rc -eq 0 ] && grep -q '^\[==========\] Running' "$out" &&
   ! grep -qE '^\[==========\] [0-9]+ tests? from .* ran\.' "$out"; then
    echo "wine-run.sh: $1 stopped before the end of its tests"
    rc=1
fi
rm -f "$out"
exit $rc
