#!/usr/bin/env bash
# Installs what building, testing and packaging Zinth needs on Debian 12, only when
# missing. apt and dpkg speak only when something fails: their output is kept aside and
# shown then.
set -euo pipefail

# dpkg-dev and file: cpack -G DEB finds the package's library dependencies with them.
packages=(g++ cmake ninja-build googletest libgtest-dev qt6-base-dev libgl-dev dpkg-dev file patch)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
((${#missing[@]})) || exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
# sudo drops the environment, so the setting goes through env to apt and debconf.
apt_env=(env DEBIAN_FRONTEND=noninteractive APT_LISTCHANGES_FRONTEND=none)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
run_quietly() {
  if ! "${sudo_cmd[@]}" "${apt_env[@]}" "$@" >"$log" 2>&1; then
    cat "$log" >&2
    echo "Failed: $*" >&2
    exit 1
  fi
}
run_quietly apt-get update -qq
run_quietly apt-get install -y -qq -o Dpkg::Use-Pty=0 "${missing[@]}"
