#!/usr/bin/env bash
# Builds everything and runs every test (unit, end to end, real terminal).
set -euo pipefail
cd "$(dirname "$0")"
cmake -S . -B build >/dev/null
cmake --build build -j "$(nproc)"
ctest --test-dir build --output-on-failure -j "$(nproc)" "$@"
