#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The OrvQt developers
# SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

# Checks the Debian packages that ./dev package builds, given as arguments: each runtime
# package holds the shared library alone, each development package the headers, the link
# name and the files of CMake, qmake and pkg-config, with the dependencies between them; each
# package Debian's copyright and changelog; and no file is in two packages, so the Qt 5 and
# the Qt 6 packages install side by side.
set -euo pipefail
multiarch="$(dpkg-architecture -qDEB_HOST_MULTIARCH)"
lib="usr/lib/$multiarch"
failed=0

fail() {
    echo "check_debs: $*"
    failed=1
}

# the files (no folders) of a package, as paths without the leading ./
files_of() {
    dpkg-deb -c "$1" | awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }'
}

# expect_files deb expected... : the package holds exactly these files
expect_files() {
    local deb="$1"; shift
    local actual expected
    actual="$(files_of "$deb" | sort)"
    expected="$(printf '%s\n' "$@" | sort)"
    if [ "$actual" != "$expected" ]; then
        fail "$(basename "$deb") holds other files than expected:"
        diff <(echo "$expected") <(echo "$actual") | sed 's/^/    /' || true
    fi
}

# a file's text in a package
file_in() {  # deb path
    dpkg-deb --fsys-tarfile "$1" | tar -xO "./$2" 2>/dev/null || true
}

# Debian's two files of every package: the copyright in the machine-readable format, and the
# changelog, compressed, whose latest entry is the package's version
expect_debian_docs() {  # deb package version
    local doc="usr/share/doc/$2" latest
    file_in "$1" "$doc/copyright" | head -n 1 \
        | grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" \
        || fail "$2: no machine-readable $doc/copyright"
    file_in "$1" "$doc/copyright" | grep -q "^License: LicenseRef-OrvQt-Proprietary$" \
        || fail "$2: $doc/copyright names no licence"
    latest="$(file_in "$1" "$doc/changelog.Debian.gz" | gzip -dc 2>/dev/null | head -n 1 || true)"
    echo "$latest" | grep -q "^orvqt ($3) " \
        || fail "$2: the latest entry of $doc/changelog.Debian.gz is not $3: '$latest'"
}

# expect_field deb field pattern: the control field matches the extended regex
expect_field() {
    local value
    value="$(dpkg-deb -f "$1" "$2")"
    echo "$value" | grep -Eq "$3" || fail "$(basename "$1"): $2 is '$value', not matching $3"
}

declare -A seen=()
for deb in "$@"; do
    package="$(dpkg-deb -f "$deb" Package)"
    version="$(dpkg-deb -f "$deb" Version)"
    case "$package" in
        liborv-qt6-1|liborv-qt6-dev) infix=6; qt=6 ;;
        liborv-qt1|liborv-qt-dev) infix=""; qt=5 ;;
        *) fail "unexpected package $package ($deb)"; continue ;;
    esac
    name="orv_qt$infix"
    runtime="liborv-qt${infix:+$infix-}1"
    case "$package" in
        *-dev)
            # the headers are the public ones of the library, whatever their number
            headers="$(files_of "$deb" | grep "^usr/include/" || true)"
            echo "$headers" | grep -qx "usr/include/$name/orv/orv_qt.h" || fail "$package: no orv_qt.h"
            echo "$headers" | grep -Ev "^usr/include/$name/orv/[a-z_/]+\.h$" \
                | sed "s/^/$package: a header outside orv\/: /" | grep . && failed=1
            echo "$headers" | grep -E "/(attributelists|dialogstate|wildcardsearch|unitsspinbox|catalogueiteration|hostservices)\.h$" \
                | sed "s/^/$package: an internal header: /" | grep . && failed=1
            # shellcheck disable=SC2046
            expect_files "$deb" $(echo "$headers") \
                "$lib/lib$name.so" \
                "$lib/cmake/OrvQt$infix/OrvQt${infix}Config.cmake" \
                "$lib/cmake/OrvQt$infix/OrvQt${infix}ConfigVersion.cmake" \
                "$lib/cmake/OrvQt$infix/OrvQt${infix}Targets.cmake" \
                "$lib/cmake/OrvQt$infix/OrvQt${infix}Targets-release.cmake" \
                "$lib/pkgconfig/$name.pc" \
                "$lib/qt$qt/mkspecs/modules/qt_OrvQt.pri" \
                "usr/share/doc/$package/copyright" "usr/share/doc/$package/changelog.Debian.gz"
            echo "$headers" | grep -qx "usr/include/$name/orv/orvqt_version.h" \
                || fail "$package: no orvqt_version.h"
            expect_field "$deb" Depends "(^|, )$runtime \(= $version\)"
            expect_field "$deb" Depends "qt$qt-base-dev|qtbase${qt}-dev"
            ;;
        *)
            expect_files "$deb" "$lib/lib$name.so.1" "$lib/lib$name.so.$version" \
                "usr/share/doc/$package/copyright" "usr/share/doc/$package/changelog.Debian.gz"
            expect_field "$deb" Depends "libqt${qt}widgets"
            ;;
    esac
    expect_debian_docs "$deb" "$package" "$version"
    for file in $(files_of "$deb"); do
        if [ -n "${seen[$file]:-}" ]; then
            fail "$file is in both $package and ${seen[$file]}"
        fi
        seen[$file]="$package"
    done
    echo "check_debs: $package $version ($(files_of "$deb" | wc -l) files)"
done
[ "$#" -eq 4 ] || fail "expected the four packages, got $#"
exit "$failed"
