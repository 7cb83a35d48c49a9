#!/bin/bash
# What make install (cmake --install) puts where: the program, the English
# catalogue under share/locale and the manual pages in English (man1) and in
# French (fr/man1); and the installed program, moved with its tree as a
# package moves it, speaking English from the installed catalogue.
#
# Usage: installed_languages_test.sh BUILD_DIR

set -u

build=$1
failed=0
work=$(mktemp -d "${TMPDIR:-/tmp}/dupezap-installed-XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT

check() {
    local what=$1
    shift
    if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failed=1; fi
}

DESTDIR=$work/root cmake --install "$build" --prefix /opt/dupezap >/dev/null ||
    { echo "FAILED: cmake --install"; exit 1; }
prefix=$work/root/opt/dupezap
check "the program" test -x "$prefix/bin/dupezap"
check "the English catalogue" test -f "$prefix/share/locale/en/LC_MESSAGES/dupezap.mo"
check "the English manual page" test -f "$prefix/share/man/man1/dupezap.1.gz"
check "the French manual page" test -f "$prefix/share/man/fr/man1/dupezap.1.gz"

mkdir "$work/locale"
localedef -i en_US -f UTF-8 "$work/locale/en_US.UTF-8" >/dev/null 2>&1
in_english() { LOCPATH=$work/locale LC_ALL=en_US.UTF-8 LANGUAGE= "$prefix/bin/dupezap" "$@"; }
check "the installed program speaks English from its catalogue" \
    test "$(in_english --version)" \
         = "DupeZap 1.12 (c) Exemple Logiciels, sample software without warranty"
check "and French in C.UTF-8" \
    test "$(LC_ALL=C.UTF-8 LANGUAGE=en "$prefix/bin/dupezap" --version)" \
         = "DupeZap 1.12 (c) Exemple Logiciels, logiciel d'exemple sans garantie"
exit $failed
