#!/bin/sh
# Command lines that cannot be carried out are refused before anything is installed or built:
# fuzz/run with a name that is no fuzz target, scripts/run without a display, scripts/install
# with a wrong option or nothing to uninstall. Stand-ins for the
# tools that installing and building call record any call in a file.
#   tests/scripts/refusals.sh SOURCE_DIR
set -u
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
for tool in cmake ninja clang clang++ dpkg-query apt-get sudo; do
  printf '#!/bin/sh\necho %s >>"%s/called"\nexit 1\n' "$tool" "$work" >"$work/bin/$tool"
  chmod +x "$work/bin/$tool"
done
failures=0

# check WHAT STATUS EXPECTED_MESSAGE COMMAND...
check() {
  what=$1 want=$2 message=$3
  shift 3
  status=0
  "$@" >"$work/out" 2>"$work/err" || status=$?
  if [ "$status" -ne "$want" ]; then
    echo "FAIL: $what: exit status $status, not $want"; cat "$work/err"; failures=$((failures + 1))
  fi
  if ! grep -qF -- "$message" "$work/err"; then
    echo "FAIL: $what: no \"$message\" on stderr"; cat "$work/err"; failures=$((failures + 1))
  fi
  if [ -e "$work/called" ]; then
    echo "FAIL: $what: called $(tr '\n' ' ' <"$work/called")before refusing"
    failures=$((failures + 1))
    rm -f "$work/called"
  fi
  if [ -e "$work/fuzz-build" ]; then
    echo "FAIL: $what: made its build folder"; failures=$((failures + 1))
    rm -rf "$work/fuzz-build"
  fi
}

for name in jws_raod "" ../fuzz/corpus/jws_road .; do
  check "fuzz/run '$name'" 2 "fuzz/run: no target $name" \
    env PATH="$work/bin:$PATH" TARNUK_FUZZ_BUILD_DIR="$work/fuzz-build" "$src/fuzz/run" jws_road "$name"
done
check "scripts/run without a display" 1 "There is no display to open the window on." \
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM PATH="$work/bin:$PATH" \
  "$src/scripts/run" examples/sample.jws
for args in "--bogus" "--prefix" "--purge" "--prefix /tmp extra"; do
  # shellcheck disable=SC2086
  check "scripts/install $args" 2 "usage: scripts/install" \
    env PATH="$work/bin:$PATH" "$src/scripts/install" $args
done
check "scripts/install --uninstall where nothing is installed" 1 "Tarnuk is not installed under" \
  env PATH="$work/bin:$PATH" "$src/scripts/install" --uninstall --prefix "$work/nothing"

[ "$failures" -eq 0 ] && echo "refusals: every command line refused before building"
[ "$failures" -eq 0 ]
