#!/bin/bash
# The English manual page and its French twin say the same things: the
# same sections, subsections, tagged paragraphs, examples, indented and
# plain paragraphs, in the same order. A paragraph or an example added to
# one page alone fails here; its translation goes into the other.
#
# Usage: man_pages_in_step_test.sh ENGLISH_PAGE FRENCH_PAGE

set -u

# The page's outline: one line per structuring request, with its name only
# (the section names are in each page's language).
outline() { grep -oE '^\.(SH|SS|TP|EX|IP|PP|RS|RE)\b' "$1"; }

if diff <(outline "$1") <(outline "$2") >/dev/null; then
  echo "the two manual pages have the same outline ($(outline "$1" | wc -l) requests)"
  exit 0
fi
echo "the English and the French manual pages differ in their outline" \
     "(left: $1, right: $2; the numbers count the requests):"
diff <(outline "$1") <(outline "$2") | head -20
exit 1
