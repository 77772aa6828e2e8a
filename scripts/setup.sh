#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Tarvelo use, each for
# what its comment names. Idempotent: when everything is already installed it only asks
# dpkg and returns.
#   scripts/setup.sh            what the build, the tests, the fuzz run and the program use
#   scripts/setup.sh --extras   also the tools of the by-hand scripts (screenshots, icons)
set -euo pipefail

packages=(
  g++ cmake ninja-build                  # the build
  pkg-config                             # Qt 6's CMake package finds xkbcommon with it
  git                                    # scripts/check_format.sh lists the files with it
  clang-format                           # scripts/check_format.sh
  qt6-base-dev                           # the windows (app/), offscreen and xcb platforms
  qt6-translations-l10n                  # Qt's own texts in Spanish (app/main.cpp)
  fonts-liberation                       # the windows' typefaces (app/look.cpp)
  libcli11-dev                           # tarvelo-cli's options (cli/)
  libgtest-dev libgmock-dev              # the tests
  liblemon-dev                           # the independent optimality check (core/testing/)
  clang libclang-rt-dev                  # scripts/fuzz.sh: clang's libFuzzer and sanitizers
  xvfb xdotool                           # the program in a real X window (app/tests/*.sh)
  qt6-qpa-plugins dpkg-dev desktop-file-utils  # the .deb, its test and its menu entry (packaging/)
  g++-mingw-w64-x86-64-posix wine64 fonts-wine  # the Windows build and its tests under wine (scripts/test_windows.sh)
  nsis zip                               # the Windows packages (scripts/package_windows.sh)
)

if [[ "${1:-}" == --extras ]]; then
  packages+=(
    imagemagick                          # app/tests/take_screenshots.sh (import -window)
    librsvg2-bin                         # app/resources/render_icons.sh (rsvg-convert)
  )
elif (($#)); then
  echo "uso: scripts/setup.sh [--extras]" >&2
  exit 2
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi

echo "Instalando: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
if ! "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"; then
  "${sudo_cmd[@]}" apt-get update
  "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
