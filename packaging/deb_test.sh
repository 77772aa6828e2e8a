#!/usr/bin/env bash
# Makes the .deb from a build, installs it with dpkg -i, checks that both programs are on
# the PATH and run, that the menu entry and the sample are in place, and removes the
# package again. Needs root; leaves alone a machine where a tarvelo package is installed.
#   deb_test.sh <build folder>
set -euo pipefail
build=$(realpath "$1")
if [[ $(id -u) -ne 0 ]]; then
  echo "SKIP: installing the .deb needs root (dpkg -i); run the test command as root to try it"
  exit 0
fi
if [[ "$(dpkg-query -W -f='${Status}' tarvelo 2>/dev/null || true)" == "install ok installed" ]]; then
  echo "SKIP: a tarvelo package is already installed here; it is left as it is"
  exit 0
fi

work=$(mktemp -d)
installed=""
cleanup() {
  [[ -n "$installed" ]] && dpkg -r tarvelo >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log" >&2
  fail "cpack could not make the .deb"
}
deb=$(echo "$work"/tarvelo_*.deb)
dpkg-deb -f "$deb" Depends | grep -q 'libqt6widgets6' || fail "the package does not depend on libqt6widgets6"
dpkg -i "$deb" >/dev/null || fail "dpkg -i $deb failed"
installed=yes
[[ "$(command -v tarvelo)" == /usr/bin/tarvelo ]] || fail "tarvelo is not on the PATH"
[[ "$(command -v tarvelo-cli)" == /usr/bin/tarvelo-cli ]] || fail "tarvelo-cli is not on the PATH"
tarvelo-cli --help >"$work/help.txt" || fail "tarvelo-cli --help failed"
grep -q '^Uso: tarvelo-cli' "$work/help.txt" || fail "tarvelo-cli --help printed no usage"
[[ -f /usr/share/applications/tarvelo.desktop ]] || fail "no menu entry"
[[ -f /usr/share/icons/hicolor/48x48/apps/tarvelo.png ]] || fail "no icon"
cp -r /usr/share/tarvelo/ejemplo "$work/datos"
(cd "$work" && tarvelo-cli check Prof --folder datos >/dev/null) || fail "tarvelo-cli check on the installed sample failed"
echo "deb: $(basename "$deb") installs with dpkg -i; tarvelo and tarvelo-cli on the PATH; menu entry and sample in place"
