# Sourced by a scripts/fuzz-<area> runner: sets $seconds and $out, installs
# clang, libFuzzer and the packages given (as root) or says which are missing,
# and defines fuzz_compile <output> <sources...> (clang, libFuzzer,
# AddressSanitizer and UBSan against Qt Core).
#   FUZZ_SECONDS  how long to run (default 60)
#   FUZZ_BUILD    where the fuzzer and its working corpus go (default build/fuzz)
seconds="${FUZZ_SECONDS:-60}"
out="${FUZZ_BUILD:-build/fuzz}"

fuzz_need=()
command -v clang++ >/dev/null || fuzz_need+=(clang)
for package in libclang-rt-14-dev "$@"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || fuzz_need+=("$package")
done
if [ ${#fuzz_need[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "$(basename "$0"): missing ${fuzz_need[*]}; run as root: apt-get install -y ${fuzz_need[*]}" >&2
    exit 1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y --no-install-recommends "${fuzz_need[@]}" </dev/null
fi
mkdir -p "$out"

fuzz_compile() {
  local target="$1"
  shift
  # Qt is built position-independent, so the fuzzer must be too.
  clang++ -std=c++17 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I src $(pkg-config --cflags Qt6Core) "$@" $(pkg-config --libs Qt6Core) -o "$out/$target"
}
