#!/usr/bin/env bash
# Starts the browser from build/dist under Wine. Without a display it starts Xvfb, waits for
# the main window, saves build/screenshot.png and keeps the browser running until Ctrl+C.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine-env.sh"
headless=0
{ [ -z "${DISPLAY:-}" ] || ! xdpyinfo -display "$DISPLAY" >/dev/null 2>&1; } && headless=1
DISPLAY=$("$PLENQ_ROOT/scripts/wine-up.sh")
export DISPLAY
cd "$PLENQ_ROOT/build/dist"
wine PlenqExplorer.exe "$@" &
pid=$!
if [ "$headless" = 1 ]; then
    for _ in $(seq 1 100); do
        xwininfo -root -tree 2>/dev/null | grep -q 'Plenq' && break
        sleep 0.2
    done
    sleep 1
    import -window root "$PLENQ_ROOT/build/screenshot.png" && echo "screenshot: build/screenshot.png"
    echo "The browser runs on the virtual display $DISPLAY; press Ctrl+C to end it."
fi
trap 'kill $pid 2>/dev/null; wineserver -k 2>/dev/null || true' INT TERM
wait $pid || true
