# Sourced by the scripts that run Windows programs under wine: a wine prefix of the
# project's own (build/wine), wine's messages off, and one wine server for the whole script
# (stopped when it exits) instead of one per program.
# Expects to be sourced from the repository's root.
wine=/usr/lib/wine/wine64
export WINEPREFIX="$PWD/build/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"
/usr/lib/wine/wineserver -k 2>/dev/null || true
/usr/lib/wine/wineserver -p
trap '/usr/lib/wine/wineserver -k 2>/dev/null || true' EXIT
# Wine's own services start with the first program and live as long as the server. Started
# here (creating the prefix the first time), they hold no test's output open, which would
# keep ctest waiting for it.
"$wine" wineboot >/dev/null 2>&1
