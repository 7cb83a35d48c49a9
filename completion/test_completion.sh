#!/bin/bash
# Checks the bash completion of dupezap at each position of its command line,
# once with the helpers of the bash-completion package (which must be
# installed) and once with the completion file alone.
#
# Usage: test_completion.sh [COMPLETION_FILE]
# BASH_COMPLETION_SCRIPT may name the framework's main script.

set -u

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

find_framework() {
    local candidate
    for candidate in "${BASH_COMPLETION_SCRIPT-}" \
        "$(pkg-config --variable=prefix bash-completion 2>/dev/null)/share/bash-completion/bash_completion" \
        /usr/share/bash-completion/bash_completion; do
        if [[ -n $candidate && -f $candidate ]]; then
            printf '%s\n' "$candidate"
            return 0
        fi
    done
    return 1
}

# One mode of checks, run in a shell of its own so that the two modes do not
# see each other's functions. $1 is "framework" or "plain".
run_mode() {
    local mode=$1 passed=0 failed=0

    if [[ $mode == framework ]]; then
        # shellcheck disable=SC1090
        source "$(find_framework)" || { echo "cannot load the framework"; exit 1; }
    fi
    # shellcheck disable=SC1090
    source "$completion_file" || { echo "cannot load $completion_file"; exit 1; }

    # the tree stays global: the exit trap removes it
    tree=$(mktemp -d) || exit 1
    trap 'rm -rf "$tree"' EXIT
    mkdir -p "$tree/ref" "$tree/del" "$tree/Mes documents" "$tree/work/backup.2024/photos" \
        "$tree/work/ref.d" "$tree/work/.cache"
    touch "$tree/ref/a.txt" "$tree/ref/b.txt" "$tree/ref/A1.TXT" \
        "$tree/readme.txt" "$tree/del/a.txt" "$tree/work/notes.txt"
    ln -s backup.2024 "$tree/work/last"
    cd "$tree" || exit 1

    # expect NAME EXPECTED WORD...: completes the last WORD of "dupezap WORD..."
    # and compares the sorted replies, one a line, with EXPECTED.
    expect() {
        local name=$1 expected=$2
        shift 2
        COMP_WORDS=(dupezap "$@")
        COMP_CWORD=$#
        COMP_LINE="dupezap $*"
        COMP_POINT=${#COMP_LINE}
        COMPREPLY=()
        _dupezap dupezap "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        local got
        got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | sed '/^$/d')
        if [[ $got == "$expected" ]]; then
            passed=$((passed + 1))
        else
            failed=$((failed + 1))
            printf 'FAIL [%s] %s\n  expected: %s\n  got:      %s\n' \
                "$mode" "$name" "${expected//$'\n'/ | }" "${got//$'\n'/ | }"
        fi
    }

    local nl=$'\n'
    expect "reference: files and directories" \
        "readme.txt${nl}ref" r
    expect "reference: files inside a directory" \
        "ref/A1.TXT${nl}ref/a.txt${nl}ref/b.txt" ref/
    expect "reference: a file specification's start" \
        "ref/A1.TXT" ref/A
    expect "deletion: directories only" \
        "Mes documents${nl}del${nl}ref${nl}work" ref/ ""
    expect "deletion: a directory with a blank" \
        "Mes documents" ref/ M
    expect "deletion: no file" \
        "" ref/ readme
    expect "reference: dotted directories and a link to one" \
        "work/.cache${nl}work/backup.2024${nl}work/last${nl}work/notes.txt${nl}work/ref.d" work/
    expect "reference: inside a dotted directory" \
        "work/backup.2024/photos" work/backup.2024/
    expect "deletion: dotted directories and a link to one" \
        "work/.cache${nl}work/backup.2024${nl}work/last${nl}work/ref.d" ref/ work/
    expect "deletion: a dotted directory's start" \
        "work/ref.d" ref/ work/ref
    expect "deletion: inside a dotted directory" \
        "work/backup.2024/photos" ref/ work/backup.2024/
    expect "deletion: the parent directory" \
        ".." ref/ ..
    expect "deletion: from the working directory" \
        "./Mes documents${nl}./del${nl}./ref${nl}./work" ref/ ./
    expect "deletion: from the parent directory" \
        "../$(basename "$tree")" ref/ "../$(basename "$tree")"
    expect "options: the host's options and -h" \
        "--help${nl}--null${nl}--recursive${nl}--same-content${nl}--trash${nl}--version${nl}-h" -
    expect "options: --version" \
        "--version" --v
    expect "options: --null" \
        "--null" ref/ del/ --n
    expect "options: at the second place, without -h" \
        "--help${nl}--null${nl}--recursive${nl}--same-content${nl}--trash${nl}--version" ref/ -
    expect "options: after the words" \
        "--same-content" ref/ del/ /Y --s
    expect "options: --recursive" \
        "--recursive" --r
    expect "options: fill no place" \
        "/L${nl}/Y" --same-content ref/ --trash del/ ""
    expect "options: the deletion directory after one" \
        "Mes documents" ref/ --trash M
    expect "options: none after --" \
        "" -- --t
    expect "options: a reference after --" \
        "readme.txt${nl}ref" -- re
    expect "options: a deletion directory after --" \
        "Mes documents" -- ref/ M
    expect "option: /Y and /L offered" \
        "/L${nl}/Y" ref/ del/ ""
    expect "option: /y completed as /Y" \
        "/Y" ref/ del/ /y
    expect "option: /l completed as /L" \
        "/L" ref/ del/ /l
    expect "option: nothing but /Y and /L" \
        "" ref/ del/ x
    expect "nothing after the third word" \
        "" ref/ del/ /Y ""
    expect "nothing after a help request" \
        "" '/?' ""
    expect "nothing after --help" \
        "" --help ""
    expect "nothing after -h" \
        "" -h ""
    expect "nothing after --version" \
        "" --version ""
    expect "nothing after --help among the words" \
        "" ref/ --help ""
    expect "nothing after the third word and an option" \
        "" ref/ del/ --trash /Y ""
    if [[ $mode == framework ]]; then
        expect "reference: a quoted file specification" \
            "ref/A1.TXT" "'ref/A"
    fi

    # The completion keeps its variables to itself: none is left in the shell.
    local name left=
    for name in cur prev words cword; do
        declare -p "$name" >/dev/null 2>&1 && left+=" $name"
    done
    if [[ $left ]]; then
        failed=$((failed + 1))
        echo "FAIL [$mode] the completion left variables in the shell:$left"
    else
        passed=$((passed + 1))
    fi

    echo "$mode: $passed passed, $failed failed"
    ((failed == 0))
}

if [[ ${1-} == --mode ]]; then
    completion_file=$3
    run_mode "$2"
    exit
fi

completion_file=$(realpath "${1:-$here/dupezap}")

status=0
if find_framework >/dev/null; then
    bash "${BASH_SOURCE[0]}" --mode framework "$completion_file" || status=1
else
    echo "FAIL bash-completion is missing: scripts/install-deps installs what the tests need"
    status=1
fi
bash "${BASH_SOURCE[0]}" --mode plain "$completion_file" || status=1
exit $status
