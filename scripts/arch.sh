# Sourced by the other scripts: which architecture the tests and the run use on this machine.
#   PLENQ_ARCH   i686 (the product) or x86_64; set it to x86_64 to force the 64-bit path.
#   PLENQ_BUILD  the build tree of that architecture, below PLENQ_ROOT.
# The product in build/dist/ is always the 32-bit program. A machine whose kernel cannot run
# 32-bit Linux programs can never start Wine's 32-bit loader: there the same sources are built
# for x86_64 in a tree of their own and tested under Wine's 64-bit loader.
PLENQ_ROOT=${PLENQ_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
plenq_can_run_32bit() {
    [ -x /lib/ld-linux.so.2 ] && /lib/ld-linux.so.2 --version >/dev/null 2>&1
}
if [ -z "${PLENQ_ARCH:-}" ]; then
    if plenq_can_run_32bit; then
        PLENQ_ARCH=i686
        PLENQ_ARCH_WHY="this machine runs 32-bit programs"
    else
        PLENQ_ARCH=x86_64
        PLENQ_ARCH_WHY="this machine cannot run 32-bit programs (the 32-bit loader does not start)"
    fi
else
    PLENQ_ARCH_WHY="PLENQ_ARCH is set"
fi
case "$PLENQ_ARCH" in
    i686) PLENQ_BUILD=build ;;
    x86_64) PLENQ_BUILD=build-x86_64 ;;
    *) echo "PLENQ_ARCH must be i686 or x86_64, not '$PLENQ_ARCH'" >&2; exit 2 ;;
esac
export PLENQ_ARCH PLENQ_ARCH_WHY PLENQ_BUILD PLENQ_ROOT
