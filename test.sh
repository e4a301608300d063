#!/usr/bin/env bash
# Builds everything, the tests included, and runs every test (unit, end to end, real
# terminal, the Debian package). Needs the packages of packages.txt and packages-test.txt.
set -euo pipefail
cd "$(dirname "$0")"
cmake -S . -B build -DDAVO_TESTS=ON >/dev/null
cmake --build build -j "$(nproc)"
ctest --test-dir build --output-on-failure -j "$(nproc)" "$@"
