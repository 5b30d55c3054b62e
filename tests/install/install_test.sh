#!/usr/bin/env bash
# install_test.sh files|saves|portable|deb <build dir> <cmake> <cpack> <application id>
#   files: the installed files are all there, valid, and the man page lists
#          every option of --help;
#   saves: the installed program finds its data and keeps the player's files
#          under $XDG_DATA_HOME/quasarok-3d, never in its prefix;
#   portable: a copy of the program with data/ beside it saves there while it
#          may write it, in the player's directory once it may not;
#   deb:   the Debian package holds the same files and computed dependencies.
set -u
part=$1 build=$2 cmake=$3 cpack=$4 id=$5
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
check() {  # check "what" command...
  local what=$1
  shift
  "$@" || fail "$what"
}

stage=$work/stage
if ! DESTDIR=$stage "$cmake" --install "$build" --prefix /usr >"$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: cmake --install"
  exit 1
fi
prefix=$stage/usr
program=$prefix/games/quasarok
data=$prefix/share/games/quasarok-3d

expected_files() {
  echo games/quasarok
  for s in shoot astrohit stage bonus cloak thrust ufoloop t_track p_track; do
    echo share/games/quasarok-3d/$s.ogg
  done
  for d in bonus saucer; do
    echo share/games/quasarok-3d/demos/$d.qkr
  done
  echo share/applications/$id.desktop
  for size in 48 64 128 256; do
    echo share/icons/hicolor/${size}x$size/apps/$id.png
  done
  echo share/metainfo/$id.metainfo.xml
  echo share/man/man6/quasarok.6.gz
  echo share/doc/quasarok-3d/copyright
  echo share/doc/quasarok-3d/changelog.gz
}

# Four little-endian bytes as the game stores a number.
bytes_of() { od -An -tx1 "$1" | tr -d ' \n'; }
le32() { printf '%08x' "$1" | sed -E 's/(..)(..)(..)(..)/\4\3\2\1/'; }
put_le32() { printf "$(le32 "$2" | sed -E 's/(..)/\\x\1/g')" >"$1"; }

# A player's game: skip the intro, click "Start Game", spin and fire for a
# while, pause, leave from the menu.
game_input="1 tap Escape; 5 click 320 215; 10 down Left; 10-250/5 tap Left Ctrl; 250 up Left;"
game_input+=" 251-5000/20 tap Escape"
# Just a look at the menu: skip the intro and leave.
menu_input="1-5000/10 tap Escape"

# Runs the installed program headless with its report; the report is left in
# $work/report.
play() {  # play <input script> <home> <xdg_data_home or "-unset-">
  local input=$1 home=$2 xdg=$3
  local env_xdg=(XDG_DATA_HOME="$xdg")
  [ "$xdg" = -unset- ] && env_xdg=(-u XDG_DATA_HOME)
  env "${env_xdg[@]}" HOME="$home" QK_TEST_INPUT="$input" \
    timeout 60 "$program" --headless --fast --report >"$work/report" 2>"$work/stderr"
  local rc=$?
  [ $rc -eq 0 ] || fail "the installed program ended with status $rc: $(cat "$work/stderr")"
}
reported() { sed -n "s/^$1 //p" "$work/report"; }

# Every file and directory under the prefix with its size, mode and time.
snapshot() { find "$stage" -printf '%P %s %m %T@\n' | sort; }

case $part in
files)
  expected_files | sort >"$work/expected"
  (cd "$prefix" && find . -type f | sed 's|^\./||' | sort) >"$work/installed"
  check "installed files differ from the expected list" diff "$work/expected" "$work/installed"
  check "desktop-file-validate" desktop-file-validate "$prefix/share/applications/$id.desktop"
  check "appstreamcli validate" \
    appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"
  grep -qx "Exec=/usr/games/quasarok" "$prefix/share/applications/$id.desktop" ||
    fail "the desktop entry does not start /usr/games/quasarok"
  grep -qx "Categories=Game;ArcadeGame;" "$prefix/share/applications/$id.desktop" ||
    fail "desktop categories"
  grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop" || fail "desktop icon name"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" \
    "$prefix/share/metainfo/$id.metainfo.xml" || fail "AppStream launchable"
  for size in 48 64 128 256; do
    # PNG width and height are the big-endian words at bytes 16 and 20.
    dims=$(od -An -tu1 -j16 -N8 "$prefix/share/icons/hicolor/${size}x$size/apps/$id.png" |
      awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}')
    [ "$dims" = "${size}x$size" ] || fail "icon ${size}x$size is $dims"
  done
  # The man page lists every option of --help.
  man_text=$(zcat "$prefix/share/man/man6/quasarok.6.gz" | sed 's/\\-/-/g')
  options=$("$program" --help | grep -oE -- '(^|[ ,])--?[a-z]+' | tr -d ' ,' | sort -u)
  [ -n "$options" ] || fail "no options found in --help"
  for option in $options; do
    grep -qE -- "(^|[^-a-z])$option([^a-z]|$)" <<<"$man_text" ||
      fail "the man page does not mention $option"
  done
  version=$(sed -n 's/^project(Quasarok3D VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
  grep -q "Quasarok 3D $version" <<<"$man_text" || fail "man page version"
  zcat "$prefix/share/doc/quasarok-3d/changelog.gz" | head -1 | grep -q "^quasarok-3d ($version) " ||
    fail "the Debian changelog's last entry is not version $version"
  printed=$("$program" --version)
  rc=$?
  [ $rc -eq 0 ] && [ "$printed" = "quasarok $version" ] ||
    fail "--version printed '$printed' with status $rc, not 'quasarok $version' with 0"
  grep -q "release version=\"$version\"" "$prefix/share/metainfo/$id.metainfo.xml" ||
    fail "AppStream release version"
  ;;

saves)
  home=$work/home xdg=$work/xdg
  mkdir -p "$home" "$xdg"
  saves=$xdg/quasarok-3d
  # A best score left in the data directory by an earlier copy, which the
  # player may not write (root may, so the game must not rely on that).
  put_le32 "$data/hiscore.dat" 4321
  chmod a-w "$data"
  before=$(snapshot)

  play "$game_input" "$home" "$xdg"
  best=$(reported best_score)
  echo "first game: score $(reported score), best score $best"
  [ "$(reported game_paused)" = 1 ] || fail "no game was started and paused"
  [ -n "$best" ] && [ "$best" -ge 4321 ] ||
    fail "first game: best score '$best' below the 4321 left in the data"
  [ "$(stat -c %a "$saves" 2>/dev/null)" = 700 ] || fail "$saves is missing or not mode 0700"
  [ "$(bytes_of "$saves/hiscore.dat" 2>/dev/null)" = "$(le32 "${best:-0}")" ] ||
    fail "best score not saved as 4 bytes under XDG_DATA_HOME"
  [ "$(bytes_of "$saves/anaglyph3d.dat" 2>/dev/null)" = 00000000 ] ||
    fail "glasses mode not saved as 4 bytes under XDG_DATA_HOME"
  [ "$(snapshot)" = "$before" ] || fail "the game changed something in the prefix"
  [ -z "$(ls -A "$home")" ] || fail "the game wrote into HOME although XDG_DATA_HOME is set"

  # Carried over once: what the first run saved counts from now on, whatever
  # the data directory holds.
  chmod u+w "$data"
  put_le32 "$data/hiscore.dat" 9999
  chmod a-w "$data"
  before=$(snapshot)
  play "$menu_input" "$home" "$xdg"
  [ "$(reported best_score)" = "$best" ] ||
    fail "second run: best score '$(reported best_score)', not the $best saved by the first"
  [ "$(snapshot)" = "$before" ] || fail "the second run changed something in the prefix"

  # XDG_DATA_HOME unset or empty: ~/.local/share.
  for xdg_value in -unset- ""; do
    rm -rf "$home/.local"
    play "$menu_input" "$home" "$xdg_value"
    [ "$(reported best_score)" = 9999 ] ||
      fail "XDG_DATA_HOME='$xdg_value': best score '$(reported best_score)'"
    [ "$(bytes_of "$home/.local/share/quasarok-3d/hiscore.dat" 2>/dev/null)" = "$(le32 9999)" ] ||
      fail "XDG_DATA_HOME='$xdg_value': nothing saved in ~/.local/share/quasarok-3d"
  done

  # Started through a link elsewhere (as from /usr/local/bin), the program
  # still finds its data from its real place.
  mkdir -p "$work/bin"
  ln -s "$program" "$work/bin/quasarok"
  installed_program=$program
  program=$work/bin/quasarok
  play "$menu_input" "$home" "$xdg"
  program=$installed_program
  [ "$(reported best_score)" = "$best" ] || fail "run through a link: best score '$(reported best_score)'"

  # Without its data the program names the places it looked in.
  chmod u+w "$data"
  mv "$data" "$work/moved"
  err=$(HOME=$home XDG_DATA_HOME=$xdg timeout 30 "$program" --headless 2>&1 >/dev/null)
  rc=$?
  echo "without data: status $rc: $err"
  [ $rc -eq 1 ] || fail "without data the status is $rc, not 1"
  [ "$(printf '%s\n' "$err" | grep -c .)" -eq 1 ] || fail "without data: not one line"
  for place in "$prefix/games/data" "$data"; do
    grep -qF "$place" <<<"$err" || fail "the message does not name $place"
  done
  ;;

portable)
  # A player who may not write the copy's data/: root may write anywhere, so
  # as root the game runs as nobody.
  as_player=()
  if [ "$(id -u)" -eq 0 ]; then
    as_player=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
    chmod 755 "$work"
  fi
  copy=$work/copy home=$work/home
  mkdir -p "$copy/data" "$home"
  cp "$program" "$copy/quasarok"
  cp "$data"/*.ogg "$copy/data/"
  program=$copy/quasarok
  [ ${#as_player[@]} -gt 0 ] && chown -R nobody:nogroup "$copy" "$home"
  run_copy() {
    "${as_player[@]}" env -u XDG_DATA_HOME HOME="$home" QK_TEST_INPUT="$menu_input" \
      timeout 60 "$program" --headless --fast --report >"$work/report" 2>"$work/stderr" ||
      fail "the copy ended with status $?: $(cat "$work/stderr")"
  }

  # Writable: everything stays beside the program, as in the build tree.
  put_le32 "$copy/data/hiscore.dat" 777
  [ ${#as_player[@]} -gt 0 ] && chown nobody:nogroup "$copy/data/hiscore.dat"
  run_copy
  [ "$(reported best_score)" = 777 ] || fail "writable copy: best score '$(reported best_score)'"
  [ -f "$copy/data/anaglyph3d.dat" ] || fail "writable copy: no glasses file beside the program"
  [ ! -e "$home/.local" ] || fail "writable copy: wrote into the home directory"

  # Read-only: the player's directory, with the best score carried over.
  chmod a-w "$copy/data"
  run_copy
  [ "$(reported best_score)" = 777 ] || fail "read-only copy: best score '$(reported best_score)'"
  [ "$(bytes_of "$home/.local/share/quasarok-3d/hiscore.dat" 2>/dev/null)" = "$(le32 777)" ] ||
    fail "read-only copy: best score not saved in ~/.local/share/quasarok-3d"
  ;;

deb)
  "$cpack" -G DEB -B "$work/package" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack"; }
  debs=("$work"/package/quasarok-3d_*_*.deb)
  if [ ! -f "${debs[0]}" ]; then
    fail "no quasarok-3d_<version>_<arch>.deb was made"
  else
    deb=${debs[0]}
    echo "package: $(basename "$deb")"
    version=$(sed -n 's/^project(Quasarok3D VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
    [ "$(basename "$deb")" = "quasarok-3d_${version}_$(dpkg --print-architecture).deb" ] ||
      fail "package name $(basename "$deb")"
    dpkg-deb --contents "$deb" | awk '{print $6}' | sed 's|^\./usr/||' | grep -v -e '/$' -e '^$' | sort \
      >"$work/packaged"
    expected_files | sort >"$work/expected"
    check "the package's files differ from the expected list" diff "$work/expected" "$work/packaged"
    info=$(dpkg-deb --info "$deb")
    printf '%s\n' "$info" | grep -E '^ (Package|Version|Section|Maintainer|Depends):'
    depends=$(printf '%s\n' "$info" | sed -n 's/^ Depends: //p')
    # Computed from the program: the libraries it links, with versions.
    for lib in libc6 libsdl2-2.0-0 libpng16-16 libfreetype6 libvorbisfile3; do
      grep -qE "(^|, )$lib \(>= " <<<"$depends" || fail "Depends lacks a computed $lib"
    done
    grep -q '^ Section: games$' <<<"$info" || fail "section"
    grep -q '^ Maintainer: .*<.*@.*>$' <<<"$info" || fail "maintainer"
    [ "$(printf '%s\n' "$info" | sed -n '/^ Description:/,$p' | wc -l)" -gt 3 ] ||
      fail "no long description"
    # Debian's own checks, where they are installed: no errors; what they
    # still warn about is printed.
    if command -v lintian >/dev/null; then
      lintian --fail-on error --no-tag-display-limit "$deb" >"$work/lintian" 2>&1
      rc=$?
      cat "$work/lintian"
      [ $rc -eq 0 ] || fail "lintian finds errors"
    else
      echo "lintian is not installed: not run (scripts/setup.sh installs it)"
    fi
  fi
  ;;
*)
  echo "unknown part $part"
  exit 2
  ;;
esac
[ $failures -eq 0 ] && echo "install_$part: all checks passed"
[ $failures -eq 0 ]
