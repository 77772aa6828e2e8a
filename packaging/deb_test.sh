#!/usr/bin/env bash
# Makes the .deb from a build and checks it without installing it: the machine's packages
# are never touched. The package is unpacked with dpkg-deb into a temporary root, where
#  - its control data name the package, its version (the changelog's), the project's
#    maintainer, the Qt 6 packages it needs and the windows' typeface, and its checksums
#    match its files;
#  - the programs, the menu entry, the icon, the sample, the guide, the manual pages, the
#    copyright file and the changelog are where Debian keeps them;
#  - the unpacked tarvelo-cli runs (its --help, and revisar on a copy of the sample), the
#    unpacked tarvelo finds every library it needs and answers --version and --help on the
#    terminal without a display;
#  - desktop-file-validate accepts the menu entry and lintian finds nothing to say.
#   deb_test.sh <build folder>
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$(dirname "$0")/..")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cmake --build "$build" --target tarvelo tarvelo-cli tarvelo_package_docs >/dev/null
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log" >&2
  fail "cpack could not make the .deb"
}
deb=$(echo "$work"/tarvelo_*.deb)
[[ -f "$deb" ]] || fail "cpack made no .deb"

# ---- The control data.
field() { dpkg-deb -f "$deb" "$1"; }
[[ "$(field Package)" == tarvelo ]] || fail "the package is not named tarvelo"
version=$(sed -n 's/^project(Tarvelo VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
[[ "$(field Version)" == "$version" ]] || fail "the package's version is $(field Version), the project's $version"
maintainer=$(field Maintainer)
[[ "$maintainer" == *@* && "$maintainer" != *localhost* ]] || fail "the maintainer's address is not the project's: $maintainer"
for needed in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins fonts-liberation libminizip1 libexpat1 libxlsxwriter4; do
  field Depends | grep -q "\<$needed\>" || fail "the package does not depend on $needed"
done
root=$work/root control=$work/control
dpkg-deb -x "$deb" "$root"
dpkg-deb -e "$deb" "$control"
(cd "$root" && md5sum --quiet -c "$control/md5sums") || fail "the package's checksums do not match its files"

# ---- The files, where Debian keeps them.
for file in bin/tarvelo bin/tarvelo-cli share/applications/tarvelo.desktop share/icons/hicolor/48x48/apps/tarvelo.png \
  share/tarvelo/ejemplo/Profes.txt share/tarvelo/guia/index.html share/doc/tarvelo/copyright share/doc/tarvelo/changelog.gz \
  share/man/man1/tarvelo.1.gz share/man/man1/tarvelo-cli.1.gz; do
  [[ -e "$root/usr/$file" ]] || fail "not in the package: /usr/$file"
done
changelog_version=$(zcat "$root/usr/share/doc/tarvelo/changelog.gz" | sed -n '1s/^tarvelo (\([^)]*\)).*/\1/p')
[[ "$changelog_version" == "$version" ]] || fail "the changelog's latest entry is $changelog_version, not $version"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$root/usr/share/doc/tarvelo/copyright" || fail "the copyright file is not in Debian's format"

# ---- The unpacked programs run.
"$root/usr/bin/tarvelo-cli" --help >"$work/help.txt" || fail "the unpacked tarvelo-cli --help failed"
grep -q '^Uso: tarvelo-cli' "$work/help.txt" || fail "tarvelo-cli --help printed no usage"
cp -r "$root/usr/share/tarvelo/ejemplo" "$work/datos"
chmod -R u+w "$work/datos"
(cd "$work" && "$root/usr/bin/tarvelo-cli" revisar Prof --carpeta datos >/dev/null) ||
  fail "the unpacked tarvelo-cli revisar on the packaged sample failed"
if ldd "$root/usr/bin/tarvelo" | grep 'not found'; then fail "tarvelo needs libraries that are not there"; fi
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
[[ "$("${no_display[@]}" "$root/usr/bin/tarvelo" --version 2>&1)" == "tarvelo $version" ]] ||
  fail "the unpacked tarvelo --version did not print its version without a display"
"${no_display[@]}" "$root/usr/bin/tarvelo" --help >"$work/gui-help.txt" 2>&1 &&
  grep -q '^Uso: tarvelo \[CARPETA\]' "$work/gui-help.txt" ||
  fail "the unpacked tarvelo --help did not print its usage without a display: $(cat "$work/gui-help.txt")"

# ---- Debian's own checks.
desktop-file-validate "$root/usr/share/applications/tarvelo.desktop" || fail "the menu entry is not valid"
if command -v lintian >/dev/null; then
  # lintian says so on its standard error when it runs as root; that is not about the package.
  lintian "$deb" >"$work/lintian.txt" 2>"$work/lintian.err" || true
  if [[ -s "$work/lintian.txt" ]]; then
    cat "$work/lintian.txt" >&2
    fail "lintian has something to say about the package"
  fi
  grep -v 'running with root privileges' "$work/lintian.err" >&2 && fail "lintian could not check the package"
  lintian_note="; lintian clean"
else
  echo "SKIP: lintian is not installed (scripts/setup.sh test installs it): the package was not checked with it"
  lintian_note=""
fi
echo "deb: $(basename "$deb") unpacked: control data, files and checksums right, tarvelo-cli runs," \
  "menu entry valid$lintian_note"
