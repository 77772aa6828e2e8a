#!/usr/bin/env bash
# Builds both programs in Release and makes the packages in build/packages/:
#   tarvelo_<version>_<arch>.deb         installs with `sudo apt install ./tarvelo_..._amd64.deb`
#   tarvelo-<version>-portable.tar.gz    one folder: the programs with the sample lists beside them
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh package
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target tarvelo tarvelo-cli tarvelo_package_docs
rm -rf build/packages
mkdir -p build/packages
if ! cpack --config build/release/CPackConfig.cmake -B build/packages >build/packages/cpack.log 2>&1; then
  cat build/packages/cpack.log >&2
  exit 1
fi
rm -f build/packages/cpack.log
rm -rf build/packages/_CPack_Packages
ls -1 build/packages/*
