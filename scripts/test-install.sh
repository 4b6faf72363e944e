#!/usr/bin/env bash
# Installs the build as a user gets it and uses it from there:
#   1. `cmake --install` into a temporary prefix, which is then moved elsewhere; the installed
#      qnhost, run from an unrelated folder with an empty environment, makes, publishes (the
#      pages are opened in Chromium) and previews menus, and Help finds the installed manual;
#   2. examples/minimal-host is built against the installed SDK (find_package, and pkg-config
#      for the flags) and prints the same markup as the installed qnhost;
#   3. the Debian package: its control fields and files, apt finding its dependencies, the
#      copyright file covering every bundled asset, the licence notes naming the versions laid
#      out, no path into the build in its programs, and the package extracted into a temporary
#      root used as in 1;
#   4. a configuration with BUILD_TESTING off needs no test libraries and defines no tests.
# In 1 and 3 a real user without root (made here) adds fonts to a library of their own beside
# the packaged one, which stays as it was; in 3 lintian finds nothing but what
# packaging/lintian-overrides explains, and the programs carry the hardening of dpkg-buildflags.
#   scripts/test-install.sh [BUILD_DIR]      (default: build, configured with BUILD_TESTING=ON)
set -euo pipefail
cd "$(dirname "$0")/.."
SOURCE=$(pwd)
B=$(cd "${1:-build}" && pwd)
T=$(mktemp -d)
LINT=
trap 'rm -rf "$T" ${LINT:+"$LINT"}' EXIT
# Readable by the test user below; each run's folders are made by the user or handed to them.
chmod 755 "$T"

say() { echo "test-install: $*"; }
fail() {
  echo "test-install: FAIL: $*" >&2
  exit 1
}
# A program run as a user of the installed files runs it: in a folder of its own, with nothing
# in its environment that could point it at the build or the source tree.
clean_run() {
  local dir=$1
  shift
  (cd "$dir" && env -i "$@")
}

cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$B/CMakeCache.txt"; }
MULTIARCH=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
EXTENSIONS=$(cache_value VELQUOR_INSTALL_EXTENSIONDIR)
PARTS=$(cache_value VELQUOR_INSTALL_PARTDIR)
VERSION=$(cache_value CMAKE_PROJECT_VERSION)
SDK_VERSION=$(sed -n 's/^#define QUARNEL_SDK_VERSION "\(.*\)"$/\1/p' include/quarnel/extension.h)
[ "$EXTENSIONS" = "lib/$MULTIARCH/quarnel/extensions" ] || fail "the module would go to $EXTENSIONS"
[ "$PARTS" = "lib/$MULTIARCH/qnhost" ] || fail "qnhost's parts would go to $PARTS"

# Everything the installed program needs, relative to the prefix.
EXPECTED=(
  bin/qnhost
  "$EXTENSIONS/velquor.qnx64" "$EXTENSIONS/velquor-editor.so" "$EXTENSIONS/velquor.pdf"
  "$PARTS/qnhost-preview.so" "$PARTS/qnhost-edit.so" "$PARTS/qnhost-serve.so" "$PARTS/qnhost-publish.so"
  "$PARTS/qnhost-font.so"
  share/velquor/jquery/jquery-3.7.1.min.js share/velquor/jquery/LICENSE.txt
  share/velquor/fontawesome/fontawesome-webfont.ttf share/velquor/fontawesome/fontawesome-webfont.svg
  share/velquor/fontawesome/font-awesome.min.css
  "share/velquor/font-library/Material Icons/MaterialIcons-Regular.ttf"
  "share/velquor/font-library/Material Icons/MaterialIcons-Regular.ijmap"
  "share/velquor/font-library/Glyphicons Halflings/glyphicons-halflings-regular.ttf"
  include/quarnel/extension.h include/quarnel/types.h include/quarnel/archive.h
  "lib/$MULTIARCH/cmake/QuarnelSDK/QuarnelSDKConfig.cmake" "lib/$MULTIARCH/cmake/QuarnelSDK/QuarnelSDKConfigVersion.cmake"
  "lib/$MULTIARCH/pkgconfig/quarnel-sdk.pc"
  share/doc/velquor/LICENSE share/doc/velquor/THIRD-PARTY.md share/doc/velquor/copyright
  share/doc/velquor/changelog.gz share/doc/velquor/answers-json.md share/doc/velquor/menu-json.md
  share/lintian/overrides/velquor
)
[ -f "$B/qnhost.1" ] && EXPECTED+=(share/man/man1/qnhost.1.gz)
[ -f "$B/qnhost.bash-completion" ] && EXPECTED+=(share/bash-completion/completions/qnhost)

# A user of the machine without root, as a package's users are: made once, kept for later runs.
TEST_USER=velquor-test
if ! id -u "$TEST_USER" >/dev/null 2>&1; then
  useradd --system --create-home --home-dir "/var/tmp/$TEST_USER" --shell /bin/sh "$TEST_USER" ||
    fail "cannot make the test user $TEST_USER (run as root)"
fi
# Runs a program as the test user in DIR with a user's environment and nothing else.
user_run() {
  local dir=$1 home
  shift
  home=$(getent passwd "$TEST_USER" | cut -d: -f6)
  (cd "$dir" && runuser -u "$TEST_USER" -- env -i HOME="$home" USER="$TEST_USER" PATH=/usr/bin:/bin "$@")
}

# The user's font library beside the packaged one of PREFIX: fonts added by the user land in
# their own library, every command sees both, and nothing under PREFIX changes.
user_library() {
  local prefix=$1 work qnhost out before data
  qnhost=$prefix/bin/qnhost
  work=$(mktemp -d "$T/user.XXXXXX")
  data=$work/data
  cp assets/icon-fonts/mdi/fonts/materialdesignicons-webfont.woff2 assets/icon-fonts/mdi/css/materialdesignicons.css \
    "$work/"
  chown -R "$TEST_USER" "$work"
  before=$(cd "$prefix" && find . -type f -print0 | sort -z | xargs -0 md5sum)
  # As the user: the default library is under XDG_DATA_HOME (or ~/.local/share).
  user_run "$work" XDG_DATA_HOME="$data" "$qnhost" font add materialdesignicons-webfont.woff2 \
    --css materialdesignicons.css -q || fail "font add as $TEST_USER under $prefix"
  [ -f "$data/velquor/font-library/Material Design Icons/materialdesignicons-webfont.json" ] ||
    fail "font add did not make the library in \$XDG_DATA_HOME/velquor/font-library"
  out=$(user_run "$work" XDG_DATA_HOME="$data" "$qnhost" font list) || fail "font list as $TEST_USER"
  [[ $out == *"Material Design Icons  7447"*"user"* && $out == *"Material Icons"*"packaged"* ]] ||
    fail "font list does not show both libraries: $out"
  # One menu in the packaged Material Icons, one in the user's font, published side by side.
  node tests/install/site_check.mjs two-library-project "$work/two.qnp"
  chown "$TEST_USER" "$work/two.qnp"
  user_run "$work" XDG_DATA_HOME="$data" "$qnhost" publish two.qnp --out site -q 2>"$work/publish.err" ||
    { cat "$work/publish.err" >&2; fail "publish of a menu of each library as $TEST_USER"; }
  [ ! -s "$work/publish.err" ] || { cat "$work/publish.err" >&2; fail "publish warned"; }
  node tests/install/site_check.mjs check "$work/site" "Material Icons" Velquor1
  node tests/install/site_check.mjs check "$work/site" "Material Design Icons" Velquor2
  # The packaged library is never changed: a packaged font is not removed, with the reason, and
  # --font-library naming the packaged folder changes nothing either.
  out=$(user_run "$work" XDG_DATA_HOME="$data" "$qnhost" font remove "Material Icons" 2>&1) &&
    fail "font remove of a packaged library succeeded"
  [[ $out == *"is a packaged library, which comes with qnhost and is not removed"* ]] ||
    fail "font remove of a packaged library: $out"
  out=$(user_run "$work" "$qnhost" font remove "Glyphicons Halflings" \
    --font-library "$prefix/share/velquor/font-library" 2>&1) && fail "font remove in the packaged folder succeeded"
  [[ $out == *"is the packaged font library"* ]] || fail "font remove --font-library PACKAGED: $out"
  # QNHOST_FONT_LIBRARY names the user's library; the user's own font is theirs to remove.
  user_run "$work" QNHOST_FONT_LIBRARY="$work/other" "$qnhost" font add materialdesignicons-webfont.woff2 \
    --css materialdesignicons.css --name MDI -q || fail "font add into QNHOST_FONT_LIBRARY"
  [ -d "$work/other/MDI" ] || fail "QNHOST_FONT_LIBRARY was not the library font add changed"
  user_run "$work" XDG_DATA_HOME="$data" "$qnhost" font remove "Material Design Icons" -q ||
    fail "font remove of the user's own library"
  [ ! -e "$data/velquor/font-library/Material Design Icons" ] || fail "the user's library was not removed"
  [ "$(cd "$prefix" && find . -type f -print0 | sort -z | xargs -0 md5sum)" = "$before" ] ||
    fail "files under $prefix changed"
  say "as $TEST_USER under $prefix: a library of their own beside the packaged one, which stays as it was"
}

# The installed qnhost under PREFIX, used in a folder of its own.
use_installed() {
  local prefix=$1 work qnhost module out
  work=$(mktemp -d "$T/work.XXXXXX")
  qnhost=$prefix/bin/qnhost
  module=$prefix/$EXTENSIONS/velquor.qnx64
  for f in "${EXPECTED[@]}"; do
    [ -e "$prefix/$f" ] || fail "$prefix/$f is missing"
  done

  clean_run "$work" "$qnhost" new demo.qnp >/dev/null || fail "qnhost new"
  out=$(clean_run "$work" "$qnhost" info demo.qnp 2>/dev/null) || fail "qnhost info"
  [[ $out == *"$module"* ]] || fail "qnhost did not load the module under $prefix: $out"

  clean_run "$work" "$qnhost" publish demo.qnp --out site >/dev/null || fail "qnhost publish"
  cmp -s "$work/site/jquery-3.7.1.min.js" "$prefix/share/velquor/jquery/jquery-3.7.1.min.js" ||
    fail "the published jQuery is not the installed one"
  node tests/install/site_check.mjs check "$work/site" FontAwesome
  node tests/install/site_check.mjs material-project "$work/material.qnp"
  clean_run "$work" "$qnhost" publish material.qnp --out material >/dev/null || fail "qnhost publish (Material Icons)"
  node tests/install/site_check.mjs check "$work/material" "Material Icons"

  clean_run "$work" "$qnhost" preview demo.qnp --out preview.png >/dev/null 2>&1 || fail "qnhost preview"
  out=$(file -b "$work/preview.png")
  [[ $out == "PNG image data, 60 x 60,"* ]] || fail "the preview is not a 60 x 60 PNG: $out"

  # The command line's completion and manual page, as bash and nroff read them.
  if [ -f "$prefix/share/bash-completion/completions/qnhost" ]; then
    bash -c 'source "$1" && complete -p qnhost' _ "$prefix/share/bash-completion/completions/qnhost" >/dev/null ||
      fail "the installed completion script does not register qnhost"
  fi
  if [ -f "$prefix/share/man/man1/qnhost.1.gz" ]; then
    out=$(zcat "$prefix/share/man/man1/qnhost.1.gz" | nroff -man 2>/dev/null) || fail "nroff cannot read qnhost.1"
    [[ $out == *publish* ]] || fail "the installed manual page does not describe qnhost"
  fi

  # Help: the module's own path with its name rule, from the real property sheet.
  # A filter that matches no test passes too, so the one test must be seen to pass.
  VELQUOR_TEST_MODULE=$module QT_QPA_PLATFORM=offscreen "$B/tests/tests_module" \
    --gtest_filter=PropertiesModuleTest.HelpOpensTheManualBesideTheModule >"$work/help.log" 2>&1 &&
    grep -qxF '[  PASSED  ] 1 test.' "$work/help.log" ||
    { cat "$work/help.log" >&2; fail "Help does not find the manual beside $module"; }
  # The console commands load no Qt beyond QtCore, installed as in the build.
  out=$(cd "$work" && env -i LD_DEBUG=files "$qnhost" info demo.qnp 2>&1 >/dev/null | grep -o 'file=libQt6[A-Za-z]*' |
    sort -u | tr '\n' ' ')
  [ "$out" = "file=libQt6Core " ] || fail "qnhost info loads more of Qt than QtCore: $out"
  say "installed qnhost under $prefix: new, publish, preview and Help work"
}

# --- 1. cmake --install, then the prefix moves --------------------------------------------
cmake --install "$B" --prefix "$T/staged" >/dev/null
mkdir -p "$T/moved"
mv "$T/staged" "$T/moved/prefix"
PREFIX=$T/moved/prefix
use_installed "$PREFIX"
user_library "$PREFIX"

# Installed under the user's own data folder (cmake --install --prefix ~/.local), the packaged
# library is the user's library too: fonts are added to it, and those that come with qnhost
# are still not removed.
home_prefix=$T/home-local
cmake --install "$B" --prefix "$home_prefix" >/dev/null
cp assets/icon-fonts/mdi/fonts/materialdesignicons-webfont.woff2 assets/icon-fonts/mdi/css/materialdesignicons.css \
  "$home_prefix/"
chown -R "$TEST_USER" "$home_prefix"
user_run "$home_prefix" XDG_DATA_HOME="$home_prefix/share" "$home_prefix/bin/qnhost" font add \
  materialdesignicons-webfont.woff2 --css materialdesignicons.css -q ||
  fail "font add into a library installed under the user's data folder"
[ -d "$home_prefix/share/velquor/font-library/Material Design Icons" ] || fail "font add under ~/.local wrote elsewhere"
out=$(user_run "$home_prefix" XDG_DATA_HOME="$home_prefix/share" "$home_prefix/bin/qnhost" font remove \
  "Material Icons" 2>&1) && fail "font remove of a font that comes with qnhost succeeded under ~/.local"
[[ $out == *"comes with qnhost, which is installed in this folder, and is not removed"* ]] ||
  fail "font remove Material Icons under ~/.local: $out"
[ -f "$home_prefix/share/velquor/font-library/Material Icons/MaterialIcons-Regular.ttf" ] ||
  fail "Material Icons went missing under ~/.local"
say "installed under the user's data folder: fonts are added beside the ones that come with qnhost"

# --- 2. a host of its own against the installed SDK ----------------------------------------
cmake -S examples/minimal-host -B "$T/minimal-host" -G Ninja -DCMAKE_PREFIX_PATH="$PREFIX" \
  -DCMAKE_CXX_FLAGS="-Wall -Wextra -Werror" >/dev/null
cmake --build "$T/minimal-host" >/dev/null
work=$(mktemp -d "$T/work.XXXXXX")
# Without an argument it loads the module from the SDK's extension folder, found after the move.
clean_run "$work" "$T/minimal-host/minimal-host" >"$work/minimal.txt" || fail "minimal-host"
head -3 "$work/minimal.txt" | diff - <(printf 'SDK: %s\ntoolbar text: Velquor\ndescription: An animated menu with icons.\n' \
  "$SDK_VERSION") >&2 || fail "minimal-host printed other texts"
sed '1,/^markup of a new object:$/d' "$work/minimal.txt" >"$work/minimal.html"
clean_run "$work" "$PREFIX/bin/qnhost" new demo.qnp >/dev/null
clean_run "$work" "$PREFIX/bin/qnhost" output demo.qnp --what html >"$work/qnhost.html"
[ -s "$work/qnhost.html" ] && cmp "$work/minimal.html" "$work/qnhost.html" ||
  fail "minimal-host's markup differs from qnhost output --what html"
PC=(env PKG_CONFIG_PATH="$PREFIX/lib/$MULTIARCH/pkgconfig" pkg-config)
[ "$("${PC[@]}" --modversion quarnel-sdk)" = "$SDK_VERSION" ] || fail "quarnel-sdk.pc has another version"
[ "$(realpath "$("${PC[@]}" --variable=extensiondir quarnel-sdk)")" = "$PREFIX/$EXTENSIONS" ] ||
  fail "quarnel-sdk.pc does not point at the moved extension folder"
# shellcheck disable=SC2046
echo '#include <quarnel/extension.h>' | c++ -std=c++17 -fsyntax-only $("${PC[@]}" --cflags quarnel-sdk) -x c++ - ||
  fail "the SDK headers do not compile with pkg-config's flags"
say "minimal-host built against the installed SDK prints qnhost's markup"

# --- 3. the Debian package ------------------------------------------------------------------
rm -rf "$B/package"
(cd "$B" && cpack -G DEB >"$T/cpack.log" 2>&1) || { cat "$T/cpack.log" >&2; fail "cpack -G DEB"; }
ARCH=$(dpkg --print-architecture)
DEB=$B/package/velquor_${VERSION}_$ARCH.deb
[ -f "$DEB" ] || fail "cpack made no $DEB"
field() { dpkg-deb -f "$DEB" "$1"; }
[ "$(field Package)" = velquor ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$VERSION" ] || fail "Version: $(field Version), not the project's $VERSION"
[ "$(field Architecture)" = "$ARCH" ] || fail "Architecture: $(field Architecture)"
[ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] || fail "no Maintainer or Description"
DEPENDS=$(field Depends)
for lib in libc6 libstdc++6 libfreetype6 libqt6core6 libqt6gui6 libqt6widgets6; do
  # Debian 13 renamed the libraries of its 64-bit time ABI with a "t64" suffix.
  [[ ", $DEPENDS," == *", $lib "* || ", $DEPENDS," == *", ${lib}t64 "* ]] || fail "Depends lacks $lib: $DEPENDS"
done

# Every file is under /usr and is one the install rules name; the bundled assets are only the
# shipped libraries, and the copyright file has a paragraph of its own for each.
dpkg-deb --fsys-tarfile "$DEB" | tar -t | sed 's|^\./||' | grep -v '/$' | sort >"$T/files"
for f in "${EXPECTED[@]}"; do
  grep -qxF "usr/$f" "$T/files" || fail "the package lacks /usr/$f"
done
grep -v '^usr/' "$T/files" && fail "the package installs outside /usr"
mapfile -t PATTERNS < <(dpkg-deb --fsys-tarfile "$DEB" | tar -xO ./usr/share/doc/velquor/copyright |
  sed -n -e 's/^Files: *//p' -e 's/^       *\(usr\/.*\)$/\1/p' | tr ' ' '\n' | grep -vx '\*')
while IFS= read -r f; do
  case $f in
    usr/share/velquor/*) ;;
    *) continue ;;
  esac
  case $f in
    "usr/share/velquor/font-library/Material Icons/"* | "usr/share/velquor/font-library/Glyphicons Halflings/"* | \
      usr/share/velquor/fontawesome/* | usr/share/velquor/jquery/*) ;;
    *) fail "the package ships /$f, which is no shipped asset" ;;
  esac
  covered=0
  for p in "${PATTERNS[@]}"; do
    # shellcheck disable=SC2053
    [[ $f == $p ]] && covered=1
  done
  [ $covered = 1 ] || fail "the copyright file names no licence for /$f"
done <"$T/files"
say "$(basename "$DEB"): control fields, $(wc -l <"$T/files") files and the copyright file check out"

# `apt install ./velquor_*.deb` would find every dependency, and the recommended packages exist.
apt-get -s install "$DEB" >"$T/apt.log" 2>&1 || { cat "$T/apt.log" >&2; fail "apt cannot install $DEB"; }
IFS=',' read -ra RECOMMENDS <<<"$(field Recommends)"
for r in "${RECOMMENDS[@]}"; do
  r=${r%%[|(]*}
  r=${r// /}
  apt-cache show --no-all-versions "$r" >/dev/null 2>&1 || fail "the recommended package $r is unknown to apt"
done

dpkg-deb -x "$DEB" "$T/root"
# The licence notes name the versions of the npm packages the shipped assets were taken from.
DOC=$T/root/usr/share/doc/velquor
while read -r npm asset; do
  v=$(node -p "require('./node_modules/$npm/package.json').version")
  row=$(grep -F "| $asset" "$DOC/THIRD-PARTY.md") && [[ $row == *" $v |"* ]] ||
    fail "THIRD-PARTY.md does not give $asset the version $v of $npm"
  grep -qF " $v" "$DOC/copyright" || fail "the copyright file names no $asset $v"
done <<'EOF_ASSETS'
font-awesome Font Awesome font
font-awesome Font Awesome CSS
material-design-icons-iconfont Material Icons
bootstrap Glyphicons Halflings
jquery jQuery
EOF_ASSETS
# Nothing in the packaged programs points back at the build: no path into the source or build
# tree (as bytes or as UTF-16, the form of a QStringLiteral). The package's files are stripped,
# so debugging information, which names the sources, is not searched.
python3 - "$SOURCE" "$B" "$T/root/usr/bin/qnhost" "$T/root/usr/$EXTENSIONS/velquor.qnx64" \
  "$T/root/usr/$EXTENSIONS/velquor-editor.so" "$T/root/usr/$PARTS"/qnhost-*.so <<'EOF_PY' ||
import sys
source, build, *files = sys.argv[1:]
bad = [f"{f}: {p}" for f in files for p in (source, build)
       if any(p.encode(c) in open(f, "rb").read() for c in ("utf-8", "utf-16-le"))]
for b in bad:
    print(b, file=sys.stderr)
sys.exit(1 if bad else 0)
EOF_PY
  fail "a packaged program holds a path into the source or build tree"
use_installed "$T/root/usr"
user_library "$T/root/usr"

# lintian, as a user (it warns when run as root): no error and no warning but what
# packaging/lintian-overrides explains. Informational tags are shown; on this machine there are
# none left (the hardening ones are checked below by reading the programs).
# The user reads a copy in a folder of its own: the build tree may lie where only root can go
# (a clone in /root).
LINT=$(mktemp -d)
cp "$DEB" "$LINT/"
chmod 755 "$LINT"
chmod 644 "$LINT/$(basename "$DEB")"
(cd "$LINT" && runuser -u "$TEST_USER" -- env -i HOME="$(getent passwd "$TEST_USER" | cut -d: -f6)" PATH=/usr/bin:/bin \
  lintian -I --tag-display-limit 0 --fail-on error,warning "$(basename "$DEB")") >"$T/lintian.log" 2>&1 ||
  { cat "$T/lintian.log" >&2; fail "lintian failed; fix what it reports or explain it in packaging/lintian-overrides"; }
grep -E '^[EW]: ' "$T/lintian.log" >&2 && fail "lintian reports the tags above"
grep -E '^I: ' "$T/lintian.log" | sed 's/^/test-install: lintian: /' || true
# The hardening dpkg-buildflags gives: bound at load time, read-only relocations, position-
# independent, stack protection, fortified libc calls.
# (Each readelf is read whole first: grep -q leaving early would break the pipe.)
for f in "$T/root/usr/bin/qnhost" "$T/root/usr/$EXTENSIONS/velquor.qnx64"; do
  dynamic=$(readelf -d "$f")
  segments=$(readelf -lW "$f")
  symbols=$(readelf -W --dyn-syms "$f")
  [[ $dynamic == *BIND_NOW* ]] || fail "$f is not linked with -z now"
  [[ $segments == *GNU_RELRO* ]] || fail "$f has no RELRO segment"
  [[ $symbols == *__stack_chk_fail* ]] || fail "$f has no stack protection"
  grep -qE '__[a-z0-9_]+_chk(@| |$)' <<<"$symbols" || fail "$f calls no fortified function"
done
[[ $(readelf -d "$T/root/usr/bin/qnhost") == *"FLAGS_1"*PIE* ]] || fail "qnhost is not a position-independent executable"
# The changelog's version is the package's.
[ "$(zcat "$T/root/usr/share/doc/velquor/changelog.gz" | dpkg-parsechangelog -l - -S Version)" = "$VERSION" ] ||
  fail "the changelog's latest entry is not version $VERSION"
say "lintian: no tag beyond packaging/lintian-overrides; the programs are hardened"

# --- 4. a build without the tests -----------------------------------------------------------
# BUILD_TESTING=OFF configures on a machine without Google Test, Google Benchmark or pugixml,
# defines no test, benchmark or fuzz target even with VELQUOR_FUZZ on, and, by default,
# compiles without -Werror.
cmake -S . -B "$T/no-tests" -G Ninja -DBUILD_TESTING=OFF -DVELQUOR_FUZZ=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DCMAKE_DISABLE_FIND_PACKAGE_pugixml=ON >"$T/no-tests.log" 2>&1 ||
  { cat "$T/no-tests.log" >&2; fail "BUILD_TESTING=OFF does not configure without the test libraries"; }
out=$(ninja -C "$T/no-tests" -t targets all | grep -E '(^|/)(tests_|bench_|fuzz_)[^/]*:' || true)
[ -z "$out" ] || fail "BUILD_TESTING=OFF still defines $out"
[ ! -e "$T/no-tests/CTestTestfile.cmake" ] || fail "BUILD_TESTING=OFF still registers tests"
# (-Werror=format-security is one of the hardening flags, on in every build.)
grep -qE -- '-Werror($|[^=])' "$T/no-tests/build.ninja" && fail "-Werror is on without VELQUOR_WERROR"
say "BUILD_TESTING=OFF needs no test libraries and defines no tests; -Werror is off by default"
say "all good"
