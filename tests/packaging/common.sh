# Helpers the install and package checks share. Sourced, not run, with $here
# the folder of the script and $scratch its scratch folder.

: "${QUILLANE_SOURCE_DIR:=$(cd "$here/../.." && pwd)}"
: "${QUILLANE_BUILD_DIR:=$QUILLANE_SOURCE_DIR/build}"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Files (not folders) under a prefix, relative to it, sorted.
files_under() {
    (cd "$1" && find . -type f -o -type l) | sed 's|^\./||' | LC_ALL=C sort
}

# Fails with a diff when the file list on stdin differs from the expected one.
expect_file_list() {
    local expected=$1 what=$2
    if ! diff -u <(LC_ALL=C sort "$expected") - >"$scratch/file-list.diff"; then
        cat "$scratch/file-list.diff" >&2
        fail "$what does not hold the expected files"
    fi
}

# Installs the finished build with `make install DESTDIR=$1 PREFIX=$2`.
install_into() {
    local root=$1 prefix=$2
    make --no-print-directory -C "$QUILLANE_SOURCE_DIR" -o build install \
        BUILD="$QUILLANE_BUILD_DIR" DESTDIR="$root" PREFIX="$prefix" >"$scratch/install.log" 2>&1 \
        || { cat "$scratch/install.log" >&2; fail "make install failed"; }
}
