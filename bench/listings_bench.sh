#!/usr/bin/env bash
# Whole-process cost of the listings: the cross-reference (both forms) and the formatted
# listing of a 2500-statement source, each against a cp of the same file (median of many
# runs). The goal is at most three times the cp. Not part of CI: timings need a quiet machine.
#   bench/listings_bench.sh [LISTER] [RUNS]
# LISTER is the program that takes --xref / --xref-keywords / --format FILE.r (default: the
# davoc of the build folder "build").
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
lister=${1:-}
if [ -z "$lister" ]; then
  c="$top/build/bin/davoc"
  if [ -x "$c" ]; then lister=$c; fi
fi
[ -n "$lister" ] && [ -x "$lister" ] || { echo "no lister found; give its path" >&2; exit 2; }
runs=${2:-41}
export DAVO_DATA=${DAVO_DATA:-$top/data}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# A program of 2500 statements: declarations, a procedure, and a main body of loops, IFs
# on one line, calls and output, over 120 names (the comments are statements of the listings
# besides).
awk 'BEGIN {
  srand(7); n = 0
  print "PROGRAM BENCH"; print "DIM A[100]"; print "PROCEDURE P(X->Y)"; print "  Y=X*2"
  print "END PROCEDURE"; print "BEGIN"; n = 6
  while (n < 2490) {
    a = "V" int(rand() * 120); b = "V" int(rand() * 120); c = "V" int(rand() * 120)
    k = int(rand() * 5)
    if (k == 0) { print "  FOR I=1 TO 10"; print "    " a "=" b "+A[I]*" c; print "  END FOR"; n += 3 }
    else if (k == 1) { print "  IF " a ">" b " THEN " c "=0 ELSE " c "=1 END IF"; n += 6 }
    else if (k == 2) { print "  PRINT(\"VALORE\";" a ") ! commento"; n += 1 }
    else if (k == 3) { print "  P(" a "->" b ")"; n += 1 }
    else { print "  WHILE " a "<10"; print "    " a "=" a "+1"; print "  END WHILE"; n += 3 }
  }
  while (n < 2499) { print "  V0=V0+1"; n += 1 }
  print "END PROGRAM"
}' > BENCH.r

# Median wall time in microseconds of running "$@" $runs times (output to /dev/null).
median_us() {
  local times=() t0 t1
  for ((i = 0; i < runs; i++)); do
    t0=$EPOCHREALTIME
    "$@" > /dev/null
    t1=$EPOCHREALTIME
    times+=($(( (${t1/./} - ${t0/./}) )))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p"
}

# Warm the caches once.
"$lister" --xref BENCH.r > /dev/null
cp BENCH.r COPY.r

base=$(median_us cp BENCH.r COPY.r)
status=0
echo "source: $(wc -c < BENCH.r) bytes, $(wc -l < BENCH.r) lines; $runs runs; cp median ${base} us"
for mode in --xref --xref-keywords --format; do
  t=$(median_us "$lister" "$mode" BENCH.r)
  ratio=$(awk -v a="$t" -v b="$base" 'BEGIN { printf "%.2f", a / b }')
  verdict=ok
  if awk -v a="$t" -v b="$base" 'BEGIN { exit !(a > 3 * b) }'; then verdict=SLOW; status=1; fi
  printf '%-16s median %6s us  %5sx cp  %s\n' "$mode" "$t" "$ratio" "$verdict"
done
exit $status
