#!/usr/bin/env bash
# Runs a Windows program under the project's Wine prefix: wine-run.sh PROGRAM.exe [ARGS...]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
DISPLAY=$("$PLENQ_ROOT/scripts/wine-up.sh")
export DISPLAY
exec wine "$@"
