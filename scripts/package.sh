#!/usr/bin/env bash
# Builds both programs in Release and makes the packages in build/packages/:
#   tarvelo_<version>_<arch>.deb         installs with `sudo apt install ./tarvelo_..._amd64.deb`
#   tarvelo-<version>-portable.tar.gz    one folder: the programs with the sample lists beside them
# Same sources, same bytes: two clones at different paths, built at different times, give
# the same packages. Every time stamp is the last commit's (SOURCE_DATE_EPOCH; in a source
# archive without git, the changelog's date), the programs hold no build path
# (cmake/Reproducible.cmake), and the archives' entries come in one order. CPack's own
# output goes to build/packages/cpack.log, shown when it fails.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh package
if [[ -z "${SOURCE_DATE_EPOCH:-}" ]]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null ||
    date -d "$(sed -n 's/^ -- .*  \(.*\)$/\1/p' packaging/changelog.in | head -1)" +%s)
fi
export SOURCE_DATE_EPOCH
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target tarvelo tarvelo-cli tarvelo_package_docs
rm -rf build/packages
mkdir -p build/packages
if ! cpack --config build/release/CPackConfig.cmake -B build/packages >build/packages/cpack.log 2>&1; then
  cat build/packages/cpack.log >&2
  echo "cpack falló; su salida está en build/packages/cpack.log" >&2
  exit 1
fi
rm -f build/packages/cpack.log
rm -rf build/packages/_CPack_Packages
(cd build/packages && sha256sum -- *)
