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
rm -f "$out"
exit $rc
