#!/usr/bin/env bash
# Runs the whole suite under Wine: one persistent wineserver, a virtual display if none.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
DISPLAY=$("$PLENQ_ROOT/scripts/wine-up.sh")
export DISPLAY
echo "test suite: $PLENQ_ARCH ($PLENQ_BUILD/)"
cd "$PLENQ_ROOT/$PLENQ_BUILD"
ctest --output-on-failure -j "$(nproc)" "$@"
