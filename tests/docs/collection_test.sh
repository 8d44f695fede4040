#!/usr/bin/env bash
# Runs the collection guide's lines (docs/collection.md) as written, with two jobs,
# over several real books with their FineReader projects: every book comes out as
# the same step made by hand gives it, a book whose project cannot be converted
# stays as it was, and nothing is left beside the books.
#
# usage: collection_test.sh <quillet> <source folder>
set -euo pipefail
quillet=$(realpath "$1")
source=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

for name in vol-0001 vol-0002 vol-0003 more/vol-0004; do
  mkdir -p "books/$(dirname "$name")"
  cp "$source/samples/book.djvu" "books/$name.djvu"
  cp -r "$source/samples/project" "books/$name"
done
# A project whose only work file is damaged: its book must not change.
mkdir books/vol-0005
cp "$source/samples/book.djvu" books/vol-0005.djvu
printf 'not a work file\n' >books/vol-0005/page0001.frf

# The reference: the same step by hand.
cp "$source/samples/book.djvu" reference.djvu
"$quillet" -p 1 "$source/samples/project/*.frf" >reference.txt
djvused reference.djvu -f reference.txt -s

# The guide's block, with two jobs instead of one per core.
block=$(awk '/^```sh$/ {n++; inside = n == 2; next} /^```$/ {inside = 0} inside' "$source/docs/collection.md")
grep -q -- '--jobs 100%' <<<"$block"
block=${block//--jobs 100%/--jobs 2}
ln -s "$source/scripts" scripts
status=0
PATH="$(dirname "$quillet"):$PATH" bash -e -c "$block" >out.txt 2>err.txt || status=$?

fail() {
  echo "FAIL: $*" >&2
  cat out.txt err.txt >&2
  exit 1
}
[ "$status" = 1 ] || fail "parallel exited with $status, not 1 (one failed book)"
[ "$(wc -l <books.list)" = 5 ] || fail "books.list does not name the five books"
for book in books/vol-0001.djvu books/vol-0002.djvu books/vol-0003.djvu books/more/vol-0004.djvu; do
  cmp -s "$book" reference.djvu || fail "$book differs from the step made by hand"
done
cmp -s books/vol-0005.djvu "$source/samples/book.djvu" || fail "the failed book was changed"
grep -q 'vol-0005.djvu: quillet could not convert' err.txt || fail "the failure is not named"
[ "$(grep -c 'text layer from 4 work files' out.txt)" = 4 ] || fail "not every book reported"
leftovers=$(find books -name '.*')
[ -z "$leftovers" ] || fail "left beside the books: $leftovers"
# The job log has a line per book: four that succeeded and one that did not.
[ "$(awk 'NR > 1 && $7 == 0' burn.log | wc -l)" = 4 ] || fail "burn.log does not show four books done"
[ "$(awk 'NR > 1 && $7 != 0' burn.log | wc -l)" = 1 ] || fail "burn.log does not show the failed book"
echo "collection burned: 4 books, 1 failure kept as it was"
