#!/usr/bin/env bash
# Builds Tarvelo's two Windows packages on this Linux machine, into build/packages:
#   Tarvelo-<version>-windows-x64.zip   portable: the programs, Qt's DLLs and plugins and the
#                                       sample department beside them, in a folder Tarvelo
#   Tarvelo-<version>-instalador.exe    per-user installer (no administrator needed) to
#                                       %LOCALAPPDATA%\Programs\Tarvelo, with a Start-menu
#                                       entry and an uninstaller that keeps the data files
# The window program comes from scripts/windows_gui.sh (which builds Qt once per machine).
set -euo pipefail
cd "$(dirname "$0")/.."

programs=$(realpath "$(bash scripts/windows_gui.sh | tail -n1)")
version=$(sed -n 's/^project(Tarvelo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
dist=$PWD/build/packages
mkdir -p "$dist"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Portable zip: programs and sample department in one folder. Files get the time of the
# last commit, so that the same sources give the same zip.
stamp=$(git log -1 --format=%cd --date=format:%Y%m%d%H%M.%S 2>/dev/null || date +%Y%m%d%H%M.%S)
mkdir "$work/Tarvelo"
cp -r "$programs"/. examples/. "$work/Tarvelo/"
find "$work/Tarvelo" -exec touch -t "$stamp" {} +
zip_file="$dist/Tarvelo-$version-windows-x64.zip"
rm -f "$zip_file"
(cd "$work" && find Tarvelo | LC_ALL=C sort | zip -q -X -D "$zip_file" -@)

# Installer: the uninstaller's list of program files and the check for data files already
# there are written from the folders themselves, so that they never drift from them.
windows_path() { tr '/' '\\' <<<"$1"; }
{
  (cd "$programs" && find . -type f | LC_ALL=C sort | sed 's|^\./||') | while read -r file; do
    echo "Delete \"\$INSTDIR\\$(windows_path "$file")\""
  done
  (cd "$programs" && find . -mindepth 1 -type d | LC_ALL=C sort -r | sed 's|^\./||') | while read -r dir; do
    echo "RMDir \"\$INSTDIR\\$(windows_path "$dir")\""
  done
} >"$work/uninstall.nsh"
(cd examples && find . -type f | LC_ALL=C sort | sed 's|^\./||') | while read -r file; do
  echo "IfFileExists \"\$INSTDIR\\$(windows_path "$file")\" keep_data"
done >"$work/data_checks.nsh"
installer="$dist/Tarvelo-$version-instalador.exe"
makensis -V2 -NOCD \
  -DVERSION="$version" -DPROGRAMS="$programs" -DDATA="$PWD/examples" -DICON="$PWD/app/resources/tarvelo.ico" \
  -DUNINSTALL_LIST="$work/uninstall.nsh" -DDATA_CHECKS="$work/data_checks.nsh" -DOUTFILE="$installer" \
  cmake/windows/installer.nsi

ls -l "$zip_file" "$installer"
