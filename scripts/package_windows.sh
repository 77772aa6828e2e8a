#!/usr/bin/env bash
# Builds Tarvelo's two Windows packages on this Linux machine, into build/packages, and
# tries them under wine before putting them there:
#   Tarvelo-<version>-windows-x64.zip   portable: the folder Tarvelo with the programs, Qt's
#                                       DLLs and plugins, the guide (guia\), the sample
#                                       department beside them (the folder is its own data
#                                       folder) and LÉAME.txt saying which files are which
#   Tarvelo-<version>-instalador.exe    per-user 64-bit installer (no administrator needed)
#                                       to %LOCALAPPDATA%\Programs\Tarvelo: the programs and
#                                       the guide, the sample read-only in ejemplo\, no list
#                                       beside the programs; a Start-menu entry and an
#                                       uninstaller that removes what it installed only
# The window program comes from scripts/windows_gui.sh (which builds Qt once per machine);
# its output is shown and a failed build stops the script. The packages of an earlier run
# are removed first, so a run that stops leaves none that look like its own.
#
# The installer's test, under wine in a temporary folder: a silent install that puts no
# list beside the programs; the installed tarvelo-cli.exe finds no data folder there, and
# generates the reference report on a copy of the installed sample; the installed
# tarvelo.exe's first start, under Xvfb, asks for the data folder; an install over the data
# an earlier version kept beside the programs (which must stay as they are); and a silent
# uninstall (the installed files go, the data stay). The zip is unpacked and its
# tarvelo-cli.exe generates the same report on its own folder. Same sources, same packages:
# every time stamp is the last commit's, the zip's entries and the installer's files come in
# one sorted order, and the programs hold no build path.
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
# The installed window program's first start is watched on an X display of its own: wine
# shows windows on the display its server starts with, so Xvfb comes before the server.
source app/tests/xvfb_common.sh
require_x_tools
start_xvfb
source scripts/wine_session.sh
# The wine prefix's settings of earlier runs, set aside while the installed programs start
# for the first time (put_back_settings puts them back, also when the script stops).
settings=$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Tarvelo
put_back_settings() {
  [[ -d "$work/settings-before" ]] || return 0
  rm -rf "$settings" && mv "$work/settings-before" "$settings"
}
trap 'put_back_settings; rm -rf "$work"; /usr/lib/wine/wineserver -k 2>/dev/null || true; kill "$XVFB_PID" 2>/dev/null || true' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
windows_path() { echo "Z:${1//\//\\}"; }
reference=$PWD/cli/tests/data/DistProf.txt

# The program's files, as both packages lay them out: the programs, Qt's files and the
# guide (its pages and pictures) in guia\.
program_tree=$work/programa
mkdir -p "$program_tree/guia"
cp -r "$programs"/. "$program_tree/"
cp docs/guia/*.html docs/guia/*.png "$program_tree/guia/"

# ---- The portable zip: entries sorted, their times the commit's (in UTC, as zip keeps local
# times), no extra fields, names in UTF-8 (LÉAME.txt).
tree=$work/zip
mkdir -p "$tree/Tarvelo"
cp -r "$program_tree"/. examples/. "$tree/Tarvelo/"
{
  printf '\xEF\xBB\xBF'
  sed 's/$/\r/' cmake/windows/leame.txt
} >"$tree/Tarvelo/LÉAME.txt"
chmod -R u=rwX,go=rX "$tree"
find "$tree" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
(cd "$tree" && find Tarvelo | LC_ALL=C sort | LC_ALL=C.UTF-8 TZ=UTC zip -q -X -D -UN=UTF8 "$work/$zip_name" -@)

mkdir "$work/unzipped"
(cd "$work/unzipped" && LC_ALL=C.UTF-8 unzip -q "$work/$zip_name")
for file in LÉAME.txt guia/index.html Profes.txt translations/qtbase_es.qm; do
  [[ -f "$work/unzipped/Tarvelo/$file" ]] || fail "the zip has no Tarvelo/$file"
done
(cd "$work/unzipped/Tarvelo" && "$wine" tarvelo-cli.exe generar Prof >/dev/null) ||
  fail "the zip's tarvelo-cli.exe generar Prof failed"
cmp -s "$reference" "$work/unzipped/Tarvelo/DistProf.txt" || fail "the zip's tarvelo-cli.exe wrote another report"
echo "zip: Tarvelo/ with LÉAME.txt and guia/; its tarvelo-cli.exe writes the reference report on its own folder"

# ---- The installer. Its uninstaller's list of files and its list of the sample's files are
# written from the folders themselves, so that they never drift from them.
installed_files() {  # every file the installer puts in, relative to the install folder
  (cd "$program_tree" && find . -type f | sed 's|^\./||')
  (cd examples && find . -type f | sed 's|^\./|ejemplo/|')
}
installed_folders() {  # every folder it makes there, deepest first
  (cd "$program_tree" && find . -mindepth 1 -type d | sed 's|^\./||')
  echo ejemplo
  (cd examples && find . -mindepth 1 -type d | sed 's|^\./|ejemplo/|')
}
{
  installed_files | LC_ALL=C sort | while read -r file; do echo "Delete \"\$INSTDIR\\${file//\//\\}\""; done
  installed_folders | LC_ALL=C sort -r | while read -r dir; do echo "RMDir \"\$INSTDIR\\${dir//\//\\}\""; done
} >"$work/uninstall.nsh"
{
  echo '!macro SampleAttributes ATTRIBUTES'
  (cd examples && find . -type f | LC_ALL=C sort | sed 's|^\./||') | while read -r file; do
    echo "  SetFileAttributes \"\$INSTDIR\\ejemplo\\${file//\//\\}\" \${ATTRIBUTES}"
  done
  echo '!macroend'
} >"$work/sample_files.nsh"
# Same sources, same installer as far as NSIS allows: its files go in one order (a `File /r`
# takes the folder's listing order, which differs between file systems), with the commit's
# times, which the installer keeps for each file.
sample_tree=$work/ejemplo
cp -r examples "$sample_tree"
chmod -R u=rwX,go=rX "$program_tree" "$sample_tree"
find "$program_tree" "$sample_tree" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
file_list() {  # file_list <folder> <its place below $INSTDIR>: a SetOutPath and a File per file, sorted
  local from=$1 to=$2 file dir
  (cd "$from" && find . -type f | sed 's|^\./||' | LC_ALL=C sort) | while read -r file; do
    dir=$(dirname "$file")
    [[ "$dir" == . ]] && dir="" || dir="\\${dir//\//\\}"
    echo "SetOutPath \"\$INSTDIR$to$dir\""
    echo "File \"$from/$file\""
  done
}
file_list "$program_tree" "" >"$work/program_files.nsh"
file_list "$sample_tree" '\ejemplo' >"$work/sample_list.nsh"
makensis -V2 -NOCD \
  -DVERSION="$version" -DPROGRAM_FILES="$work/program_files.nsh" -DSAMPLE_LIST="$work/sample_list.nsh" \
  -DICON="$PWD/app/resources/tarvelo.ico" -DSAMPLE_FILES="$work/sample_files.nsh" \
  -DUNINSTALL_LIST="$work/uninstall.nsh" -DOUTFILE="$work/$installer_name" \
  cmake/windows/installer.nsi

# data_sums <folder>: the checksum of every file there that the installer does not put in.
data_sums() {
  local listed
  listed=$(installed_files)
  (cd "$1" && find . -type f | LC_ALL=C sort | sed 's|^\./||' | while read -r file; do
    grep -qxF "$file" <<<"$listed" || [[ "$file" == "Desinstalar Tarvelo.exe" ]] || sha256sum "$file"
  done)
}
# lists_in <folder>: the department's lists there, whatever their letter case.
lists_in() {
  find "$1" -maxdepth 1 -type f \( -iname Profes.txt -o -iname JtpAy1.txt -o -iname AySeg.txt \
    -o -iname Teoricas.txt -o -iname OptNoReg.txt -o -iname Practicas.txt \)
}
installed=$work/instalado
install_there() { "$wine" "$work/$installer_name" /S "/D=$(windows_path "$installed")" || fail "the installer failed ($1)"; }

install_there "first install"
for file in tarvelo.exe tarvelo-cli.exe Qt6Widgets.dll plugins/platforms/qwindows.dll translations/qtbase_es.qm \
  "Desinstalar Tarvelo.exe" \
  guia/index.html ejemplo/Profes.txt ejemplo/DatosAux/PrefProf.txt; do
  [[ -f "$installed/$file" ]] || fail "not installed: $file"
done
[[ -z "$(lists_in "$installed")" ]] || fail "lists installed beside the programs: $(lists_in "$installed")"
[[ ! -e "$installed/DatosAux" ]] || fail "a DatosAux folder installed beside the programs"
writable=$(find "$installed/ejemplo" -type f -perm /222)
[[ -z "$writable" ]] || fail "sample files not read-only: $writable"
"$wine" "$installed/tarvelo-cli.exe" --help >"$work/help.txt" || fail "the installed tarvelo-cli.exe --help failed"
grep -q '^Uso: tarvelo-cli' "$work/help.txt" || fail "the installed tarvelo-cli.exe --help printed no usage"

# A first start: no folder remembered (the settings of earlier runs in this wine prefix are
# set aside meanwhile). Where the window program would ask for the data folder, tarvelo-cli.exe
# says so and ends.
if [[ -d "$settings" ]]; then mv "$settings" "$work/settings-before"; fi
status=0
(cd "$installed" && "$wine" tarvelo-cli.exe revisar Prof >/dev/null 2>"$work/no-folder.txt") || status=$?
((status == 1)) || fail "the installed tarvelo-cli.exe revisar Prof without a data folder ended with $status, not 1"
grep -q -- '--carpeta' "$work/no-folder.txt" || fail "the installed tarvelo-cli.exe did not ask for --carpeta: $(cat "$work/no-folder.txt")"
# The clerk's copy of the sample, as the window program's chooser makes it.
clerk=$work/Documentos/Tarvelo
mkdir -p "$clerk" && cp -r "$installed/ejemplo"/. "$clerk/" && chmod -R u+w "$clerk"
"$wine" "$installed/tarvelo-cli.exe" generar Prof --folder "$(windows_path "$clerk")" >/dev/null ||
  fail "the installed tarvelo-cli.exe generar Prof on a copy of the sample failed"
cmp -s "$reference" "$clerk/DistProf.txt" || fail "the installed tarvelo-cli.exe wrote another report"

# The installed window program's first start asks for the data folder: its first window is
# the chooser, a dialog, which Escape dismisses, ending the program with status 1 (the menu,
# titled the same, takes no Escape).
"$wine" "$installed/tarvelo.exe" >"$work/first-start.log" 2>&1 &
first_start=$!
window=$(find_window '^Tarvelo$') || window=$(find_window '^Tarvelo$') ||
  fail "the installed tarvelo.exe showed no window: $(cat "$work/first-start.log")"
status=""
for _ in 1 2 3; do
  sleep 0.5
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key Escape
  for _ in $(seq 50); do kill -0 "$first_start" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$first_start" 2>/dev/null || { wait "$first_start" || status=$?; status=${status:-0}; break; }
done
if [[ -z "$status" ]]; then
  kill "$first_start" 2>/dev/null || true
  fail "the installed tarvelo.exe's first window did not take Escape: it is not the data folder chooser"
fi
((status == 1)) || fail "the installed tarvelo.exe ended with $status after Escape on its first window, not 1"
[[ -z "$(lists_in "$installed")" ]] || fail "the first start wrote lists beside the programs"
rm -rf "$settings"
put_back_settings
echo "installer: no list beside the programs, the sample read-only in ejemplo\\; the first start of tarvelo.exe" \
  "asks for the data folder, tarvelo-cli.exe finds none, and writes the reference report on a copy of the sample"

# Data an earlier version kept beside the programs (it installed the sample there), with the
# clerk's work on them: a list changed by hand, a report. Installing again and uninstalling
# leave them, and the clerk's own folder, as they are; the sample of the earlier version
# (here one changed list) is replaced.
cp -r "$clerk"/. "$installed/"
printf 'Zapata Luis\r\n' >>"$installed/Profes.txt"
data_sums "$installed" >"$work/data-before.txt"
data_sums "$clerk" >"$work/clerk-before.txt"
chmod u+w "$installed/ejemplo/Profes.txt" && printf 'Zapata Luis\r\n' >>"$installed/ejemplo/Profes.txt"

install_there "install over the data"
[[ -f "$installed/tarvelo.exe" ]] || fail "the second install left no tarvelo.exe"
cmp -s examples/Profes.txt "$installed/ejemplo/Profes.txt" || fail "the second install left the earlier sample"
data_sums "$installed" | cmp -s "$work/data-before.txt" - || fail "installing again changed the data beside the programs"

# _?= runs the uninstaller where it is and waits for it (it cannot remove itself then).
"$wine" "$installed/Desinstalar Tarvelo.exe" /S "_?=$(windows_path "$installed")" || fail "the uninstaller failed"
left=$(installed_files | while read -r file; do [[ -e "$installed/$file" ]] && echo "$file"; done || true)
[[ -z "$left" ]] || fail "the uninstaller left installed files: $left"
[[ ! -e "$installed/ejemplo" && ! -e "$installed/guia" ]] || fail "the uninstaller left ejemplo or guia"
data_sums "$installed" | cmp -s "$work/data-before.txt" - || fail "uninstalling changed or removed data"
data_sums "$clerk" | cmp -s "$work/clerk-before.txt" - || fail "the clerk's own folder changed"
echo "installer: installing again over data beside the programs and uninstalling keep them"

mkdir -p "$dist"
mv "$work/$zip_name" "$work/$installer_name" "$dist/"
sha256sum "$dist/$zip_name" "$dist/$installer_name"
ls -l "$dist/$zip_name" "$dist/$installer_name"
