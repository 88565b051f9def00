#!/usr/bin/env bash
# Configures one of the test script's build folders, so that scripts/test.sh
# and scripts/fuzz.sh configure a folder they share alike.
#
#   scripts/configure.sh DIR plain     the plain build of scripts/test.sh --quick
#   scripts/configure.sh DIR address   clang, the address and undefined-behaviour
#                                      sanitizers, and the fuzz targets: one
#                                      build serves the suite and the fuzzing
#   scripts/configure.sh DIR thread    clang, the thread sanitizer
#
# Both sanitizer builds use clang: it compiles a file in about a third of
# gcc's time (gcc spends much of its own loading the precompiled headers).
# gcc builds the plain and the Release builds.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="${1:?usage: scripts/configure.sh DIR plain|address|thread}"
case "${2:-}" in
    plain) options=() ;;
    address) options=(-DRAILVIEW_SANITIZE=address -DRAILVIEW_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++-14) ;;
    thread) options=(-DRAILVIEW_SANITIZE=thread -DCMAKE_CXX_COMPILER=clang++-14) ;;
    *) echo "usage: scripts/configure.sh DIR plain|address|thread" >&2; exit 2 ;;
esac

# RAILVIEW_TIME_FACTOR (default 1): the suite's time limits are a quiet
# machine's times this (cmake/Railview.cmake).
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DRAILVIEW_TIME_FACTOR="${RAILVIEW_TIME_FACTOR:-1}" "${options[@]}" >/dev/null
# Automoc misses a Q_OBJECT class added to a folder of an existing build;
# dropping its stamps makes it scan again.
find "$dir" -path '*_autogen/timestamp' -delete
