#!/bin/sh
# The desktop install (`cmake --install`, as scripts/install runs it) into folders of its own:
# the tree file by file, the validators of a desktop packager, the same tree when installed
# twice, files opened through the installed entry (gio launch) converting as from the command
# line, a Windows program's association under Wine kept as the default with Tarnuk offered beside
# it, and scripts/install --uninstall leaving the prefix as it was.
#   tests/scripts/install.sh SOURCE_DIR BUILD_DIR
set -u
src=$1
build=$2
work=$(mktemp -d)
pids=""
cleanup() {
  for p in $pids; do kill -KILL "$p" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

for tool in desktop-file-validate update-desktop-database update-mime-database xmllint \
  appstreamcli gio; do
  command -v "$tool" >/dev/null 2>&1 || { echo "FAIL: $tool is not installed (scripts/setup all)"; exit 1; }
done

# What a folder holds, each entry with its kind and, for a file, its checksum.
tree() {
  (cd "$1" && find . -mindepth 1 | LC_ALL=C sort | while IFS= read -r p; do
    if [ -L "$p" ]; then echo "link $p -> $(readlink "$p")"
    elif [ -d "$p" ]; then echo "folder $p"
    else echo "file $p $(cksum <"$p")"; fi
  done)
}

install_into() { # PREFIX [DATADIR]
  if [ "$#" -ge 2 ]; then
    TARNUK_INSTALL_DATADIR=$2 cmake --install "$build" --prefix "$1" >"$work/install.log" 2>&1
  else
    cmake --install "$build" --prefix "$1" >"$work/install.log" 2>&1
  fi || { fail "cmake --install into $1"; cat "$work/install.log"; }
}

# ---- a prefix that already holds another program's entry and a file of its own

prefix=$work/prefix
home=$work/home
mkdir -p "$prefix/share/applications" "$home"
echo "mine" >"$prefix/keep.txt"
printf '[Desktop Entry]\nType=Application\nName=Other\nExec=true %%F\nMimeType=text/x-other;\n' \
  >"$prefix/share/applications/other.desktop"
update-desktop-database "$prefix/share/applications"
before=$(tree "$prefix")

export HOME="$home" XDG_DATA_HOME="$prefix/share" XDG_CONFIG_HOME="$home/.config"
export XDG_DATA_DIRS="/usr/share" QT_QPA_PLATFORM=offscreen
unset XDG_DESKTOP_DIR
install_into "$prefix"

share=$prefix/share
for f in lib/tarnuk/tarnuk lib/tarnuk/install-manifest.txt share/applications/tarnuk.desktop \
  share/mime/packages/tarnuk.xml share/metainfo/org.tarnuk.Tarnuk.metainfo.xml \
  share/icons/hicolor/scalable/apps/tarnuk.svg; do
  [ -f "$prefix/$f" ] || fail "no $f"
done
[ -x "$prefix/lib/tarnuk/tarnuk" ] || fail "the program is not executable"
[ "$(readlink "$prefix/bin/tarnuk")" = "../lib/tarnuk/tarnuk" ] || fail "bin/tarnuk is not the link"
for size in 16 22 24 32 48 64 128 256; do
  png=$share/icons/hicolor/${size}x$size/apps/tarnuk.png
  # The PNG's width and height: bytes 16 to 23, big-endian.
  dims=$(od -An -tu1 -j16 -N8 "$png" 2>/dev/null | tr -s ' ' | sed 's/^ //')
  want="0 0 $((size / 256)) $((size % 256)) 0 0 $((size / 256)) $((size % 256))"
  [ "$dims" = "$want" ] || fail "icon $size: $dims"
done
# Nothing else: the install's own files, the folders above them and the databases' files.
extra=$(cd "$prefix" && find . -type f ! -path './share/mime/*' ! -name 'mimeinfo.cache' \
  ! -path './share/icons/*' | LC_ALL=C sort | tr '\n' ' ')
want_extra="./keep.txt ./lib/tarnuk/install-manifest.txt ./lib/tarnuk/tarnuk ./share/applications/other.desktop ./share/applications/tarnuk.desktop ./share/metainfo/org.tarnuk.Tarnuk.metainfo.xml "
[ "$extra" = "$want_extra" ] || fail "the tree's files: $extra"
grep -qx 'Exec=.*/prefix/bin/tarnuk %F' "$share/applications/tarnuk.desktop" || fail "Exec line"
grep -qx 'MimeType=application/x-jw-cad-jws;application/x-jw-cad-jwk;' \
  "$share/applications/tarnuk.desktop" || fail "MimeType line"

# The validators.
desktop-file-validate "$share/applications/tarnuk.desktop" || fail "desktop-file-validate"
xmllint --noout "$share/mime/packages/tarnuk.xml" || fail "xmllint of the MIME package"
appstreamcli validate --no-net "$share/metainfo/org.tarnuk.Tarnuk.metainfo.xml" >"$work/as.log" 2>&1 ||
  { fail "appstreamcli validate"; cat "$work/as.log"; }

# The types: both extensions in any case, and a .jws by its header whatever its name.
mkdir -p "$work/types"
printf 'JwsData.' >"$work/types/a.JWS"
printf 'x' >"$work/types/b.Jwk"
printf 'JwsData.' >"$work/types/noext"
for f in a.JWS:application/x-jw-cad-jws b.Jwk:application/x-jw-cad-jwk noext:application/x-jw-cad-jws; do
  type=$(gio info -a standard::content-type "$work/types/${f%%:*}" | sed -n 's/.*content-type: //p')
  [ "$type" = "${f#*:}" ] || fail "the type of ${f%%:*}: $type"
done
gio mime application/x-jw-cad-jws | grep -q '^	tarnuk.desktop$' || fail "Tarnuk not registered for .jws"
[ ! -e "$XDG_CONFIG_HOME/mimeapps.list" ] || fail "the install set a default application"

# Twice: the same tree.
first=$(tree "$prefix")
install_into "$prefix"
[ "$(tree "$prefix")" = "$first" ] || fail "a second install changed the tree"

# ---- files opened through the entry convert as from the command line

sources=$work/sources
mkdir -p "$sources"
sjis=$(printf '\203\134')
cp "$src/tests/fixtures/jwk-to-jws-3.jws" "$sources/a b.jws"
cp "$src/tests/fixtures/jwk-to-jws-3.jws" "$sources/日本語.jws"
cp "$src/tests/fixtures/jwk-to-jws-3.jws" "$sources/$sjis.jws"
cp "$src/tests/fixtures/jwk-to-jws-3.jws" "$sources/UP.JWS"
cp "$src/tests/fixtures/jwk-shared-pool.jwk" "$sources/old.jwk"
results="a b.jws|日本語.jws|$sjis.jws|UP.jws|old.jws"

# Waits for the five results in FOLDER, then closes the program as a close would.
await() { # FOLDER
  i=0
  while [ "$i" -lt 600 ]; do
    n=0
    for r in "a b.jws" "日本語.jws" "$sjis.jws" "UP.jws" "old.jws"; do
      [ -f "$1/$r" ] && n=$((n + 1))
    done
    [ "$n" -eq 5 ] && break
    sleep 0.1
    i=$((i + 1))
  done
  [ "$n" -eq 5 ] || fail "only $n of 5 results in $1"
}

gio launch "$share/applications/tarnuk.desktop" "$sources/a b.jws" "$sources/日本語.jws" \
  "$sources/$sjis.jws" "$sources/UP.JWS" "$sources/old.jwk" || fail "gio launch"
await "$home/Desktop"
pid=$(pgrep -f -- "$prefix/bin/tarnuk" | head -n 1)
[ -n "$pid" ] && pids="$pids $pid" && kill -TERM "$pid"

HOME=$work/home2 "$prefix/bin/tarnuk" "$sources/a b.jws" "$sources/日本語.jws" \
  "$sources/$sjis.jws" "$sources/UP.JWS" "$sources/old.jwk" >/dev/null 2>&1 &
pids="$pids $!"
await "$work/home2/Desktop"
kill -TERM "$!"
wait "$!" 2>/dev/null
IFS='|'
for r in $results; do
  cmp -s "$home/Desktop/$r" "$work/home2/Desktop/$r" || fail "$r differs from the command line's"
done
unset IFS
[ "$(ls "$home/Desktop" | wc -l)" -eq 5 ] || fail "other files in the desktop folder"
# The settings file beside the program.
i=0
while [ ! -f "$prefix/lib/tarnuk/tarnuk.dat" ] && [ "$i" -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
[ -f "$prefix/lib/tarnuk/tarnuk.dat" ] || fail "no settings file beside the program"

# ---- the uninstall: the settings file stays, unless --purge

sh "$src/scripts/install" --uninstall --prefix "$prefix" >"$work/un.log" 2>&1 ||
  { fail "scripts/install --uninstall"; cat "$work/un.log"; }
[ -f "$prefix/lib/tarnuk/tarnuk.dat" ] || fail "the uninstall removed the settings file"
[ ! -e "$prefix/bin/tarnuk" ] && [ ! -e "$prefix/lib/tarnuk/tarnuk" ] || fail "the program stays"
install_into "$prefix"
sh "$src/scripts/install" --uninstall --purge --prefix "$prefix" >"$work/un.log" 2>&1 ||
  { fail "scripts/install --uninstall --purge"; cat "$work/un.log"; }
after=$(tree "$prefix")
[ "$after" = "$before" ] || {
  fail "the prefix is not as it was"
  echo "$before" >"$work/before"; echo "$after" >"$work/after"; diff "$work/before" "$work/after"
}

# ---- a Jw_cad under Wine owns .jws: it stays the default, Tarnuk is offered beside it

wine=$work/wine
export HOME="$wine" XDG_DATA_HOME="$wine/.local/share" XDG_CONFIG_HOME="$wine/.config"
mkdir -p "$XDG_DATA_HOME/mime/packages" "$XDG_DATA_HOME/applications" "$XDG_CONFIG_HOME"
cat >"$XDG_DATA_HOME/mime/packages/x-wine-extension-jws.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="application/x-wine-extension-jws">
    <glob pattern="*.jws"/>
    <comment>Jw_cad symbol</comment>
  </mime-type>
</mime-info>
EOF
printf '[Desktop Entry]\nType=Application\nName=Jw_cad\nExec=true %%f\nMimeType=application/x-wine-extension-jws;\nNoDisplay=true\n' \
  >"$XDG_DATA_HOME/applications/wine-extension-jws.desktop"
printf '[Default Applications]\napplication/x-wine-extension-jws=wine-extension-jws.desktop\n' \
  >"$XDG_CONFIG_HOME/mimeapps.list"
update-mime-database "$XDG_DATA_HOME/mime"
update-desktop-database "$XDG_DATA_HOME/applications"
defaults=$(cksum <"$XDG_CONFIG_HOME/mimeapps.list")
install_into "$wine/.local" "$XDG_DATA_HOME"
entry=$XDG_DATA_HOME/applications/tarnuk.desktop
grep -qx 'MimeType=application/x-wine-extension-jws;application/x-jw-cad-jwk;' "$entry" ||
  fail "with Wine: $(grep MimeType "$entry")"
! grep -q 'x-jw-cad-jws' "$XDG_DATA_HOME/mime/packages/tarnuk.xml" || fail "with Wine: a .jws type of Tarnuk's own"
type=$(gio info -a standard::content-type "$work/types/a.JWS" | sed -n 's/.*content-type: //p')
[ "$type" = "application/x-wine-extension-jws" ] || fail "with Wine: a .jws is $type"
gio mime application/x-wine-extension-jws >"$work/gio.log"
grep -q '^Default application for .*: wine-extension-jws.desktop$' "$work/gio.log" ||
  { fail "with Wine: the default changed"; cat "$work/gio.log"; }
grep -q '^	tarnuk.desktop$' "$work/gio.log" || fail "with Wine: Tarnuk is not offered"
[ "$(cksum <"$XDG_CONFIG_HOME/mimeapps.list")" = "$defaults" ] || fail "with Wine: mimeapps.list changed"

[ "$failures" -eq 0 ] && echo "install: the desktop install, its entry, its types and its uninstall hold"
[ "$failures" -eq 0 ]
