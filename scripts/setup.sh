#!/usr/bin/env bash
# Installs the Debian packages Tarvelo's scripts use, by purpose; each package's comment
# names what needs it. Idempotent: when everything asked for is installed it only asks
# dpkg and returns.
#   scripts/setup.sh cli       building and running tarvelo-cli alone (no Qt: a machine without a display)
#   scripts/setup.sh run       building and running the programs (scripts/run.sh)
#   scripts/setup.sh package   also the .deb and the portable archive (scripts/package.sh)
#   scripts/setup.sh test      also every Linux test, the format check and the fuzz run
#   scripts/setup.sh windows   also the Windows cross build, wine and NSIS
#   scripts/setup.sh extras    also the tools of the by-hand scripts (screenshots, icons)
# Several purposes may be named at once; none means run, test and windows (what the test
# command uses), and --extras means those and extras.
# Installing needs root: as root it installs, with sudo it asks sudo, and otherwise it stops
# before anything, saying what to run (exit 2). When another program holds the package lock
# (a desktop's update check just after it starts), apt waits up to ten minutes for it.
set -euo pipefail

cli=(
  g++ cmake ninja-build                  # the build
  libcli11-dev                           # tarvelo-cli's options (cli/)
  libminizip-dev                         # workbooks: the zip of .xlsx and .ods (core/data/workbook_reading.cpp)
  libexpat1-dev                          # workbooks: their XML (core/data/workbook_reading.cpp)
  libxlsxwriter-dev                      # workbooks written (core/data/workbook_writer.cpp)
)
run=(
  "${cli[@]}"
  pkg-config                             # Qt 6's CMake package finds xkbcommon with it
  qt6-base-dev                           # the windows (app/), offscreen and xcb platforms
  qt6-qpa-plugins                        # the window program's platform plugins
  qt6-translations-l10n                  # Qt's own texts in Spanish (app/main.cpp)
  fonts-liberation                       # the windows' typefaces (app/look.cpp)
)
package=(
  dpkg-dev file                          # the .deb: CPack finds its dependencies with dpkg-shlibdeps
)
test=(
  "${package[@]}"
  git                                    # scripts/check_format.sh lists the files with it
  clang-format                           # scripts/check_format.sh
  libgtest-dev libgmock-dev              # the tests
  liblemon-dev                           # the independent optimality check (core/testing/)
  poppler-utils                          # pdftotext: the printed pages read back (app/tests/results_printout_test.cpp)
  clang libclang-rt-dev                  # the clang leg; scripts/fuzz.sh: libFuzzer and sanitizers
  unzip                                  # scripts/fuzz.sh: the test workbooks' XML as seeds
  lld                                    # the test command links its many test programs with it
  xvfb xdotool                           # the program in a real X window (app/tests/*.sh)
  desktop-file-utils lintian             # the .deb's checks (packaging/deb_test.sh)
)
windows=(
  g++-mingw-w64-x86-64-posix             # the Windows build (scripts/test_windows.sh)
  lld                                    # which scripts/test_windows.sh links with
  wine64 fonts-wine                      # its tests and the installer's test, under wine
  libgtest-dev                           # GoogleTest's sources, compiled for Windows
  libz-mingw-w64-dev                     # zlib for Windows, under the workbook libraries (scripts/windows_workbooks.sh)
  dpkg-dev                               # scripts/windows_gui.sh: dpkg-architecture
  nsis zip                               # the Windows packages (scripts/package_windows.sh)
  xvfb xdotool                           # its check of the installed program's first start
)
extras=(
  imagemagick                            # app/tests/take_screenshots.sh (import -window)
  librsvg2-bin                           # app/resources/render_icons.sh (rsvg-convert)
  libreoffice-calc                       # core/entry/testdata/workbooks/make_fixtures.sh (soffice)
)

purposes=("$@")
if ((${#purposes[@]} == 0)); then
  purposes=(run test windows)
elif [[ "${purposes[*]}" == --extras ]]; then
  purposes=(run test windows extras)
fi
packages=()
for purpose in "${purposes[@]}"; do
  case $purpose in
    cli) packages+=("${cli[@]}") ;;
    run) packages+=("${run[@]}") ;;
    package) packages+=("${run[@]}" "${package[@]}") ;;
    test) packages+=("${run[@]}" "${test[@]}") ;;
    windows) packages+=("${run[@]}" "${windows[@]}") ;;
    extras) packages+=("${extras[@]}") ;;
    *)
      echo "uso: scripts/setup.sh [cli|run|package|test|windows|extras]... (o --extras: todo)" >&2
      exit 2
      ;;
  esac
done

missing=()
for p in $(printf '%s\n' "${packages[@]}" | sort -u); do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

# Debian's su keeps the user's PATH, without the folders dpkg needs (ldconfig, start-stop-daemon).
export PATH="/usr/local/sbin:/usr/sbin:/sbin:$PATH"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
  if ! command -v sudo >/dev/null; then
    {
      echo "Faltan ${#missing[@]} paquetes de Debian: ${missing[*]}"
      echo "Instalarlos requiere ser root, y este usuario no lo es ni tiene sudo. No se instaló nada."
      echo "Instálelos como root desde la carpeta de Tarvelo, $(cd "$(dirname "$0")/.." && pwd)"
      echo "(su pide la contraseña de root), y repita la orden:"
      echo "  su -c 'bash scripts/setup.sh ${purposes[*]}'"
      echo "o instale sudo una vez y entre de nuevo, y las órdenes de Tarvelo lo usarán:"
      echo "  su - -c 'apt-get install sudo && adduser $(id -un) sudo'"
    } >&2
    exit 2
  fi
  sudo_cmd=(sudo)
fi

# apt waits for the lock instead of failing at once; it prints a line while it waits.
apt=("${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
echo "Instalando: ${missing[*]}" >&2
echo "(si otro programa está instalando paquetes, se espera hasta diez minutos a que termine)" >&2
if ! "${apt[@]}" install -y --no-install-recommends "${missing[@]}"; then
  "${apt[@]}" update
  "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
fi
