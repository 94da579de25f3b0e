# Sourced by the other scripts: the project's own Wine prefix and settings.
source "$(dirname "${BASH_SOURCE[0]}")/arch.sh"
export WINEPREFIX=${WINEPREFIX:-$PLENQ_ROOT/$PLENQ_BUILD/wineprefix}
if [ "$PLENQ_ARCH" = x86_64 ]; then
    export WINEARCH=win64
    case ":$PATH:" in *":$PLENQ_ROOT/scripts/wine64:"*) ;; *) export PATH="$PLENQ_ROOT/scripts/wine64:$PATH" ;; esac
else
    export WINEARCH=win32
fi
export WINEDEBUG=${WINEDEBUG:--all}
export LC_ALL=zh_CN.UTF-8
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
export PLENQ_XVFB_DISPLAY=${PLENQ_XVFB_DISPLAY:-:97}
