#!/usr/bin/env bash
# Sets up DAVO on a Debian machine, and brings it up to date when run again: installs the
# packages of packages.txt that are missing, builds the programs (not the tests: ./test.sh
# does), installs them where a new login shell finds them, prepares the working folder with
# the example programs, and starts DAVO21 there.
#   DAVO_PREFIX  where to install (default ~/.local, or /usr/local for root): the programs
#                go to PREFIX/bin, the data files to PREFIX/share/davo
#   DAVO_WORK    the working folder (default ~/davo)
# The arguments go to DAVO21 (/43 or /50 for a taller screen).
set -euo pipefail
cd "$(dirname "$0")"
top=$(pwd -P)

missing=()
while read -r pkg _; do
  case $pkg in '' | '#'*) continue ;; esac
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done < packages.txt
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  echo "Installing: ${missing[*]}"
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "${missing[@]}"
fi

if [ -n "${DAVO_PREFIX:-}" ]; then
  prefix=$DAVO_PREFIX
elif [ "$(id -u)" -eq 0 ]; then
  prefix=/usr/local
else
  prefix=$HOME/.local
fi
mkdir -p "$prefix"
prefix=$(cd "$prefix" && pwd)
cmake -S . -B build -DDAVO_TESTS=OFF -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
cmake --build build -j "$(nproc)"
cmake --install build >/dev/null
bin=$prefix/bin
data=$prefix/share/davo

# The working folder: the example programs, and no copy of the data files, which the programs
# read from the data folder when the current folder has none (a copy would hide every update).
work=${DAVO_WORK:-$HOME/davo}
mkdir -p "$work"
work=$(cd "$work" && pwd -P)

# Whether the file $1 is data file $2 as some version of this system shipped it: the one just
# installed, the one of the set-up that installed into build/prefix, or any committed one.
shipped() {
  cmp -s "$1" "$data/$2" && return 0
  [ -f "$top/build/prefix/share/davo/$2" ] && cmp -s "$1" "$top/build/prefix/share/davo/$2" &&
    return 0
  command -v git >/dev/null && git -C "$top" rev-parse --git-dir >/dev/null 2>&1 || return 1
  local hash
  hash=$(git -C "$top" hash-object "$1")
  git -C "$top" rev-list --all --objects -- "data/$2" | awk -v h="$hash" '$1 == h { found = 1 }
    END { exit !found }'
}

# Copies of the data files that an earlier set-up put into the working folder: the unchanged
# ones go, the ones that differ (davo.ini after Colori, davo.prj after Lavoro, an edited text)
# stay, since the programs read the current folder first.
removed=()
kept=()
if [ "$work" != "$(cd "$data" && pwd -P)" ] && [ "$work" != "$top/data" ]; then
  for f in "$data"/*; do
    [ -f "$f" ] || continue
    name=${f##*/}
    [ -f "$work/$name" ] || continue
    if shipped "$work/$name" "$name"; then
      rm -f "$work/$name"
      removed+=("$name")
    elif [ "$name" != davo.ini ] && [ "$name" != davo.prj ]; then
      kept+=("$name")  # the colours and the work file of this folder are the user's own
    fi
  done
fi
for f in "$data"/examples/*.r "$data"/examples/*.inc; do
  [ -f "$f" ] || continue
  [ -e "$work/${f##*/}" ] || cp "$f" "$work/"
done

# A new login shell must find the programs. Debian's ~/.profile puts ~/.local/bin on the PATH
# when that folder exists, and root's PATH has /usr/local/bin; any other folder (or a profile
# without that rule) gets two lines in the profile that bash reads at login.
on_login_path() {
  [ "$(env -i HOME="$HOME" USER="${USER:-}" LOGNAME="${LOGNAME:-}" bash -lc 'command -v DAVO21' \
    2>/dev/null </dev/null | tail -n 1)" = "$bin/DAVO21" ]
}
profile_changed=""
if ! on_login_path; then
  profile=$HOME/.profile
  for f in .bash_profile .bash_login .profile; do
    if [ -f "$HOME/$f" ]; then
      profile=$HOME/$f
      break
    fi
  done
  quoted=$(printf '%q' "$bin")
  if ! grep -qF "PATH=$quoted:" "$profile" 2>/dev/null; then
    printf '\n# The DAVO programs (added by setup.sh)\ncase ":$PATH:" in *:%s:*) ;; *) PATH=%s:"$PATH" ;; esac\n' \
      "$quoted" "$quoted" >> "$profile"
  fi
  profile_changed=$profile
fi

status=0
if [ -t 0 ] && [ -t 1 ]; then
  (cd "$work" && PATH="$bin:$PATH" "$bin/DAVO21" "$@") || status=$?
else
  echo "No terminal: DAVO21 not started."
fi

# A folder as the user reads it (~ for the home) and as a shell command takes it.
show() { case $1 in "$HOME"/*) echo "~/${1#"$HOME"/}" ;; *) echo "$1" ;; esac; }
typed() { case $1 in "$HOME"/*) echo "~/$(printf '%q' "${1#"$HOME"/}")" ;; *) printf '%q\n' "$1" ;; esac; }
# Lines of the closing report, folded at blanks to the terminal's 80 columns.
say() { printf '%s\n' "$*" | fold -s -w 79; }
echo
[ "$status" -eq 0 ] || echo "DAVO21 ended with status $status."
say "Installed in $(show "$prefix"): the programs in bin, the data files in share/davo."
echo "Working folder: $(show "$work")"
if [ ${#removed[@]} -gt 0 ]; then
  say "Removed from it, as unchanged copies of the data files: ${removed[*]}"
fi
if [ ${#kept[@]} -gt 0 ]; then
  say "Kept in it, as they differ from the data files (the programs read them first;" \
    "delete one to use the installed file): ${kept[*]}"
fi
if [ -n "$profile_changed" ]; then
  if on_login_path; then
    say "$(show "$bin") is on the PATH of new login shells now (see $(show "$profile_changed"))."
  else
    say "Put $(show "$bin") on your PATH: your login shell does not read $(show "$profile_changed")."
  fi
fi
case ":$PATH:" in
  *":$bin:"*) ;;
  *) printf 'In a terminal opened before this set-up, first run:\n    export PATH=%s:$PATH\n' \
    "$(typed "$bin")" ;;
esac
echo "Next time, in a new terminal:"
echo "    cd $(typed "$work") && DAVO21"
echo "After an update of the sources, run ./setup.sh again."
