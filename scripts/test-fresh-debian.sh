#!/usr/bin/env bash
# Runs the README's two commands (the main job, then every test) in a fresh Debian root made
# with debootstrap, as a new user on that release would: a clone of this checkout's committed
# state, nothing of this machine's packages, builds or npm folder.
#   scripts/test-fresh-debian.sh [SUITE]          (default: trixie, Debian 13)
#   VELQUOR_DEBIAN_CACHE=DIR  where the prepared roots are kept (default /var/cache/velquor-debian)
#   VELQUOR_DEBIAN_MIRROR=URL the archive (default: the one this machine's sources name)
# The prepared root (debootstrap plus the Debian packages of scripts/setup.sh) is kept outside
# the clone and made again when setup.sh changes or after a week, so that a run on a machine
# that has one pays only for the build and the tests. Each run works on an overlay of it, in
# a mount namespace of its own, and leaves the prepared root as it was. Needs root.
set -euo pipefail
SUITE=${1:-trixie}
repo=$(cd "$(dirname "$0")/.." && pwd)
cache=${VELQUOR_DEBIAN_CACHE:-/var/cache/velquor-debian}
step=starting

fail() {
  echo "fresh-debian ($SUITE): failed at step: $step" >&2
}
trap 'rc=$?; [ $rc -eq 0 ] || fail; exit $rc' EXIT
say() {
  step=$1
  echo "fresh-debian ($SUITE): $step"
}

if [ "$(id -u)" -ne 0 ]; then
  echo "fresh-debian: needs root (debootstrap, chroot and mounts)" >&2
  exit 2
fi

# The archive this machine's own package sources use, so that the root comes from the same place.
mirror=${VELQUOR_DEBIAN_MIRROR:-}
if [ -z "$mirror" ]; then
  mirror=$(sed -n 's/^URIs: *\(\S*\/debian\)\/\?$/\1/p' /etc/apt/sources.list.d/*.sources 2>/dev/null | head -1)
  [ -n "$mirror" ] || mirror=$(sed -n 's/^deb \(\[[^]]*\] \)\?\(\S*\/debian\)\/\? .*/\2/p' /etc/apt/sources.list 2>/dev/null | head -1)
  [ -n "$mirror" ] || mirror=http://deb.debian.org/debian
fi
security=${mirror%/debian}/debian-security

say "installing debootstrap"
if ! command -v debootstrap >/dev/null; then
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap >/dev/null
fi

mkdir -p "$cache"
root=$cache/$SUITE-root
stamp=$root.stamp
want="$SUITE $(sha256sum "$repo/scripts/setup.sh" | cut -d' ' -f1)"
exec 9>"$cache/$SUITE.lock"
flock 9

fresh() {
  [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ] && [ -z "$(find "$stamp" -mtime +7)" ]
}

if ! fresh; then
  say "making a minimal $SUITE root with debootstrap from $mirror"
  rm -rf "$root.new"
  debootstrap --variant=minbase --include=ca-certificates "$SUITE" "$root.new" "$mirror" >"$cache/$SUITE-debootstrap.log" 2>&1 ||
    { tail -20 "$cache/$SUITE-debootstrap.log" >&2; exit 1; }
  rm -f "$root.new/etc/apt/sources.list"
  cat >"$root.new/etc/apt/sources.list.d/debian.sources" <<EOF
Types: deb
URIs: $mirror
Suites: $SUITE $SUITE-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: $security
Suites: $SUITE-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  cp /etc/resolv.conf "$root.new/etc/resolv.conf"
  say "installing the Debian packages of scripts/setup.sh in the $SUITE root"
  mkdir -p "$root.new/tmp/setup/scripts"
  cp "$repo/scripts/setup.sh" "$root.new/tmp/setup/scripts/"
  unshare --mount --fork bash -euc '
    r=$1
    mount -t proc proc "$r/proc"
    mount --bind /dev "$r/dev"
    mount -t tmpfs tmpfs "$r/dev/shm"
    mount -t devpts -o newinstance,ptmxmode=0666 devpts "$r/dev/pts" 2>/dev/null || true
    chroot "$r" /usr/bin/env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
      bash /tmp/setup/scripts/setup.sh --packages-only
    chroot "$r" apt-get clean' _ "$root.new"
  rm -rf "$root.new/tmp/setup"
  rm -rf "$root" "$stamp"
  mv "$root.new" "$root"
  echo "$want" >"$stamp"
fi

say "cloning the checkout into an overlay of the $SUITE root"
run=$(mktemp -d "$cache/$SUITE-run.XXXXXX")
cleanup() { rm -rf --one-file-system "$run"; }
trap 'rc=$?; [ $rc -eq 0 ] || fail; cleanup; exit $rc' EXIT
mkdir -p "$run/upper" "$run/work" "$run/merged" "$cache/npm-cache"
clone=$run/clone
git clone --quiet --no-hardlinks "$repo" "$clone"

# Everything from here runs in a private mount namespace, so that no mount outlives the run,
# whatever ends it. The suites see a root of their own: their own /tmp, /dev/shm and home.
say "running the main job and every test in the $SUITE root"
set +e
unshare --mount --pid --fork bash -euc '
  run=$1 root=$2 clone=$3 npmcache=$4 ci=$5
  m=$run/merged
  mount -t overlay overlay -o "lowerdir=$root,upperdir=$run/upper,workdir=$run/work" "$m"
  mount -t proc proc "$m/proc"
  mount -t sysfs sysfs "$m/sys"
  mount --bind /dev "$m/dev"
  mount -t tmpfs -o mode=1777 tmpfs "$m/dev/shm"
  mount -t devpts -o newinstance,ptmxmode=0666 devpts "$m/dev/pts" 2>/dev/null || true
  mount -t tmpfs -o mode=1777 tmpfs "$m/tmp"
  mkdir -p "$m/root/velquor" "$m/root/.npm"
  mount --bind "$clone" "$m/root/velquor"
  mount --bind "$npmcache" "$m/root/.npm"
  cp /etc/resolv.conf "$m/etc/resolv.conf"
  # The root trusts what this machine trusts: a proxy between the machine and the registries
  # signs with a certificate of its own, which only the machine'"'"'s bundle holds.
  [ -f /etc/ssl/certs/ca-certificates.crt ] && cp /etc/ssl/certs/ca-certificates.crt "$m/etc/ssl/certs/ca-certificates.crt"
  pass=()
  for name in http_proxy https_proxy no_proxy HTTP_PROXY HTTPS_PROXY NO_PROXY; do
    [ -n "${!name:-}" ] && pass+=("$name=${!name}")
  done
  in_root() {
    chroot "$m" /usr/bin/env -i HOME=/root PATH=/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
      CI="$ci" NODE_EXTRA_CA_CERTS=/etc/ssl/certs/ca-certificates.crt "${pass[@]}" \
      bash -c "cd /root/velquor && $1"
  }
  in_root "bash scripts/main-job.sh" || exit 11
  in_root "bash scripts/test-all.sh" || exit 12
' _ "$run" "$root" "$clone" "$cache/npm-cache" "${CI:-}"
rc=$?
set -e
case $rc in
  0) ;;
  11) step="the main job (scripts/main-job.sh)"; exit 1 ;;
  12) step="every test (scripts/test-all.sh)"; exit 1 ;;
  *) exit $rc ;;
esac
step=done
echo "fresh-debian ($SUITE): the main job and every test passed"
