#!/bin/sh
# Idle CPU of DAVO2HLP (topic list and help window) and DAVO2CFG (colour grid) in a real
# terminal: each program is started in tmux, left alone for a few seconds while it polls,
# and the CPU time it used is read from /proc. Not part of the tests (timing varies).
#   bench/help_idle_bench.sh [BUILD_DIR] [SECONDS]
set -eu
build=${1:-build}
secs=${2:-5}
src=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
sock=help_idle_bench_$$
n=0
trap 'tmux -L $sock kill-server 2>/dev/null; rm -rf "$work"' EXIT
cp "$src/data/davo.ini" "$work/"
ticks=$(getconf CLK_TCK)

# cpu_of PID: user + system clock ticks of the process.
cpu_of() { awk '{print $14 + $15}' "/proc/$1/stat"; }

measure() {  # measure LABEL KEYS COMMAND...
  label=$1; keys=$2; shift 2
  tmux -L $sock kill-server 2>/dev/null || true
  n=$((n + 1)); sock=help_idle_bench_$$_$n
  tmux -L $sock new-session -d -s b -x 80 -y 25 \
    "cd '$work' && DAVO_DATA='$src/data' $*; sleep 60"
  sleep 1
  [ -n "$keys" ] && tmux -L $sock send-keys -t b $keys && sleep 0.5
  shell_pid=$(tmux -L $sock list-panes -t b -F '#{pane_pid}')
  pid=$(pgrep -P "$shell_pid" | head -n 1)
  before=$(cpu_of "$pid")
  sleep "$secs"
  after=$(cpu_of "$pid")
  awk -v l="$label" -v a="$after" -v b="$before" -v t="$ticks" -v s="$secs" \
    'BEGIN { printf "%-28s %6.2f %% of one core over %d s\n", l, 100 * (a - b) / t / s, s }'
}

measure "DAVO2HLP topic list" "" "$build/bin/DAVO2HLP 25"
measure "DAVO2HLP help window" "Enter" "$build/bin/DAVO2HLP 25"
measure "DAVO2CFG colour grid" "" "$build/bin/DAVO2CFG"
