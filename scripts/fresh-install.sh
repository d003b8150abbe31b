#!/usr/bin/env bash
# Installs the Debian package on a bare Debian, as a parent's machine would get it: makes the package
# (scripts/package.sh) and checks it with lintian, then in a chroot of a minimal Debian
# (debootstrap minbase, kept in a cache and reused, each run on a throw-away overlay) runs
# `apt install ./puppy-salon_*.deb`, starts the menu entry's Exec in a window on an Xvfb of this
# machine, and removes the package again, checking that nothing it installed is left.
# Needs root (chroot and mounts) and Debian's package mirror.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
[ "$(id -u)" = 0 ] || { echo "fresh-install.sh: needs root (chroot and mounts)" >&2; exit 2; }
"$root/scripts/setup.sh" package
apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends --no-remove xvfb xdotool >/dev/null

deb="$("$root/scripts/package.sh" | tail -n 1)"
echo "== lintian $(basename "$deb")"
lintian_out="$(lintian "$deb" 2>&1 | grep -v '^running with root privileges' || true)"
[ -z "$lintian_out" ] || printf '%s\n' "$lintian_out"
if grep -q '^E:' <<<"$lintian_out"; then echo "fresh-install.sh: lintian reports errors" >&2; exit 1; fi

release=$(. /etc/os-release 2>/dev/null; echo "${VERSION_CODENAME:-bookworm}")
cache=${XDG_CACHE_HOME:-$HOME/.cache}/fresh-debian
base=$cache/$release
if [ ! -x "$base/usr/bin/apt-get" ]; then
  mkdir -p "$cache"; rm -rf "$base"
  echo "== making a bare $release in $base (once, a few minutes)"
  debootstrap --variant=minbase "$release" "$base" >"$cache/debootstrap.log" 2>&1
fi

work=$(mktemp -d)
mkdir -p "$work/upper" "$work/scratch" "$work/root"
chroot_dir=$work/root
xvfb_pid=""
cleanup() {
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  for m in tmp/.X11-unix dev/pts dev proc sys; do umount "$chroot_dir/$m" 2>/dev/null || true; done
  umount "$chroot_dir" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mount -t overlay overlay -o "lowerdir=$base,upperdir=$work/upper,workdir=$work/scratch" "$chroot_dir"
mount -t proc proc "$chroot_dir/proc"; mount --bind /dev "$chroot_dir/dev"; mount --bind /dev/pts "$chroot_dir/dev/pts"
mount -t sysfs sys "$chroot_dir/sys"
cp /etc/resolv.conf "$chroot_dir/etc/resolv.conf"
cp "$deb" "$chroot_dir/root/"
in_chroot() {
  chroot "$chroot_dir" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    DEBIAN_FRONTEND=noninteractive "$@"
}

echo "== apt install ./$(basename "$deb") on a bare $release"
in_chroot apt-get -qq update
in_chroot sh -c "cd /root && apt-get install -y -qq ./$(basename "$deb")" >"$work/install.log" 2>&1 \
  || { tail -n 20 "$work/install.log"; exit 1; }
in_chroot dpkg -L puppy-salon >"$work/files.txt"
entry=/usr/share/applications/com.puppysalon.game.desktop
exec_line="$(in_chroot sed -n 's/^Exec=//p' "$entry")"
echo "   installed $(wc -l <"$work/files.txt") paths; the menu entry runs: $exec_line"

echo "== the menu entry's Exec, in a window"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
display="$(cat "$work/display")"
mkdir -p "$chroot_dir/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$chroot_dir/tmp/.X11-unix"
# The run ends by itself: timeout's TERM closes the game as a logout would.
in_chroot sh -c "DISPLAY=:$display SDL_AUDIODRIVER=dummy HOME=/root timeout 15 $exec_line --trace /root/trace.jsonl" \
  >"$work/game.log" 2>&1 &
game=$!
shown=""
for _ in $(seq 1 150); do
  if DISPLAY=:$display xdotool search --name '^Puppy Salon$' >/dev/null 2>&1 && \
     grep -q '"name":"MainMenu"' "$chroot_dir/root/trace.jsonl" 2>/dev/null; then
    shown=yes; break
  fi
  sleep 0.1
done
wait "$game" || true
[ -n "$shown" ] || { echo "fresh-install.sh: no game window with its title screen"; cat "$work/game.log"; exit 1; }
echo "   a window \"Puppy Salon\" showed the title screen (scene MainMenu)"

echo "== apt remove --purge puppy-salon"
in_chroot apt-get remove --purge -y -qq puppy-salon >"$work/remove.log" 2>&1 || { tail "$work/remove.log"; exit 1; }
left=""
while IFS= read -r path; do
  case "$path" in
    /usr/share/puppy-salon*|/usr/games/puppy-salon|*com.puppysalon.game*|*puppy-salon.6.gz|/usr/share/doc/puppy-salon*)
      [ -e "$chroot_dir$path" ] && left+="$path"$'\n' ;;
  esac
done <"$work/files.txt"
[ -z "$left" ] || { echo "fresh-install.sh: left after removal:"; printf '%s' "$left"; exit 1; }
echo "fresh-install.sh: installed, started from its menu entry and removed cleanly on a bare $release"
