#!/usr/bin/env bash
# Whole-process cost of davoc on a program close to the limit of 2500 statements, against a
# cp of the same source file (median of many runs; goal: at most twice the cp), and the
# growth of the per-statement work from 2500 to 25000 statements (goal: at most eleven
# times), which davoc_scaling_bench measures in-process since a compile stops at 2500.
# Not part of CI: timings need a quiet machine.
#   bench/davoc_bench.sh [BUILD_DIR] [RUNS]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
runs=${2:-51}
davoc=$build/bin/davoc
[ -x "$davoc" ] || { echo "no davoc in $build (build it first)" >&2; exit 2; }
export DAVO_DATA=${DAVO_DATA:-$top/data}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# 2496 statements: declarations, a procedure, and a main body of loops, IF/ELSE, calls,
# arrays, literals and output.
awk 'BEGIN {
  print "PROGRAM BENCH"; print "DIM V[10]"; print "PROCEDURE P(X->Y)"; print "Y=X*2"
  print "END PROCEDURE"; print "BEGIN"; n = 6
  while (n + 9 < 2497) {
    print "FOR I=1 TO 10"; print "V[I]=I*2+$F"; print "IF V[I]>5"; print "THEN"
    print "PRINT(\"BIG\";V[I])"; print "ELSE"; print "P(I->Z)"; print "END IF"; print "END FOR"
    n += 9
  }
  print "END PROGRAM"
}' > BENCH.r
"$davoc" BENCH.r > report.txt || { cat report.txt; echo "the bench program does not compile" >&2; exit 1; }

python3 - "$davoc" "$runs" <<'PY'
import statistics, subprocess, sys, time
davoc, runs = sys.argv[1], int(sys.argv[2])
def median(cmd):
    times = []
    for _ in range(runs):
        t = time.perf_counter()
        subprocess.run(cmd, stdout=subprocess.DEVNULL, check=False)
        times.append(time.perf_counter() - t)
    return statistics.median(times)
cp = median(["cp", "BENCH.r", "COPY.r"])
dv = median([davoc, "BENCH.r"])
print(f"cp    {cp * 1e3:7.2f} ms")
print(f"davoc {dv * 1e3:7.2f} ms   ratio {dv / cp:.2f} (goal <= 2)")
PY

scaling=$build/bin/davoc_scaling_bench  # every executable builds into bin
if [ -x "$scaling" ]; then
  "$scaling" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
             --benchmark_format=csv 2>/dev/null |
    awk -F, '/_median/ { gsub(/"/, "", $1); t[$1] = $3 }
             END { a = t["load_and_check/2500_median"]; b = t["load_and_check/25000_median"]
                   if (a > 0) printf "scaling 2500 -> 25000 statements: %.2f times (goal <= 11)\n", b / a }'
else
  echo "(configure with -DDAVO_BENCH=ON and build davoc_scaling_bench for the scaling ratio)"
fi
