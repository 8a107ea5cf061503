#!/usr/bin/env bash
# Builds the Debian package $NOLT_BUILD_DIR/nolt2005_<version>_amd64.deb
# (default build/) with CPack: both programs, the desktop entry, icons,
# metainfo, the manual page and bash completion of nolt2005-cli. Its library
# dependencies are computed from the binaries (dpkg-shlibdeps); LibreOffice
# Calc, the Firebird embedded engine and Qt's Bulgarian translations are
# named, since the program starts or loads them at run time.
# Install with: sudo apt install ./build/nolt2005_<version>_amd64.deb
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${NOLT_BUILD_DIR:-$top/build}
# Only what the package holds is built: install does not wait for the tests.
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >/dev/null
cmake --build "$build" -j"$(nproc)" --target nolt2005 nolt2005-cli nolt2005-dist
rm -f "$build"/nolt2005_*_amd64.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/nolt2005_*_amd64.deb)
echo "$deb"
dpkg-deb --field "$deb" Package Version Depends
