#!/bin/sh
# The desktop install (scripts/install of this build tree, through TARNUK_INSTALL_FROM, and
# `cmake --install`) into folders of its own: the tree file by file and its manifest, the
# validators of a desktop packager, the same tree when installed twice and whatever else is
# registered, files opened through the installed entry (gio launch) converting as from the
# command line, the window's class and icon on a display, Wine's association for .jws registered
# before or after the install and removed again, nothing of the user's written over or removed,
# the uninstall leaving the prefix as it was, a relative prefix, the prefixes refused and what
# the install says about the PATH and the desktop's data folders.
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
  printf 'FAIL: %s\n' "$*"
  failures=$((failures + 1))
}

for tool in desktop-file-validate update-desktop-database update-mime-database xmllint \
  appstreamcli gio sha256sum; do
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
# same_tree WHAT BEFORE AFTER: the two trees (of tree()) are one, or the difference is shown.
same_tree() {
  [ "$2" = "$3" ] && return 0
  fail "$1"
  echo "$2" >"$work/tree.before"
  echo "$3" >"$work/tree.after"
  diff "$work/tree.before" "$work/tree.after"
}

# scripts/install ARGS... of this build tree, from the current folder: its exit status in
# $status, what it printed in $work/out.
run_install() {
  status=0
  TARNUK_INSTALL_FROM=$build sh "$src/scripts/install" "$@" >"$work/out" 2>&1 || status=$?
}
installs() { # ARGS...
  run_install "$@"
  [ "$status" -eq 0 ] || { fail "scripts/install $*: exit status $status"; cat "$work/out"; }
}
# The type gio gives a file, and what gio mime says of a type.
type_of() {
  gio info -a standard::content-type "$1" | sed -n 's/.*content-type: //p'
}
offers() { # TYPE: Tarnuk is among the programs for TYPE
  gio mime "$1" | grep -q '^	org.tarnuk.Tarnuk.desktop$'
}
default_for() { # TYPE
  gio mime "$1" | sed -n 's/^Default application for .*: //p'
}

mkdir -p "$work/types"
printf 'JwsData.' >"$work/types/a.JWS"
printf 'x' >"$work/types/b.Jwk"
printf 'JwsData.' >"$work/types/noext"

# ---- a prefix (with a space and kana) that already holds another program's entry and a file

prefix="$work/pre fix タルヌク"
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
installs --prefix "$prefix"
# The data folder is the desktop's ($XDG_DATA_HOME), the command's folder is not on the PATH.
grep -q '^Tarnuk is installed: .*the menu entry "Tarnuk"' "$work/out" || fail "no menu entry said: $(cat "$work/out")"
! grep -q 'XDG_DATA_DIRS=' "$work/out" || fail "XDG_DATA_DIRS asked for the desktop's own data folder"
grep -qF "  export PATH='$prefix/bin':\"\$PATH\"" "$work/out" || fail "no PATH line: $(cat "$work/out")"

share=$prefix/share
entry=$share/applications/org.tarnuk.Tarnuk.desktop
metainfo=$share/metainfo/org.tarnuk.Tarnuk.metainfo.xml
manifest=$prefix/lib/tarnuk/install-manifest.txt
for f in lib/tarnuk/tarnuk lib/tarnuk/install-manifest.txt share/applications/org.tarnuk.Tarnuk.desktop \
  share/mime/packages/org.tarnuk.Tarnuk.xml share/metainfo/org.tarnuk.Tarnuk.metainfo.xml \
  share/icons/hicolor/scalable/apps/org.tarnuk.Tarnuk.svg; do
  [ -f "$prefix/$f" ] || fail "no $f"
done
[ -x "$prefix/lib/tarnuk/tarnuk" ] || fail "the program is not executable"
[ "$(readlink "$prefix/bin/tarnuk")" = "../lib/tarnuk/tarnuk" ] || fail "bin/tarnuk is not the link"
for size in 16 22 24 32 48 64 128 256; do
  png=$share/icons/hicolor/${size}x$size/apps/org.tarnuk.Tarnuk.png
  # The PNG's width and height: bytes 16 to 23, big-endian.
  dims=$(od -An -tu1 -j16 -N8 "$png" 2>/dev/null | tr -s ' ' | sed 's/^ //')
  want="0 0 $((size / 256)) $((size % 256)) 0 0 $((size / 256)) $((size % 256))"
  [ "$dims" = "$want" ] || fail "icon $size: $dims"
done
# Nothing else: the install's own files, the folders above them and the databases' files.
extra=$(cd "$prefix" && find . -type f ! -path './share/mime/*' ! -name 'mimeinfo.cache' \
  ! -path './share/icons/*' | LC_ALL=C sort | tr '\n' ' ')
want_extra="./keep.txt ./lib/tarnuk/install-manifest.txt ./lib/tarnuk/tarnuk ./share/applications/org.tarnuk.Tarnuk.desktop ./share/applications/other.desktop ./share/metainfo/org.tarnuk.Tarnuk.metainfo.xml "
[ "$extra" = "$want_extra" ] || fail "the tree's files: $extra"
grep -qxF "Exec=\"$prefix/bin/tarnuk\" %F" "$entry" || fail "Exec line: $(grep Exec "$entry")"
types="application/x-jw-cad-jws;application/x-jw-cad-jwk;application/x-wine-extension-jws;application/x-wine-extension-jwk;"
grep -qxF "MimeType=$types" "$entry" || fail "MimeType line: $(grep MimeType "$entry")"
for line in Icon=org.tarnuk.Tarnuk StartupWMClass=Tarnuk; do
  grep -qxF "$line" "$entry" || fail "no $line in the entry"
done

# The entry and the metainfo tell one program: the names in both languages, the entry by its
# name, the types.
key() { sed -n "s/^$1=//p" "$entry"; }
tag() { sed -n "s|^ *<$1>\(.*\)</.*|\1|p" "$metainfo"; }
[ "$(key Name)" = "$(sed -n 's|^ *<name>\(.*\)</name>|\1|p' "$metainfo")" ] || fail "the names differ"
[ "$(key 'Name\[ja\]')" = "$(sed -n 's|^ *<name xml:lang="ja">\(.*\)</name>|\1|p' "$metainfo")" ] ||
  fail "the Japanese names differ"
[ "$(tag 'launchable type="desktop-id"')" = org.tarnuk.Tarnuk.desktop ] || fail "launchable: $(tag 'launchable type="desktop-id"')"
[ "$(tag mediatype | tr '\n' ';')" = "$types" ] || fail "mediatypes: $(tag mediatype | tr '\n' ' ')"
release=$(sed -n 's|.*<release version="\([^"]*\)" date="[0-9-]*"/>.*|\1|p' "$metainfo")
[ -n "$release" ] || fail "no release with a date in the metainfo"

# The validators: nothing to say but the capital letters of the ID.
desktop-file-validate "$entry" >"$work/v.log" 2>&1 && [ ! -s "$work/v.log" ] ||
  { fail "desktop-file-validate"; cat "$work/v.log"; }
xmllint --noout "$share/mime/packages/org.tarnuk.Tarnuk.xml" || fail "xmllint of the MIME package"
appstreamcli validate --pedantic --no-net "$metainfo" >"$work/as.log" 2>&1 ||
  { fail "appstreamcli validate"; cat "$work/as.log"; }
grep -E '^[EWIP]: ' "$work/as.log" | grep -v ': cid-contains-uppercase-letter ' >"$work/as.more"
[ ! -s "$work/as.more" ] || { fail "appstreamcli says more"; cat "$work/as.log"; }

# The manifest: each file with the digest of what is there, the link with its target, and none
# of them missing.
manifest_ok=1
while IFS= read -r line; do
  case "$line" in
    "file "*) rest=${line#file }
      [ "$(sha256sum <"${rest#* }" | cut -d ' ' -f 1)" = "${rest%% *}" ] || manifest_ok=0 ;;
    "link "*) rest=${line#link }
      [ "$(readlink "${rest#* }")" = "${rest%% *}" ] || manifest_ok=0 ;;
  esac
done <"$manifest"
[ "$manifest_ok" -eq 1 ] || fail "the manifest's digests"
[ "$(grep -c -e '^file ' -e '^link ' "$manifest")" -eq 14 ] || fail "the manifest's files: $(cat "$manifest")"
grep -qxF "link ../lib/tarnuk/tarnuk $prefix/bin/tarnuk" "$manifest" || fail "no link in the manifest"

# The types: both extensions in any case, none by content, the generic icon; Tarnuk, the only
# program for them, is their default.
for f in a.JWS:application/x-jw-cad-jws b.Jwk:application/x-jw-cad-jwk; do
  type=$(type_of "$work/types/${f%%:*}")
  [ "$type" = "${f#*:}" ] || fail "the type of ${f%%:*}: $type"
done
[ "$(type_of "$work/types/noext")" != application/x-jw-cad-jws ] || fail "a name without .jws is a .jws by its header"
gio info -a standard::icon "$work/types/a.JWS" | grep -q 'x-office-drawing' || fail "no generic icon"
for type in application/x-jw-cad-jws application/x-jw-cad-jwk; do
  offers "$type" || fail "Tarnuk not registered for $type"
  [ "$(default_for "$type")" = org.tarnuk.Tarnuk.desktop ] || fail "the default for $type: $(default_for "$type")"
done
[ ! -e "$XDG_CONFIG_HOME/mimeapps.list" ] || fail "the install set a default application"

# Twice: the same tree.
first=$(tree "$prefix")
installs --prefix "$prefix"
same_tree "a second install changed the tree" "$first" "$(tree "$prefix")"
# A file an earlier install made that this one does not make goes where it is as installed, and
# stays, named, where it changed since.
gone=$share/applications/tarnuk.desktop
changed=$share/icons/hicolor/scalable/apps/tarnuk.svg
for f in "$gone" "$changed"; do
  echo "earlier" >"$f"
  echo "file $(sha256sum <"$f" | cut -d ' ' -f 1) $f" >>"$manifest"
done
echo "changed" >"$changed"
installs --prefix "$prefix"
[ ! -e "$gone" ] || fail "the earlier install's file stays"
grep -qxF "  $changed" "$work/out" && [ -f "$changed" ] || fail "the changed file of the earlier install: $(cat "$work/out")"
rm -f "$changed"
same_tree "the install over an earlier one" "$first" "$(tree "$prefix")"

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

# Waits for the five results in FOLDER.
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
# Closes the program started by the path $1 as a close would.
close_program() {
  pid=$(pgrep -f -- "$1" | head -n 1)
  [ -n "$pid" ] && pids="$pids $pid" && kill -TERM "$pid"
  i=0
  while [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null && [ "$i" -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
}

gio launch "$entry" "$sources/a b.jws" "$sources/日本語.jws" \
  "$sources/$sjis.jws" "$sources/UP.JWS" "$sources/old.jwk" || fail "gio launch"
await "$home/Desktop"
close_program "$prefix/bin/tarnuk"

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

# ---- the window on a display: the class the entry names, the icon, the version of the metainfo

if command -v Xvfb >/dev/null 2>&1 && command -v xwininfo >/dev/null 2>&1 &&
  command -v xprop >/dev/null 2>&1; then
  Xvfb -displayfd 3 -nolisten tcp -screen 0 800x600x24 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!
  pids="$pids $xvfb"
  i=0
  while [ ! -s "$work/display" ] && [ "$i" -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
  display=:$(head -n 1 "$work/display")
  HOME=$work/home3 DISPLAY=$display QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 \
    "$prefix/bin/tarnuk" >"$work/window.log" 2>&1 &
  program=$!
  pids="$pids $program"
  # The top-level window of the program's title: `0x... "Tarnuk Ver.N": ("res" "Class") ...`.
  i=0
  window=""
  while [ -z "$window" ] && [ "$i" -lt 200 ]; do
    window=$(DISPLAY=$display xwininfo -root -tree 2>/dev/null | grep '"Tarnuk Ver\.[^"]*": (' | head -n 1)
    [ -n "$window" ] || sleep 0.1
    i=$((i + 1))
  done
  if [ -z "$window" ]; then
    fail "no window of the program on the display"; cat "$work/window.log"
  else
    id=$(echo "$window" | sed 's/^ *\(0x[0-9a-f]*\) .*/\1/')
    title=$(echo "$window" | sed 's/^[^"]*"Tarnuk Ver\.\([^"]*\)".*/\1/')
    [ "$title" = "$release" ] || fail "the window says Ver.$title, the metainfo's release is $release"
    class=$(DISPLAY=$display xprop -id "$id" WM_CLASS | sed 's/.* = //')
    [ "$class" = "\"tarnuk\", \"$(key StartupWMClass)\"" ] || fail "WM_CLASS $class"
    # Every icon, the largest of 256 x 256 pixels and 4 bytes each.
    DISPLAY=$display xprop -len 1000000 -id "$id" _NET_WM_ICON >"$work/icon.log" 2>&1
    for size in 16 22 24 32 48 64 128 256; do
      grep -q "Icon ($size x $size)" "$work/icon.log" || fail "no icon of $size in _NET_WM_ICON: $(head -c 200 "$work/icon.log")"
    done
  fi
  kill -TERM "$program" 2>/dev/null
  wait "$program" 2>/dev/null
  kill -TERM "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
else
  echo "SKIP: the window's class and icon (no Xvfb, xwininfo or xprop: scripts/setup all)"
fi

# ---- the uninstall: the settings file stays, and goes with a later --purge

sh "$src/scripts/install" --uninstall --prefix "$prefix" >"$work/un.log" 2>&1 ||
  { fail "scripts/install --uninstall"; cat "$work/un.log"; }
[ -f "$prefix/lib/tarnuk/tarnuk.dat" ] || fail "the uninstall removed the settings file"
[ ! -e "$prefix/bin/tarnuk" ] && [ ! -e "$prefix/lib/tarnuk/tarnuk" ] && [ ! -e "$entry" ] ||
  fail "the program stays"
# Nothing installed: said, the settings file kept; --purge removes it and what the install made.
for purge in "" --purge; do
  status=0
  sh "$src/scripts/install" --uninstall $purge --prefix "$prefix" >"$work/un.log" 2>&1 || status=$?
  [ "$status" -eq 1 ] && grep -qF "Tarnuk is not installed under $prefix" "$work/un.log" ||
    { fail "--uninstall $purge with nothing installed: $status"; cat "$work/un.log"; }
done
same_tree "the prefix is not as it was after --uninstall, --uninstall --purge" "$before" "$(tree "$prefix")"

# A file the user changed stays: the install refuses to write over it, the uninstall keeps it.
installs --prefix "$prefix"
echo "# mine" >>"$entry"
installed=$(tree "$prefix")
run_install --prefix "$prefix"
[ "$status" -ne 0 ] && grep -qF "  $entry" "$work/out" ||
  { fail "an install over a changed entry: $status"; cat "$work/out"; }
same_tree "the refused install changed the tree" "$installed" "$(tree "$prefix")"
sh "$src/scripts/install" --uninstall --purge --prefix "$prefix" >"$work/un.log" 2>&1 ||
  { fail "scripts/install --uninstall --purge"; cat "$work/un.log"; }
grep -qxF "  $entry" "$work/un.log" || { fail "the uninstall does not name the changed entry"; cat "$work/un.log"; }
tail -n 1 "$entry" | grep -qx '# mine' || fail "the uninstall removed the changed entry"
rm -f "$entry"
update-desktop-database "$share/applications"
same_tree "the prefix is not as it was after --uninstall --purge" "$before" "$(tree "$prefix")"

# ---- a user's own file where the install would put one: refused, named, nothing written

for theirs in bin/tarnuk share/applications/org.tarnuk.Tarnuk.desktop share; do
  p=$work/theirs
  rm -rf "$p"
  mkdir -p "$p/$(dirname "$theirs")"
  printf '#!/bin/sh\necho mine\n' >"$p/$theirs"
  was=$(tree "$p")
  run_install --prefix "$p"
  [ "$status" -ne 0 ] && grep -qxF "  $p/$theirs" "$work/out" ||
    { fail "the install over the user's $theirs: $status"; cat "$work/out"; }
  same_tree "the install over the user's $theirs wrote" "$was" "$(tree "$p")"
done

# ---- a relative prefix is taken from where the command is given; its data folder is not the
# desktop's and its command's folder not on the PATH, and the lines the install gives for them
# make them so

mkdir -p "$work/elsewhere/sub" "$work/clean/.local/share"
export HOME=$work/clean XDG_DATA_HOME=$work/clean/.local/share
cd "$work/elsewhere/sub" || exit 1
installs --prefix "../rel ア/"
rel="$work/elsewhere/rel ア"
[ "$(readlink "$rel/bin/tarnuk")" = "../lib/tarnuk/tarnuk" ] || fail "the relative prefix: $(cat "$work/out")"
grep -qxF "Exec=\"$rel/bin/tarnuk\" %F" "$rel/share/applications/org.tarnuk.Tarnuk.desktop" ||
  fail "the relative prefix's Exec: $(grep Exec "$rel/share/applications/org.tarnuk.Tarnuk.desktop")"
! grep -q -e '/\./' -e '//' "$rel/lib/tarnuk/install-manifest.txt" || fail "the manifest's names: $(cat "$rel/lib/tarnuk/install-manifest.txt")"
[ ! -e "$src/../rel ア" ] || { fail "the relative prefix was taken from the clone"; rm -rf "$src/../rel ア"; }
! grep -q 'menu entry "Tarnuk"' "$work/out" || fail "a menu entry said for a folder the desktop does not read"
grep -q "^Its menu entry, icon and file types are in $rel/share, which the desktop does not read" "$work/out" ||
  fail "no word of the data folder: $(cat "$work/out")"
data_line=$(sed -n 's/^  \(export XDG_DATA_DIRS=.*\)/\1/p' "$work/out")
path_line=$(sed -n 's/^  \(export PATH=.*\)/\1/p' "$work/out")
sh -c "$data_line; gio mime application/x-jw-cad-jws" | grep -q '^	org.tarnuk.Tarnuk.desktop$' ||
  fail "the XDG_DATA_DIRS line does not register Tarnuk: $data_line"
[ "$(sh -c "$path_line; command -v tarnuk")" = "$rel/bin/tarnuk" ] || fail "the PATH line: $path_line"
run_install --uninstall --purge --prefix "../rel ア"
[ "$status" -eq 0 ] && [ ! -e "$rel" ] || { fail "the uninstall of the relative prefix"; cat "$work/out"; }
cd "$work" || exit 1

# ---- prefixes and data folders refused before anything is built or installed

mkdir "$work/stubs"
for tool in cmake ninja dpkg-query apt-get sudo; do
  printf '#!/bin/sh\necho %s >>"%s/called"\nexit 1\n' "$tool" "$work" >"$work/stubs/$tool"
  chmod +x "$work/stubs/$tool"
done
for refused in "--prefix|$work/a%b" "--prefix|$work/a\\b" "XDG_DATA_HOME|$work/d\\x"; do
  name=${refused%%|*}
  value=${refused#*|}
  status=0
  if [ "$name" = --prefix ]; then
    env PATH="$work/stubs:$PATH" HOME="$work/refused" sh "$src/scripts/install" --prefix "$value" \
      >"$work/out" 2>&1 || status=$?
  else
    env PATH="$work/stubs:$PATH" HOME="$work/refused" XDG_DATA_HOME="$value" sh "$src/scripts/install" \
      >"$work/out" 2>&1 || status=$?
  fi
  [ "$status" -eq 2 ] && grep -qF -- "$value" "$work/out" || { fail "$name $value: $status"; cat "$work/out"; }
  [ ! -e "$work/called" ] || { fail "$name $value: called $(cat "$work/called")"; rm -f "$work/called"; }
  [ ! -e "$value" ] && [ ! -e "$work/refused" ] || fail "$name $value: made a folder"
done

# ---- Wine's association for .jws, registered before the install or after it, and removed:
# a .jws has Wine's type and opens in Jw_cad, Tarnuk is offered; without it Tarnuk still is

# wine_register and wine_unregister: Wine's type for .jws, its entry and the default it sets.
wine_register() {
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
}
wine_unregister() {
  rm -f "$XDG_DATA_HOME/mime/packages/x-wine-extension-jws.xml" \
    "$XDG_DATA_HOME/applications/wine-extension-jws.desktop"
  update-mime-database "$XDG_DATA_HOME/mime"
  update-desktop-database "$XDG_DATA_HOME/applications"
}
with_wine() { # WHEN
  type=$(type_of "$work/types/a.JWS")
  [ "$type" = application/x-wine-extension-jws ] || fail "Wine $1: a .jws is $type"
  [ "$(type_of "$work/types/b.Jwk")" = application/x-jw-cad-jwk ] || fail "Wine $1: a .jwk is not Tarnuk's"
  [ "$(default_for application/x-wine-extension-jws)" = wine-extension-jws.desktop ] ||
    fail "Wine $1: the default is $(default_for application/x-wine-extension-jws)"
  offers application/x-wine-extension-jws || fail "Wine $1: Tarnuk is not offered"
  [ "$(cksum <"$XDG_CONFIG_HOME/mimeapps.list")" = "$defaults" ] || fail "Wine $1: mimeapps.list changed"
  # The types and the entry are those of any install.
  cmp -s "$XDG_DATA_HOME/mime/packages/org.tarnuk.Tarnuk.xml" "$src/desktop/org.tarnuk.Tarnuk.mime.xml" ||
    fail "Wine $1: the MIME package differs"
  grep -qxF "MimeType=$types" "$XDG_DATA_HOME/applications/org.tarnuk.Tarnuk.desktop" ||
    fail "Wine $1: the entry's types differ"
}

# Before: the default install into ~/.local (XDG_DATA_HOME unset), whose bin is on the PATH.
wine=$work/wine1
export HOME="$wine" XDG_CONFIG_HOME="$wine/.config" XDG_DATA_HOME="$wine/.local/share"
wine_register
defaults=$(cksum <"$XDG_CONFIG_HOME/mimeapps.list")
wine_before=$(tree "$wine")
unset XDG_DATA_HOME
path=$PATH
export PATH="$wine/.local/bin:$PATH"
installs
export PATH="$path" XDG_DATA_HOME="$wine/.local/share"
grep -q '^Tarnuk is installed: .*the menu entry "Tarnuk"' "$work/out" &&
  ! grep -q 'not on your PATH' "$work/out" ||
  fail "the default install's words: $(cat "$work/out")"
[ -L "$wine/.local/bin/tarnuk" ] && [ -f "$XDG_DATA_HOME/applications/org.tarnuk.Tarnuk.desktop" ] ||
  fail "the default install: $(cat "$work/out")"
with_wine "before the install"
# The uninstall brings the databases Wine shares up to date and leaves them as they were.
sh "$src/scripts/install" --uninstall --purge >"$work/un.log" 2>&1 ||
  { fail "--uninstall --purge beside Wine"; cat "$work/un.log"; }
same_tree "the uninstall beside Wine left" "$wine_before" "$(tree "$wine")"
[ "$(type_of "$work/types/a.JWS")" = application/x-wine-extension-jws ] || fail "Wine's type after the uninstall"

# After, then removed; the default install's data in an XDG_DATA_HOME of its own.
wine=$work/wine2
export HOME="$wine" XDG_CONFIG_HOME="$wine/.config" XDG_DATA_HOME="$wine/data"
installs
[ -L "$wine/.local/bin/tarnuk" ] && [ ! -e "$wine/.local/share" ] || fail "the data not in XDG_DATA_HOME"
wine_register
defaults=$(cksum <"$XDG_CONFIG_HOME/mimeapps.list")
with_wine "after the install"
wine_unregister
type=$(type_of "$work/types/a.JWS")
[ "$type" = application/x-jw-cad-jws ] || fail "Wine removed: a .jws is $type"
offers application/x-jw-cad-jws || fail "Wine removed: Tarnuk is not offered"
[ "$(default_for application/x-jw-cad-jws)" = org.tarnuk.Tarnuk.desktop ] ||
  fail "Wine removed: the default is $(default_for application/x-jw-cad-jws)"

# ---- the tree does not hang on what is registered nor on who installs it, and holds no manifest

for pkg in wine1 clean; do
  HOME=$work/$pkg XDG_DATA_HOME=$work/$pkg/.local/share DESTDIR=$work/pkg-$pkg \
    cmake --install "$build" --prefix /usr >"$work/pkg.log" 2>&1 ||
    { fail "DESTDIR install under $pkg"; cat "$work/pkg.log"; }
done
same_tree "the DESTDIR tree depends on the HOME it was made under" "$(tree "$work/pkg-clean")" "$(tree "$work/pkg-wine1")"
[ -z "$(find "$work/pkg-clean" -name '*manifest*')" ] || fail "a manifest in the DESTDIR tree"
[ -f "$work/pkg-clean/usr/share/applications/org.tarnuk.Tarnuk.desktop" ] || fail "no entry in the DESTDIR tree"
# cmake --install gives the tree of scripts/install, but the manifest.
same=$work/same
export HOME=$work/clean XDG_DATA_HOME=$work/clean/.local/share
cmake --install "$build" --prefix "$same" >"$work/pkg.log" 2>&1 || { fail "cmake --install"; cat "$work/pkg.log"; }
by_cmake=$(tree "$same")
rm -rf "$same"
installs --prefix "$same"
same_tree "cmake --install and scripts/install differ" "$by_cmake" \
  "$(tree "$same" | grep -v '^file ./lib/tarnuk/install-manifest.txt ')"

[ "$failures" -eq 0 ] && echo "install: the desktop install, its entry, its types and its uninstall hold"
[ "$failures" -eq 0 ]
