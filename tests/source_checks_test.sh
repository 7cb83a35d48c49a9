#!/bin/bash
# Checks the two checks that the tests run over the sources, on small trees
# of their own: scripts/check-layers refuses an include against the order of
# the folders and a file in no declared folder, and leaves tests alone;
# scripts/check-format names a file out of format, outside a git checkout
# too, and --fix rewrites it.
#
# Usage: source_checks_test.sh SOURCE_DIR

set -u

source_dir=$1
passed=0
failed=0

work=$(mktemp -d "${TMPDIR:-/tmp}/dupezap-source-checks-XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT

check() {
  local what=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $what" >&2
  fi
}

contains() { [[ $1 == *"$2"* ]]; }

# tree NAME FILE=TEXT...: a tree of source files under $work/NAME.
tree() {
  local root=$work/$1 entry
  shift
  mkdir -p "$root"
  for entry in "$@"; do
    mkdir -p "$root/$(dirname "${entry%%=*}")"
    printf '%s\n' "${entry#*=}" >"$root/${entry%%=*}"
  done
}

layers() { python3 "$source_dir/scripts/check-layers" "$work/$1" 2>&1; }

# The folders' order.
tree in_order 'platform/shared/text.h=#pragma once' \
  'state/run_state.h=#include "platform/shared/text.h"' \
  'dupes/run_context.h=#include "state/run_state.h"' \
  'main/run.cc=#include "dupes/run_context.h"'
out=$(layers in_order)
check "includes down the order pass" test $? -eq 0
check "and say nothing" test -z "$out"

tree against 'dupes/name_set.h=#pragma once' \
  'state/run_state.h=#include <string>
#include "dupes/name_set.h"'
out=$(layers against)
check "an include up the order fails" test $? -ne 0
check "naming the file, the line and the header" \
  contains "$out" "state/run_state.h:2: state includes dupes/name_set.h of dupes"

tree undeclared 'extra/thing.h=#pragma once'
out=$(layers undeclared)
check "a file in no declared folder fails" test $? -ne 0
check "naming it" contains "$out" "extra/thing.h: in no unit"

tree tests_free 'main/run.h=#pragma once' \
  'platform/files/file_system_test.cc=#include "main/run.h"'
layers tests_free >/dev/null
check "a test may include anything" test $? -eq 0

# The format.
formatted='int Sum(int a, int b) { return a + b; }'
tree format "main/good.cc=$formatted" 'main/bad.cc=int  Sum( int a,int b ){return a+b;}'
cp "$source_dir/.clang-format" "$work/format/"
out=$(bash "$source_dir/scripts/check-format" "$work/format" 2>&1)
check "a file out of format fails the check" test $? -ne 0
check "naming it" contains "$out" "main/bad.cc"
check "and not the one in format" eval '! contains "$out" "main/good.cc"'
bash "$source_dir/scripts/check-format" --fix "$work/format"
check "--fix rewrites it as clang-format writes it" \
  test "$(cat "$work/format/main/bad.cc")" == "$formatted"
bash "$source_dir/scripts/check-format" "$work/format"
check "after which the check passes" test $? -eq 0

echo "$passed passed, $failed failed"
((failed == 0))
