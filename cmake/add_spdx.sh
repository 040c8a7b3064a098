#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2027 The OrvQt developers
# SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary

# Puts the two SPDX lines, the copyright and the terms (LICENSE), at the head of every file git
# knows in the checkout, in the comment syntax of the file's kind; a file that has them is left
# alone, so the script runs again as files are added. Pictures, icons, JSON, the fuzzers' seeds
# and the Debian changelog cannot hold a comment: REUSE.toml gives their terms. A file of a
# kind the script does not know is listed and fails the run, so that each new kind is decided
# once, here.
#   cmake/add_spdx.sh            add the lines where they are missing
#   cmake/add_spdx.sh --check    only list the files without them, and fail if there are any
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
copyright="SPDX-FileCopyrightText: 2027 The OrvQt developers"
licence="SPDX-License-Identifier: LicenseRef-OrvQt-Proprietary"

check=0
case "${1:-}" in
    --check) check=1 ;;
    "") ;;
    *) echo "add_spdx: unknown option $1"; exit 2 ;;
esac

# The comment syntax of a file: //, #, /*, <!--; "none" for a file that cannot hold a comment or
# is the terms themselves; "unknown" for a kind not decided yet.
syntax_of() {
    case "$1" in
        LICENSE) echo none ;;
        *.png | *.ico | *.json | tests/fuzz/corpus/* | cmake/debian/changelog | abi/*.abi) echo none ;;
        *.cpp | *.h | *.h.in) echo // ;;
        *.map) echo '/*' ;;               # linker version scripts
        *.md | *.qrc) echo '<!--' ;;
        CMakeLists.txt | */CMakeLists.txt | *.cmake | *.cmake.in | *.sh | *.pri.in | *.pc.in | *.pro \
            | *.dict | *.supp | *.toml | Makefile | */Makefile | Doxyfile.in | */Doxyfile.in \
            | .gitignore | */.gitignore | .clang-format) echo '#' ;;
        *)
            # scripts without an extension (dev, .ci/run)
            if [ "$(head -c 2 "$1")" = "#!" ]; then echo '#'; else echo unknown; fi ;;
    esac
}

# at the head, or in Markdown at the end
has_lines() {
    local ends
    ends="$(head -n 12 "$1"; tail -n 3 "$1")"
    [[ "$ends" == *"SPDX-License-Identifier:"* ]]
}

# the two lines in a syntax, then an empty line
header_in() {
    case "$1" in
        //) printf '// %s\n// %s\n\n' "$copyright" "$licence" ;;
        '#') printf '# %s\n# %s\n\n' "$copyright" "$licence" ;;
        '/*') printf '/* %s */\n/* %s */\n\n' "$copyright" "$licence" ;;
        '<!--') printf '<!-- %s -->\n<!-- %s -->\n\n' "$copyright" "$licence" ;;
    esac
}

# The lines go first, after a script's #! line and an XML declaration, which must stay first;
# in Markdown last, as Doxygen takes a page's title from its first line.
add_lines() {  # file syntax
    local file="$1" syntax="$2" tmp first
    tmp="$(mktemp)"
    first="$(head -n 1 "$file")"
    if [[ "$file" == *.md ]]; then
        { cat "$file"; printf '\n'; header_in "$syntax" | sed '$d'; } >"$tmp"
    elif [[ "$first" == "#!"* || "$first" == "<?xml"* ]]; then
        { printf '%s\n' "$first"; header_in "$syntax"; tail -n +2 "$file"; } >"$tmp"
    else
        { header_in "$syntax"; cat "$file"; } >"$tmp"
    fi
    cat "$tmp" >"$file"    # keeps the file's mode
    rm -f "$tmp"
}

missing=() unknown=()
while IFS= read -r file; do
    [ -f "$file" ] || continue
    syntax="$(syntax_of "$file")"
    case "$syntax" in
        none) continue ;;
        unknown) unknown+=("$file"); continue ;;
    esac
    has_lines "$file" && continue
    missing+=("$file")
    [ "$check" = 1 ] || add_lines "$file" "$syntax"
done < <(git ls-files --cached --others --exclude-standard)

status=0
if [ ${#unknown[@]} -gt 0 ]; then
    printf 'add_spdx: no comment syntax known for %s\n' "${unknown[@]}"
    status=1
fi
if [ "$check" = 1 ]; then
    if [ ${#missing[@]} -gt 0 ]; then
        printf 'add_spdx: no SPDX lines in %s\n' "${missing[@]}"
        status=1
    fi
else
    echo "add_spdx: added the SPDX lines to ${#missing[@]} files"
fi
exit "$status"
