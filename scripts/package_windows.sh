#!/usr/bin/env bash
# Builds Tarvelo's two Windows packages on this Linux machine, into build/packages, and
# tries them under wine before putting them there:
#   Tarvelo-<version>-windows-x64.zip   portable: the folder Tarvelo with the programs, Qt's
#                                       DLLs and plugins, the sample department beside them
#                                       and LÉAME.txt saying which files are which
#   Tarvelo-<version>-instalador.exe    per-user 64-bit installer (no administrator needed)
#                                       to %LOCALAPPDATA%\Programs\Tarvelo, with a Start-menu
#                                       entry and an uninstaller that keeps the data files
# The window program comes from scripts/windows_gui.sh (which builds Qt once per machine);
# its output is shown and a failed build stops the script. The packages of an earlier run
# are removed first, so a run that stops leaves none that look like its own.
#
# The installer's test, under wine in a temporary folder: a silent install, the installed
# tarvelo-cli.exe's help and a generate on the installed sample (the report must be the
# reference one), an install over that data (which must stay as it is), and a silent
# uninstall (the program files go, the data stay). The zip is unpacked and its tarvelo-cli.exe
# generates the same report. Same sources, same zip: every time stamp is the last commit's.
set -euo pipefail
cd "$(dirname "$0")/.."

version=$(sed -n 's/^project(Tarvelo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
dist=$PWD/build/packages
zip_name=Tarvelo-$version-windows-x64.zip
installer_name=Tarvelo-$version-instalador.exe
rm -f "$dist"/Tarvelo-*-windows-x64.zip "$dist"/Tarvelo-*-instalador.exe

# strip writes this time into the programs' headers, touch into the files the zip takes.
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || date +%s)
export SOURCE_DATE_EPOCH
bash scripts/windows_gui.sh
programs=$PWD/build/windows-gui/Tarvelo
[[ -f "$programs/tarvelo.exe" && -f "$programs/tarvelo-cli.exe" ]] || {
  echo "scripts/windows_gui.sh left no programs in $programs" >&2
  exit 1
}

work=$(mktemp -d)
source scripts/wine_session.sh
trap 'rm -rf "$work"; /usr/lib/wine/wineserver -k 2>/dev/null || true' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
windows_path() { echo "Z:${1//\//\\}"; }
reference=$PWD/cli/tests/data/DistProf.txt

# ---- The portable zip: entries sorted, their times the commit's (in UTC, as zip keeps local
# times), no extra fields, names in UTF-8 (LÉAME.txt).
tree=$work/zip
mkdir -p "$tree/Tarvelo"
cp -r "$programs"/. examples/. "$tree/Tarvelo/"
{
  printf '\xEF\xBB\xBF'
  sed 's/$/\r/' cmake/windows/leame.txt
} >"$tree/Tarvelo/LÉAME.txt"
chmod -R u=rwX,go=rX "$tree"
find "$tree" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
(cd "$tree" && find Tarvelo | LC_ALL=C sort | LC_ALL=C.UTF-8 TZ=UTC zip -q -X -D -UN=UTF8 "$work/$zip_name" -@)

mkdir "$work/unzipped"
(cd "$work/unzipped" && LC_ALL=C.UTF-8 unzip -q "$work/$zip_name")
[[ -f "$work/unzipped/Tarvelo/LÉAME.txt" ]] || fail "the zip has no Tarvelo/LÉAME.txt"
(cd "$work/unzipped/Tarvelo" && "$wine" tarvelo-cli.exe generate Prof >/dev/null) ||
  fail "the zip's tarvelo-cli.exe generate Prof failed"
cmp -s "$reference" "$work/unzipped/Tarvelo/DistProf.txt" || fail "the zip's tarvelo-cli.exe wrote another report"
echo "zip: Tarvelo/ with LÉAME.txt; its tarvelo-cli.exe writes the reference report"

# ---- The installer. Its uninstaller's list of program files and its check for data files
# already there are written from the folders themselves, so that they never drift from them.
{
  (cd "$programs" && find . -type f | LC_ALL=C sort | sed 's|^\./||') | while read -r file; do
    echo "Delete \"\$INSTDIR\\${file//\//\\}\""
  done
  (cd "$programs" && find . -mindepth 1 -type d | LC_ALL=C sort -r | sed 's|^\./||') | while read -r dir; do
    echo "RMDir \"\$INSTDIR\\${dir//\//\\}\""
  done
} >"$work/uninstall.nsh"
(cd examples && find . -type f | LC_ALL=C sort | sed 's|^\./||') | while read -r file; do
  echo "IfFileExists \"\$INSTDIR\\${file//\//\\}\" keep_data"
done >"$work/data_checks.nsh"
makensis -V2 -NOCD \
  -DVERSION="$version" -DPROGRAMS="$programs" -DDATA="$PWD/examples" -DICON="$PWD/app/resources/tarvelo.ico" \
  -DUNINSTALL_LIST="$work/uninstall.nsh" -DDATA_CHECKS="$work/data_checks.nsh" -DOUTFILE="$work/$installer_name" \
  cmake/windows/installer.nsi

# data_sums <folder>: the checksum of every file there that is not one of the programs'.
data_sums() {
  (cd "$1" && find . -type f | LC_ALL=C sort | while read -r file; do
    [[ -e "$programs/$file" || "$file" == "./Desinstalar Tarvelo.exe" ]] || sha256sum "$file"
  done)
}
installed=$work/instalado
install_there() { "$wine" "$work/$installer_name" /S "/D=$(windows_path "$installed")" || fail "the installer failed ($1)"; }

install_there "first install"
for file in tarvelo.exe tarvelo-cli.exe Qt6Widgets.dll plugins/platforms/qwindows.dll "Desinstalar Tarvelo.exe" \
  Profes.txt DatosAux/PrefProf.txt; do
  [[ -f "$installed/$file" ]] || fail "not installed: $file"
done
"$wine" "$installed/tarvelo-cli.exe" --help >"$work/help.txt" || fail "the installed tarvelo-cli.exe --help failed"
grep -q '^Uso: tarvelo-cli' "$work/help.txt" || fail "the installed tarvelo-cli.exe --help printed no usage"
(cd "$installed" && "$wine" tarvelo-cli.exe generate Prof >/dev/null) || fail "the installed tarvelo-cli.exe generate Prof failed"
cmp -s "$reference" "$installed/DistProf.txt" || fail "the installed tarvelo-cli.exe wrote another report"
# The clerk's own work: a list changed by hand.
printf 'Zapata Luis\r\n' >>"$installed/Profes.txt"
data_sums "$installed" >"$work/data-before.txt"

install_there "install over the data"
[[ -f "$installed/tarvelo.exe" ]] || fail "the second install left no tarvelo.exe"
data_sums "$installed" | cmp -s "$work/data-before.txt" - || fail "installing again changed the data"

# _?= runs the uninstaller where it is and waits for it (it cannot remove itself then).
"$wine" "$installed/Desinstalar Tarvelo.exe" /S "_?=$(windows_path "$installed")" || fail "the uninstaller failed"
left=$(cd "$programs" && find . -type f | while read -r file; do [[ -e "$installed/$file" ]] && echo "$file"; done || true)
[[ -z "$left" ]] || fail "the uninstaller left program files: $left"
data_sums "$installed" | cmp -s "$work/data-before.txt" - || fail "uninstalling changed or removed data"
echo "installer: installs silently, its tarvelo-cli.exe writes the reference report, installing again" \
  "and uninstalling keep the data"

mkdir -p "$dist"
mv "$work/$zip_name" "$work/$installer_name" "$dist/"
sha256sum "$dist/$zip_name"
ls -l "$dist/$zip_name" "$dist/$installer_name"
