#!/usr/bin/env bash
# Checks the shipped folder: the three programs, 32-bit, no MinGW runtime DLL needed, the
# library's ordinal-1 export, the manifest, icons, the built-in enchantment table and the launcher's
# short list of DLLs imported at its start.
set -euo pipefail
dist="$1"
fail() { echo "FAIL: $*" >&2; exit 1; }
for f in QvtBoot.exe QvtConfig.exe QvtDLL.dll; do
    [[ -f "$dist/$f" ]] || fail "$f missing"
    dump="$(i686-w64-mingw32-objdump -p "$dist/$f")"
    grep -q 'file format pei-i386' <<<"$dump" || fail "$f is not a 32-bit PE"
    if grep -iE 'DLL Name: (libgcc|libstdc|libwinpthread)' <<<"$dump"; then fail "$f needs a MinGW DLL"; fi
    res="$(i686-w64-mingw32-objdump -h "$dist/$f")"
    grep -q '\.rsrc' <<<"$res" || fail "$f has no resources"
done
exports="$(i686-w64-mingw32-objdump -p "$dist/QvtDLL.dll" | sed -n '/Ordinal\/Name Pointer/,/^$/p')"
grep -qE '\[ *0\] _QvtBridge_mciSendStringA@16' <<<"$exports" || fail "QvtDLL export: $exports"
n="$(grep -cE '^\s*\[ *[0-9]+\]' <<<"$exports")"
[[ "$n" == 1 ]] || fail "QvtDLL exports $n names: $exports"
grep -q 'Ordinal Base 1' < <(i686-w64-mingw32-objdump -p "$dist/QvtDLL.dll") || fail "ordinal base"
# The manifest and the table are looked for as bytes in the resource section.
for f in QvtBoot.exe QvtConfig.exe; do
    grep -q 'Microsoft.Windows.Common-Controls' "$dist/$f" || fail "$f has no comctl32 v6 manifest"
done
grep -q '#format,zcsv' "$dist/QvtConfig.exe" || fail "QvtConfig.exe has no enchantment table"
# The launcher loads these at their first use (cmake/QvtLateDlls.cmake), not at its start.
boot_imports="$(i686-w64-mingw32-objdump -p "$dist/QvtBoot.exe" | sed -n 's/^\s*DLL Name: //p')"
if grep -iE '^(comctl32|comdlg32|gdi32|gdiplus|ole32|oleaut32|shell32|shlwapi|user32|winmm)\.dll$' <<<"$boot_imports"; then
    fail "QvtBoot.exe imports at its start a DLL it should load late (add the function to cmake/late_dlls/)"
fi
echo "build artifacts: 1 passed, 0 failed"
