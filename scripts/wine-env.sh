# Sourced by the other scripts: the project's own Wine prefix and settings.
PLENQ_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$PLENQ_ROOT/build/wineprefix}
export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all}
export LC_ALL=zh_CN.UTF-8
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
export PLENQ_XVFB_DISPLAY=${PLENQ_XVFB_DISPLAY:-:97}
