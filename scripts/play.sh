#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds marbleknot with its default data and runs it. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build/play -G Ninja -DCMAKE_BUILD_TYPE=Release -DMK_TESTS=OFF -DMK_BENCH=OFF >/dev/null
cmake --build build/play --target marbleknot
exec build/play/shell/marbleknot "$@"
