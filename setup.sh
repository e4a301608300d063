#!/usr/bin/env bash
# Sets up what a fresh Debian machine lacks (packages.txt), builds and installs the system
# into build/prefix, prepares a working folder with the data files and the examples, and
# starts DAVO21 there. DAVO_WORK names the working folder (default ~/davo); the arguments
# go to DAVO21 (/43 or /50 for a taller screen).
set -euo pipefail
cd "$(dirname "$0")"
top=$PWD

missing=()
while read -r pkg; do
  [ -n "$pkg" ] || continue
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done < packages.txt
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  echo "Installing: ${missing[*]}"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
fi

cmake -S . -B build -DCMAKE_INSTALL_PREFIX="$top/build/prefix" >/dev/null
cmake --build build -j "$(nproc)"
cmake --install build >/dev/null

work=${DAVO_WORK:-$HOME/davo}
mkdir -p "$work"
data="$top/build/prefix/share/davo"
for f in "$data"/*; do
  [ -f "$f" ] || continue
  name=$(basename "$f")
  [ -e "$work/$name" ] || cp "$f" "$work/$name"
done
if [ -d "$data/examples" ]; then
  for f in "$data"/examples/*; do
    [ -f "$f" ] || continue
    name=$(basename "$f")
    [ -e "$work/$name" ] || cp "$f" "$work/$name"
  done
fi

echo "Working folder: $work"
if [ -t 0 ] && [ -t 1 ]; then
  cd "$work"
  PATH="$top/build/prefix/bin:$PATH" exec DAVO21 "$@"
else
  echo "No terminal: DAVO21 not started. Run it with: cd $work && $top/build/prefix/bin/DAVO21"
fi
