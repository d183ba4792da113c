#!/usr/bin/env bash
# Installs the build into a folder of its own and checks what a user of the
# installed programs meets: the files in their standard places, manual pages
# that render without warnings, a valid menu entry, and tolma-cli decoding a
# synthesised pass. Usage: installed_layout.sh BUILD_DIR WORK_DIR
set -euo pipefail
build=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
root="$work/root"
cmake --install "$build" --prefix "$root/usr" > "$work/install.log"

fail() {
  echo "installed_layout: $*" >&2
  exit 1
}

expected=(usr/bin/tolma-cli usr/share/man/man1/tolma-cli.1.gz usr/share/tolma/tolma.dat
          usr/share/doc/tolma/README.md)
if [ -e "$build/tolma" ]; then
  expected+=(usr/bin/tolma usr/share/man/man1/tolma.1.gz usr/share/applications/tolma.desktop
             usr/share/icons/hicolor/scalable/apps/tolma.svg)
fi
# The map overlay's coastlines, when the build could fetch them.
if [ -e "$build/share/tolma/world-atlas/countries-50m.json" ]; then
  expected+=(usr/share/tolma/world-atlas/countries-50m.json)
fi
# The modules, in the library folder of the prefix (lib, lib64 or a
# multiarch one), where the programs look for them.
for module in tolma-map-io.so tolma-hamlib.so; do
  compgen -G "$root/usr/lib*/tolma/$module" > /dev/null ||
    compgen -G "$root/usr/lib/*/tolma/$module" > /dev/null || fail "$module is not installed"
done
for f in "${expected[@]}"; do
  [ -f "$root/$f" ] || fail "$f is not installed"
done
cmp -s "$root/usr/share/tolma/tolma.dat" "$(dirname "$0")/../../tolma.dat" ||
  fail "the installed tolma.dat is not the example"

if command -v man > /dev/null; then
  for page in "$root"/usr/share/man/man1/*.1.gz; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 > /dev/null || true)
    [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
  done
else
  echo "installed_layout: man is not installed (man-db): the manual pages are not rendered"
fi
if [ -e "$root/usr/share/applications/tolma.desktop" ] && command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$root/usr/share/applications/tolma.desktop" ||
    fail "the menu entry is not valid"
fi

cli="$root/usr/bin/tolma-cli"
[[ "$("$cli" --version)" =~ ^tolma-cli\ [0-9] ]] || fail "tolma-cli --version"

# Every option that a --help names is in the manual page of its program.
documents_options() {
  local page=$1
  shift
  local text options
  text=$(zcat "$root/usr/share/man/man1/$page.1.gz" | sed 's/\\-/-/g')
  options=$("$@" --help 2>&1 | grep -oE -- '--[a-z][a-z0-9-]*' | sort -u)
  for option in $options; do
    grep -qE -- "(^|[^a-z-])$option([^a-z-]|\$)" <<< "$text" ||
      fail "$page(1) does not tell of $option, which '${*#"$root"/usr/bin/} --help' names"
  done
}
documents_options tolma-cli "$cli"
for command in decode convert synth standby parameters; do
  documents_options tolma-cli "$cli" "$command"
done
if [ -e "$root/usr/bin/tolma" ]; then
  documents_options tolma "$root/usr/bin/tolma"
fi
cd "$work"
"$cli" synth apt --lines 40 --snr 30 --seed 7 -o pass.wav > /dev/null
"$cli" decode pass.wav -o pass.bmp --quiet --config "$root/usr/share/tolma/tolma.dat" ||
  fail "the installed tolma-cli does not decode a synthesised pass (seed 7)"
[ -s pass.bmp ] || fail "no picture"
if [ -e "$root/usr/bin/tolma" ]; then
  [[ "$("$root/usr/bin/tolma" --version)" =~ ^tolma\ [0-9] ]] || fail "tolma --version"
fi
echo "installed_layout: $(find "$root" -type f | wc -l) files installed and checked"
