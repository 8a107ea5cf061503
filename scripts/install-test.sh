#!/usr/bin/env bash
# Tries the Debian package the way an administrator deploys it: dpkg -i, then
# apt-get -f install for the dependencies; then, as a user with a throw-away
# home folder, nolt2005-cli demo and the headless main job (import, intake,
# consolidation through LibreOffice, status) with the installed tool, and the
# desktop program started under Xvfb to see that it comes up and keeps its
# files in the XDG folders. Removes the package at the end unless --keep.
# Run by hand as root on a clean Debian 12 (a fresh virtual machine or
# container); not part of CI.
# Usage: scripts/install-test.sh [--keep] [PACKAGE.deb]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
keep=0
if [ "${1:-}" = --keep ]; then keep=1; shift; fi
deb=${1:-}
if [ -z "$deb" ]; then
  deb=$(ls "${NOLT_BUILD_DIR:-$top/build}"/nolt2005_*_amd64.deb 2>/dev/null | tail -1 || true)
  [ -n "$deb" ] || { echo "install-test.sh: no package; run scripts/package.sh first" >&2; exit 1; }
fi
deb=$(realpath "$deb")
[ "$(id -u)" -eq 0 ] || { echo "install-test.sh: run as root (it installs $deb)" >&2; exit 1; }

work=$(mktemp -d /tmp/nolt-install-test.XXXXXX)
cleanup() {
  cd /
  rm -rf -- "$work"
  if [ "$keep" = 0 ]; then
    echo "== removing the package"
    apt-get purge -y -q nolt2005 >/dev/null || true
  fi
}
trap cleanup EXIT

echo "== installing $deb"
dpkg -i "$deb" || true
DEBIAN_FRONTEND=noninteractive apt-get -f install -y -q --no-install-recommends
dpkg-query -W -f='${Status} ${Version}\n' nolt2005 | grep -q '^install ok installed' ||
  { echo "install-test.sh: the package did not install" >&2; exit 1; }
for file in /usr/bin/nolt2005 /usr/bin/nolt2005-cli /usr/share/man/man1/nolt2005-cli.1.gz \
  /usr/share/applications/bg.kavrinex.nolt2005.desktop \
  /usr/share/bash-completion/completions/nolt2005-cli; do
  [ -e "$file" ] || { echo "install-test.sh: $file is missing" >&2; exit 1; }
done

# A user of their own: nothing of root's or the build's configuration counts.
export HOME=$work/home XDG_CONFIG_HOME= XDG_DATA_HOME= XDG_RUNTIME_DIR=
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_RUNTIME_DIR
mkdir -p "$HOME"
cd "$work"
cli=/usr/bin/nolt2005-cli
demo=$work/demo
db=$demo/demo.fdb
report="Месечен отчет на клоновете"
period="Декември 2024"
step() {
  echo "== $1"
  shift
  "$@"
}
step "demo" "$cli" demo "$demo"
step "import" "$cli" import --db "$db" --xml "$demo/report.xml"
step "intake" "$cli" intake --db "$db" --report "$report" --period "$period" --dir "$demo/intake"
step "consolidate" "$cli" consolidate --db "$db" --report "$report" --period "$period" \
  --template "$demo/consolidation.xlt" --out "$demo/consolidated.xls"
[ -s "$demo/consolidated.xls" ] || { echo "install-test.sh: no consolidated workbook" >&2; exit 1; }
step "status" "$cli" status --db "$db" --report "$report" --period "$period" | tee "$work/status.txt"
grep -q 'Да' "$work/status.txt" || { echo "install-test.sh: no division has submitted" >&2; exit 1; }

if command -v xvfb-run >/dev/null; then
  echo "== nolt2005 under Xvfb (10 s)"
  # Still running after 10 s (waiting at the logon) is the sign it came up.
  xvfb-run -a sh -c '/usr/bin/nolt2005 & pid=$!; sleep 10
    if kill -0 $pid 2>/dev/null; then kill $pid; wait $pid; exit 0; fi
    wait $pid; echo "ended with $?"; exit 1' >"$work/gui.log" 2>&1 ||
    { cat "$work/gui.log" >&2; echo "install-test.sh: nolt2005 did not come up" >&2; exit 1; }
  for folder in "$HOME/.local/share/nolt2005" "$HOME/.config/nolt2005"; do
    [ -d "$folder" ] || { echo "install-test.sh: $folder was not made" >&2; exit 1; }
  done
  echo "   came up; data and settings folders under $HOME/.local/share and $HOME/.config"
fi
echo "== the installed package works"
