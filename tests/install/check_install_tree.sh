#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the tree: both
# programs run from there, the desktop entry and the metainfo validate, the
# icon is there in every size, the manual page names every command of
# "nolt2005-cli --help", and the bash completion completes commands, options
# and option values.
# Usage: check_install_tree.sh CMAKE BUILD_DIR APP_ID
set -uo pipefail
cmake=$1 build=$2 id=$3
prefix=$(mktemp -d)
trap 'rm -rf -- "$prefix"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

"$cmake" --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install" >&2; exit 1; }

for program in nolt2005 nolt2005-cli; do
  [ -x "$prefix/bin/$program" ] || fail "bin/$program is missing or not executable"
done
help=$("$prefix/bin/nolt2005-cli" --help) || fail "the installed nolt2005-cli --help failed"
# The installed program finds every library it needs (no build-tree paths).
if ldd "$prefix/bin/nolt2005" | grep -q 'not found'; then
  fail "nolt2005 misses libraries: $(ldd "$prefix/bin/nolt2005" | grep 'not found' | tr -s ' \t\n' ' ')"
fi

desktop=$prefix/share/applications/$id.desktop
if [ -f "$desktop" ]; then
  out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
  [ -z "$out" ] || fail "desktop-file-validate: $out"
  grep -qx 'Exec=nolt2005' "$desktop" || fail "the desktop entry does not start nolt2005"
  grep -qx "Icon=$id" "$desktop" || fail "the desktop entry does not name the icon $id"
else
  fail "no desktop entry $desktop"
fi

metainfo=$prefix/share/metainfo/$id.metainfo.xml
if [ -f "$metainfo" ]; then
  if command -v appstreamcli >/dev/null; then
    out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
  fi
else
  fail "no metainfo $metainfo"
fi

icons=$prefix/share/icons/hicolor
[ -f "$icons/scalable/apps/$id.svg" ] || fail "no scalable icon"
for size in 16 22 24 32 48 64 128 256; do
  png=$icons/${size}x${size}/apps/$id.png
  if [ ! -f "$png" ]; then
    fail "no ${size}x${size} icon"
    continue
  fi
  # Width and height are the big-endian words at bytes 16 and 20 of a PNG.
  read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
    awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }')
  [ "$width x $height" = "$size x $size" ] || fail "$png is ${width}x$height"
done

man=$prefix/share/man/man1/nolt2005-cli.1.gz
if [ -f "$man" ]; then
  page=$(gzip -dc "$man")
  mapfile -t commands < <(printf '%s\n' "$help" | sed -n 's/^  \([a-z][a-z0-9-]*\).*/\1/p')
  [ ${#commands[@]} -gt 0 ] || fail "no command in nolt2005-cli --help"
  for command in "${commands[@]}"; do
    grep -qxF ".B ${command//-/\\-}" <<<"$page" || fail "the manual page lacks the command $command"
  done
  if command -v groff >/dev/null; then
    out=$(groff -k -man -Tutf8 -ww -z <<<"$page" 2>&1)
    [ -z "$out" ] || fail "groff warns about the manual page: $out"
  fi
else
  fail "no manual page $man"
fi

completion=$prefix/share/bash-completion/completions/nolt2005-cli
if [ -f "$completion" ]; then
  # Prints the completions of a command line whose last word is being typed.
  complete_line() {
    bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
             _nolt2005_cli; printf "%s\n" "${COMPREPLY[@]}"' _ "$completion" nolt2005-cli "$@"
  }
  [ "$(complete_line cons)" = consolidate ] || fail "completion of 'cons': $(complete_line cons)"
  complete_line intake --rea | grep -qx -- --reader || fail "completion of 'intake --rea'"
  [ "$(complete_line intake --reader '' | sort | tr '\n' ' ')" = "automation native " ] ||
    fail "completion of 'intake --reader': $(complete_line intake --reader '')"
  mkdir -p "$prefix/folder-x"
  [ "$(cd "$prefix" && complete_line demo folder-)" = folder-x ] || fail "completion of 'demo folder-'"
else
  fail "no bash completion $completion"
fi

[ "$failures" -eq 0 ] || { echo "$failures failure(s) in the installed tree" >&2; exit 1; }
echo "installed tree OK"
