#!/usr/bin/env bash
# Installs the Debian packages the build, tests and demo need, then configures and builds.
# Idempotent: packages already present are not fetched again, and the build is incremental.
# Usage: scripts/setup.sh [release|asan|packages]   (packages: install them and stop)
# NEXOR_WERROR=ON (the default when CI=true) makes compiler warnings errors.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake ninja-build ccache lld pkg-config clang-format
  qt6-base-dev libgl-dev qt6-translations-l10n
  libsqlite3-dev sqlite3 postgresql-15 postgresql-15-orafce libpq-dev libcurl4-openssl-dev nlohmann-json3-dev libsodium-dev
  libpugixml-dev libxlsxwriter-dev zlib1g-dev libjpeg-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  xvfb xauth python3 python3-openpyxl python3-xlrd poppler-utils
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi

flavour="${1:-release}"
[ "$flavour" = packages ] && exit 0
case "$flavour" in
  release) build_type=RelWithDebInfo; sanitize=OFF ;;
  asan)    build_type=Debug; sanitize=ON ;;
  *) echo "unknown build flavour: $flavour" >&2; exit 2 ;;
esac
build_dir="build/$flavour"

werror="${NEXOR_WERROR:-}"
[ -z "$werror" ] && [ "${CI:-}" = "true" ] && werror=ON
if [ ! -f "$build_dir/build.ninja" ] || [ -n "$werror" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" -DNEXOR_SANITIZE="$sanitize" \
    ${werror:+-DNEXOR_WERROR="$werror"}
fi
# NEXOR_JOBS limits the parallel compiles (and test processes, in test.sh) on a shared machine.
jobs=${NEXOR_JOBS:-$(nproc)}
cmake --build "$build_dir" -j "$jobs"
