#!/usr/bin/env bash
# The Debian package of BUILD (configured with -DCMAKE_INSTALL_PREFIX=/usr,
# packaged with `cpack -G DEB`) on this machine: installed with dpkg -i, its
# files the ones `cmake --install` puts in place, used by the consumer
# project through the system's own search paths, removed again, and nothing
# of it left. It changes the system, so it runs only as root, only when no
# hydrix package is installed and none of its files exists yet, and it
# removes the package however it ends.
#   bash tests/consumer/deb_test.sh BUILD
set -euo pipefail
source_dir=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
deb=$(ls "$build"/hydrix_*.deb)

skip() {
    echo "Debian package test skipped: $*"
    exit 0
}
[ "$(id -u)" -eq 0 ] || skip "not root"
# One run at a time on this machine: two test runs side by side would meet
# at dpkg's own lock, or one would purge the package the other is testing.
exec 9>/var/lock/hydrix-deb-test.lock
flock 9
if dpkg-query -W -f='${Status}' hydrix 2>/dev/null | grep -q 'ok installed'; then
    skip "a hydrix package is installed already"
fi
mapfile -t files < <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {sub(/^\./, "", $6); print $6}')
for f in "${files[@]}"; do
    [ ! -e "$f" ] && [ ! -L "$f" ] || skip "$f exists already"
done

trap 'dpkg --purge hydrix >/dev/null 2>&1 || true' EXIT
dpkg -i "$deb" >/dev/null

# The package holds exactly what the build installs.
stage=$(mktemp -d)
DESTDIR=$stage cmake --install "$build" >/dev/null
diff <(cd "$stage" && find . ! -type d | sed 's/^\.//' | sort) \
     <(printf '%s\n' "${files[@]}" | sort) || { echo "package and install differ" >&2; exit 1; }
rm -rf "$stage"

cache() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
fc=""
command -v gfortran >/dev/null && fc=-DFC=$(command -v gfortran)
log=$build/deb-consumer.log
if ! cmake -DPREFIX=/usr -DWORK="$build/deb-consumer" -DSOURCE="$source_dir" \
    -DLIBDIR="$(cache CMAKE_INSTALL_LIBDIR)" -DBINDIR="$(cache CMAKE_INSTALL_BINDIR)" \
    -DGENERATOR="Unix Makefiles" -DCC=cc -DCXX=c++ $fc \
    -DVERSION="$(cache CMAKE_PROJECT_VERSION)" -P "$source_dir/run.cmake" >"$log" 2>&1; then
    cat "$log" >&2
    echo "the consumer failed against the installed package" >&2
    exit 1
fi

# Rows of what a user of the installed package types, each a command and
# what its output must hold: the Fortran lines of docs/fortran.md for the
# system paths (those without /opt/hydrix), as printed there.
work=$build/deb-lines
rm -rf "$work" && mkdir -p "$work"
cp "$source_dir/../../bindings/fortran/example.f90" "$work/"
rows=()
if command -v gfortran >/dev/null; then
    mapfile -t lines < <(grep -E '^    gfortran ' "$source_dir/../../docs/fortran.md" | grep -v /opt/hydrix)
    [ ${#lines[@]} -gt 0 ] || { echo "docs/fortran.md has no Fortran line for the system paths" >&2; exit 1; }
    for line in "${lines[@]}"; do
        rows+=("${line#    }" 'rho = +998\.3[0-9]* kg/m3')
    done
    rows+=('realpath "$(pkg-config --variable=fmoddir hydrix-fortran)/hydrix.mod"'
          "^/usr/lib/$(gcc -print-multiarch)/fortran/gfortran-mod-1[56]/hydrix.mod\$")
fi
rows+=("pkg-config --modversion hydrix-fortran" "^$(cache CMAKE_PROJECT_VERSION)\$")
for ((i = 0; i < ${#rows[@]}; i += 2)); do
    if ! out=$(cd "$work" && sh -c "${rows[i]}" 2>&1) || ! grep -Eq -- "${rows[i + 1]}" <<<"$out"; then
        echo "installed package: '${rows[i]}' gave:" >&2
        echo "$out" >&2
        exit 1
    fi
done

dpkg --purge hydrix >/dev/null
trap - EXIT
for f in "${files[@]}"; do
    [ ! -e "$f" ] || { echo "left behind after dpkg --purge: $f" >&2; exit 1; }
done
echo "Debian package: installed, ${#files[@]} files as the build installs them, used through the system paths ($(grep -c ': ok$' "$log") steps, $((${#rows[@]} / 2)) command lines), purged"
