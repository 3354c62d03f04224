#!/bin/sh
# scripts/run builds with TARNUK_JOBS jobs, all the cores when it is not set. It runs from a copy
# of the script in a folder of its own, with stand-ins for scripts/setup, cmake and the program
# that record how they were called.
#   tests/scripts/run-jobs.sh SOURCE_DIR
set -u
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/repo/scripts" "$work/repo/build/release/bin"
cp "$src/scripts/run" "$work/repo/scripts/run"
printf '#!/bin/sh\nexit 0\n' >"$work/repo/scripts/setup"
printf '#!/bin/sh\necho "$*" >>"%s/cmake"\nexit 0\n' "$work" >"$work/bin/cmake"
printf '#!/bin/sh\necho "$*" >>"%s/tarnuk"\nexit 0\n' "$work" >"$work/repo/build/release/bin/tarnuk"
chmod +x "$work/repo/scripts/setup" "$work/bin/cmake" "$work/repo/build/release/bin/tarnuk"
failures=0

# check WHAT EXPECTED_JOBS ENV...
check() {
  what=$1 want=$2
  shift 2
  rm -f "$work/cmake" "$work/tarnuk"
  status=0
  (cd "$work" && env "$@" PATH="$work/bin:$PATH" DISPLAY=:99 sh "$work/repo/scripts/run" a.jws) \
    >"$work/out" 2>"$work/err" || status=$?
  build=$(grep -- '--build' "$work/cmake" 2>/dev/null)
  if [ "$status" -ne 0 ]; then
    echo "FAIL: $what: exit status $status"; cat "$work/err"; failures=$((failures + 1))
  elif [ "$build" != "--build build/release --target tarnuk -j $want" ]; then
    echo "FAIL: $what: built with '$build', not $want jobs"; failures=$((failures + 1))
  elif [ "$(cat "$work/tarnuk")" != "$work/a.jws" ]; then
    echo "FAIL: $what: the program got '$(cat "$work/tarnuk")'"; failures=$((failures + 1))
  fi
}

check "TARNUK_JOBS=3" 3 TARNUK_JOBS=3
check "TARNUK_JOBS not set" "$(nproc)" -u TARNUK_JOBS
check "TARNUK_JOBS empty" "$(nproc)" TARNUK_JOBS=

[ "$failures" -eq 0 ] && echo "run-jobs: scripts/run builds with the jobs asked for"
[ "$failures" -eq 0 ]
