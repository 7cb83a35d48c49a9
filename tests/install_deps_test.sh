#!/bin/bash
# Checks scripts/install-deps, and scripts/test's use of it, on a machine
# where a package is missing: a dpkg-query of the test's own stands first on
# the PATH and holds as missing what a state file names; an apt-get of its
# own notes how it was called, and "installs" by taking names off that file.
# Nothing is installed or removed for real.
#
# Usage: install_deps_test.sh SOURCE_DIR user|root
#   user: as an ordinary user (nobody, when the suite runs as root), the
#         script prints the apt-get line and fails, and so does scripts/test,
#         before it builds anything
#   root: as root, the script installs what is missing without a question,
#         and fails with the line when the installation does not take

set -u

source_dir=$1
side=$2
passed=0
failed=0

work=$(mktemp -d "${TMPDIR:-/tmp}/dupezap-install-deps-XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir "$work/bin"

cat >"$work/bin/dpkg-query" <<'EOF'
#!/bin/bash
# dpkg-query -W -f=FORMAT PACKAGE...: each package not named in the state
# file, as installed.
shift 2
for package in "$@"; do
    grep -qxF -- "$package" "$STATE_FILE" || printf '%s ii \n' "$package"
done
EOF
cat >"$work/bin/apt-get" <<'EOF'
#!/bin/bash
# Notes its words, its environment and whether it could ask; "install"
# takes the packages off the state file unless FAKE_APT_FAILS is set.
{
    printf 'apt-get %s\n' "$*"
    printf 'DEBIAN_FRONTEND=%s\n' "${DEBIAN_FRONTEND-}"
    [[ -t 0 ]] && echo "input: a terminal" || echo "input: not a terminal"
} >>"$APT_LOG"
[[ -n ${FAKE_APT_FAILS-} ]] && exit 100
if [[ " $* " == *" install "* ]]; then
    for word in "$@"; do
        sed -i "/^${word}\$/d" "$STATE_FILE"
    done
fi
exit 0
EOF
cat >"$work/bin/cmake" <<'EOF'
#!/bin/bash
echo "cmake $*" >>"$APT_LOG"
exit 1
EOF
chmod 755 "$work/bin"/*

# run [AS_USER] COMMAND...: runs the command with the fakes first on the
# PATH, as nobody when AS_USER is "user" and the suite runs as root; sets
# out (standard output and error) and status.
run() {
    local as=$1
    shift
    : >"$work/apt.log"
    local prefix=()
    if [[ $as == user && $EUID -eq 0 ]]; then
        prefix=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups)
    fi
    out=$(env PATH="$work/bin:$PATH" STATE_FILE="$work/missing" APT_LOG="$work/apt.log" \
              ${FAKE_APT_FAILS:+FAKE_APT_FAILS=1} "${prefix[@]}" "$@" 2>&1 </dev/null)
    status=$?
}

missing() { printf '%s\n' "$@" >"$work/missing"; chmod 666 "$work/missing"; }
: >"$work/apt.log"
chmod 666 "$work/apt.log"

check() {
    local what=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        printf 'FAIL %s\n  output: %s\n  apt-get and cmake calls: %s\n' "$what" \
            "${out//$'\n'/ | }" "$(tr '\n' '|' <"$work/apt.log")"
    fi
}
contains() { [[ $1 == *"$2"* ]]; }

# Copies of the scripts, which nobody reaches wherever the sources lie.
mkdir -p "$work/repo/scripts"
cp "$source_dir/scripts/install-deps" "$source_dir/scripts/test" "$source_dir/scripts/demo" \
   "$work/repo/scripts/"
chmod -R a+rX "$work/repo"
install_deps=$work/repo/scripts/install-deps

if [[ $side == user ]]; then
    missing tmux
    run user "$install_deps"
    check "a missing package fails the install step" test "$status" -ne 0
    check "the apt-get line names it" \
        contains "$out" "sudo apt-get install --no-install-recommends tmux"
    check "the line names nothing else" eval '[[ $(grep -c "apt-get install" <<<"$out") -eq 1 && $out != *"tmux "* ]]'
    check "an ordinary user's run calls no apt-get" test ! -s "$work/apt.log"

    missing tmux mandoc
    run user "$install_deps"
    check "two missing packages, one line" \
        contains "$out" "sudo apt-get install --no-install-recommends tmux mandoc"

    missing
    run user "$install_deps"
    check "nothing missing: success, and nothing said" eval '[[ $status -eq 0 && -z $out ]]'

    missing tmux
    run user "$work/repo/scripts/test"
    check "scripts/test fails without tmux" test "$status" -ne 0
    check "scripts/test prints the apt-get line" \
        contains "$out" "sudo apt-get install --no-install-recommends tmux"
    check "scripts/test builds nothing first" test ! -s "$work/apt.log"

    missing tmux
    run user "$install_deps" --build
    check "the program's build alone does not need tmux" eval '[[ $status -eq 0 && -z $out ]]'
    missing libicu-dev tmux
    run user "$work/repo/scripts/demo"
    check "scripts/demo fails without what the build needs" test "$status" -ne 0
    check "scripts/demo prints the line of the build's packages alone" \
        contains "$out" "sudo apt-get install --no-install-recommends libicu-dev"$'\n'
    check "scripts/demo builds nothing first" test ! -s "$work/apt.log"
elif [[ $side == root ]]; then
    if ((EUID != 0)); then
        echo "install_deps_test.sh: Skipped"
        echo "installing needs root; as another user only the printed line can be checked"
        exit 77
    fi
    missing tmux mandoc
    run root "$install_deps"
    check "what was missing is installed: success" test "$status" -eq 0
    check "apt-get installs just the missing packages, without recommends" \
        grep -qxF "apt-get -q -y -o DPkg::Lock::Timeout=300 install --no-install-recommends tmux mandoc" \
        "$work/apt.log"
    check "apt-get asks nothing" \
        eval '! grep -q "DEBIAN_FRONTEND=[^n]\|DEBIAN_FRONTEND=$\|input: a terminal" "$work/apt.log"'
    check "nothing is left missing" test ! -s "$work/missing"

    missing tmux
    FAKE_APT_FAILS=1 run root "$install_deps"
    check "an installation that fails fails the install step" test "$status" -ne 0
    check "and prints the apt-get line" \
        contains "$out" "apt-get install --no-install-recommends tmux"

    FAKE_APT_FAILS=1 run root "$work/repo/scripts/test"
    check "scripts/test fails when tmux cannot be installed" test "$status" -ne 0
    check "scripts/test prints the apt-get line" \
        contains "$out" "apt-get install --no-install-recommends tmux"
    check "scripts/test builds nothing first" eval '! grep -q "^cmake" "$work/apt.log"'
else
    echo "usage: install_deps_test.sh SOURCE_DIR user|root" >&2
    exit 2
fi

echo "install-deps ($side): $passed passed, $failed failed"
((failed == 0))
