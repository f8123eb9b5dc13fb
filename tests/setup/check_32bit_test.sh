#!/usr/bin/env bash
# The set-up check that stops every Wine command on a machine whose kernel cannot start 32-bit
# programs, run against stand-in loaders: one the kernel refuses (as a 32-bit loader is refused
# where 32-bit emulation is off), one that starts, and one that is missing.
set -uo pipefail
check="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../scripts" && pwd)/check-32bit"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# An executable the kernel cannot load: an ELF header of no machine, so exec gives "Exec format error".
printf '\177ELF\0\0\0\0\0\0\0\0\0\0\0\0\2\0\0\0\1\0\0\0' >"$work/refused-loader"
chmod +x "$work/refused-loader"
printf '#!/bin/sh\necho "ld.so (stand-in) stable release version 2.36"\n' >"$work/working-loader"
chmod +x "$work/working-loader"

run_check() { # loader -> sets out (lines joined: the paragraph is wrapped), rc
    out="$(QVT_LOADER32="$1" "$check" 2>&1)"
    rc=$?
    out="$(tr '\n' ' ' <<<"$out" | sed 's/ *$//')"
}

run_check "$work/refused-loader"
[[ $rc -eq 3 ]] || fail "refused loader: exit code $rc, want 3"
for words in "cannot run 32-bit programs" "Exec format error" "exit code 126" "32-bit emulation" \
             "ia32_emulation=on" "32-bit Windows programs"; do
    grep -qF "$words" <<<"$out" || fail "refused loader: message lacks '$words': $out"
done
[[ "$(grep -c 'setup:' <<<"$out")" -eq 1 ]] || fail "refused loader: not one paragraph: $out"

run_check "$work/working-loader"
[[ $rc -eq 0 ]] || fail "working loader: exit code $rc, want 0"
[[ -z "$out" ]] || fail "working loader: printed '$out'"

run_check "$work/no-such-loader"
[[ $rc -eq 3 ]] || fail "missing loader: exit code $rc, want 3"
grep -qF "libc6:i386" <<<"$out" || fail "missing loader: message lacks the package: $out"

if ((failures)); then
    exit 1
fi
echo "32-bit check: 3 passed, 0 failed"
