#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and makes the portable archive, then checks
# that what was installed works exactly as the build tree's programs do:
#  - the files land where the desktop menu, the icon theme and the program look for them, and
#    every link and picture of the installed guide is there;
#  - the installed tarvelo-cli generar writes, on a copy of the sample, the same bytes as the
#    build tree's, for every category;
#  - the installed tarvelo, under Xvfb with the data folder on its command line, opens the
#    professors' window and saves and exits, leaving the same bytes as the build tree's
#    program driven the same way;
#  - the portable folder: its tarvelo-cli without --folder works on its own folder and passes
#    the command line's tests (cli/tests, run on it), and its tarvelo passes the window test
#    (app/tests/run_under_xvfb_test.sh).
# The user's settings are never touched: XDG_CONFIG_HOME points into the temporary folder.
#   install_test.sh <build folder> <built tarvelo> <built tarvelo-cli> <source folder>
# Exit 0: passed; 1: failed; 77: skipped (Xvfb or xdotool missing).
set -euo pipefail
build=$(realpath "$1") built_gui=$(realpath "$2") built_cli=$(realpath "$3") source=$(realpath "$4")
source "$source/app/tests/xvfb_common.sh"
require_x_tools

work=$(mktemp -d)
remove_on_exit "$work"
export XDG_CONFIG_HOME="$work/config"

# ---- The system layout.
root="$work/root"
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
for file in bin/tarvelo bin/tarvelo-cli share/applications/tarvelo.desktop share/icons/hicolor/scalable/apps/tarvelo.svg \
  share/tarvelo/ejemplo/Profes.txt share/tarvelo/ejemplo/DatosAux/claveprof.txt share/doc/tarvelo/README.md \
  share/tarvelo/guia/index.html; do
  [[ -e "$root/usr/$file" ]] || fail "not installed: /usr/$file"
done
# check_guide <folder>: every page links to pages and pictures that are there, and the index
# reaches every page.
check_guide() {
  local folder=$1 page target reached
  for page in "$folder"/*.html; do
    while read -r target; do
      [[ -z "$target" || "$target" == *:* || "$target" == \#* ]] && continue
      [[ -f "$folder/${target%%#*}" ]] || fail "the guide's $(basename "$page") links to $target, which is not installed"
    done < <(grep -o '\(href\|src\)="[^"]*"' "$page" | sed 's/^[a-z]*="\(.*\)"$/\1/')
  done
  reached=" index.html "
  local queue=(index.html)
  while ((${#queue[@]})); do
    page=${queue[0]} queue=("${queue[@]:1}")
    for target in $(grep -o 'href="[^":#]*\.html' "$folder/$page" | sed 's/^href="//'); do
      [[ "$reached" == *" $target "* ]] && continue
      reached+="$target " queue+=("$target")
    done
  done
  for page in "$folder"/*.html; do
    [[ "$reached" == *" $(basename "$page") "* ]] || fail "the guide's index does not lead to $(basename "$page")"
  done
}
check_guide "$root/usr/share/tarvelo/guia"
[[ -z "$(find "$root/usr/share/tarvelo/guia" -type f ! -name '*.html' ! -name '*.png')" ]] ||
  fail "the installed guide holds files other than its pages and pictures"
for size in 16 24 32 48 64 128 256; do
  [[ -e "$root/usr/share/icons/hicolor/${size}x$size/apps/tarvelo.png" ]] || fail "no ${size}x$size icon"
done
[[ -x "$root/usr/bin/tarvelo" && -x "$root/usr/bin/tarvelo-cli" ]] || fail "the programs are not executable"
if [[ -n "$(find "$root/usr/share/tarvelo/ejemplo" -type f -perm /022)" ]]; then
  fail "the sample is writable by others than its owner"
fi
diff -r "$source/examples" "$root/usr/share/tarvelo/ejemplo" >/dev/null || fail "the installed sample differs from examples/"
grep -qx 'Categories=Education;' "$root/usr/share/applications/tarvelo.desktop" || fail "desktop categories"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/tarvelo.desktop" || fail "the desktop file is not valid"
fi
"$root/usr/bin/tarvelo-cli" --help >/dev/null || fail "the installed tarvelo-cli --help failed"
# The installed sample is never a data folder: refused, with the hint to copy it, and left as shipped.
if "$root/usr/bin/tarvelo-cli" generar Prof --folder "$root/usr/share/tarvelo/ejemplo" >/dev/null 2>"$work/sample.err"; then
  fail "the installed tarvelo-cli worked on the installed sample"
fi
grep -q "es el ejemplo que trae el programa" "$work/sample.err" || fail "the refusal of the installed sample does not say why"
diff -r "$source/examples" "$root/usr/share/tarvelo/ejemplo" >/dev/null || fail "a command changed the installed sample"

# ---- The installed tarvelo-cli writes what the build tree's writes.
for category in Prof JtpAy1 AySeg; do
  rm -rf "$work/by-build" "$work/by-installed"
  cp -r "$source/examples" "$work/by-build"
  cp -r "$source/examples" "$work/by-installed"
  "$built_cli" generar "$category" --folder "$work/by-build" >"$work/build.out"
  "$root/usr/bin/tarvelo-cli" generar "$category" --folder "$work/by-installed" >"$work/installed.out"
  cmp -s "$work/build.out" "$work/installed.out" || fail "generar $category: the output differs"
  # The history's folders are named by the time of the save, so they are compared apart.
  diff -r -x Historial "$work/by-build" "$work/by-installed" >/dev/null || fail "generar $category: the files differ"
done
echo "installed tarvelo-cli: same output and files as the build tree's for Prof, JtpAy1, AySeg"

# ---- The installed window program, with the data folder on its command line.
save_professors_and_exit() {
  local program=$1 folder=$2 menu entry
  QT_QPA_PLATFORM=xcb "$program" "$folder" >"$work/program.log" 2>&1 &
  PROGRAM_PID=$!
  menu=$(find_window '^Tarvelo$') || fail "$program: no menu"
  entry=$(open_professors_window "$menu") || fail "$program: the professors' window did not appear"
  save_and_exit "$entry" || fail "$program: did not end after saving"
  expect_clean_exit "$program:"
}
start_xvfb
rm -rf "$work/by-build" "$work/by-installed"
cp -r "$source/examples" "$work/by-build"
cp -r "$source/examples" "$work/by-installed"
save_professors_and_exit "$built_gui" "$work/by-build"
save_professors_and_exit "$root/usr/bin/tarvelo" "$work/by-installed"
[[ -f "$work/by-installed/PrefProf.txt" ]] || fail "the installed program wrote no listing"
diff -r -x Historial "$work/by-build" "$work/by-installed" >/dev/null || fail "the window programs left different files"
echo "installed tarvelo: same files as the build tree's after saving the professors"
kill "$XVFB_PID" 2>/dev/null || true
XVFB_PID=""

# ---- The portable folder.
cpack --config "$build/CPackConfig.cmake" -G TGZ -B "$work/packages" >/dev/null
mkdir "$work/unpacked"
tar -xzf "$work/packages"/tarvelo-*-portable.tar.gz -C "$work/unpacked"
portable=$(echo "$work/unpacked"/tarvelo-*-portable)
for file in tarvelo tarvelo-cli Profes.txt Teoricas.txt OptNoReg.txt JtpAy1.txt AySeg.txt Practicas.txt DatosAux/claveprof.txt \
  guia/index.html LÉAME.txt; do
  [[ -e "$portable/$file" ]] || fail "not in the portable folder: $file"
done
rm -rf "$work/by-build"
cp -r "$source/examples" "$work/by-build"
"$built_cli" generar Prof --folder "$work/by-build" >/dev/null
(cd "$work" && "$portable/tarvelo-cli" generar Prof >/dev/null) || fail "the portable tarvelo-cli failed on its own folder"
cmp -s "$work/by-build/DistProf.txt" "$portable/DistProf.txt" || fail "the portable report differs"
bash "$source/app/tests/run_under_xvfb_test.sh" "$portable/tarvelo" "$portable" >/dev/null || fail "the portable window test failed"
TARVELO_CLI_UNDER_TEST="$portable/tarvelo-cli" ctest --test-dir "$build/cli/tests" -j "$(nproc)" >"$work/cli-tests.log" 2>&1 || {
  grep -E 'Failed|FAILED' "$work/cli-tests.log" >&2 || true
  fail "the command line's tests failed on the portable tarvelo-cli"
}
echo "portable folder: tarvelo-cli works on its own folder and passes the command line's tests, tarvelo passes the window test"
echo "PASS"
