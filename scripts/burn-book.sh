#!/usr/bin/env bash
# The step for one book of a collection: converts its FineReader project with
# quillet, burns the script into a copy of the book with djvused, checks the
# copy's text layer and only then puts the copy in the book's place. A failure
# at any point leaves the book byte for byte as it was and exits non-zero.
#
#   burn-book.sh <book.djvu> [<project folder>]
#
# The project folder defaults to the book's name without ".djvu" (books/x.djvu
# takes books/x/); its work files (*.frf, sorted by name) are pages 1, 2, ...
# QUILLET_OPTIONS replaces "-p 1" (e.g. "-g" to take page numbers from the file
# names, or "-p 1 -u"); QUILLET names the converter (default: quillet on PATH).
# One line on standard output tells what was done.
set -euo pipefail

book=${1:?usage: burn-book.sh <book.djvu> [<project folder>]}
project=${2:-${book%.*}}
quillet=${QUILLET:-quillet}
read -r -a options <<<"${QUILLET_OPTIONS:--p 1}"

fail() {
  echo "$book: $*" >&2
  exit 1
}

[ -f "$book" ] || fail "no such book"
[ -d "$project" ] || fail "no project folder $project"
folder=$(dirname -- "$book")
name=$(basename -- "$book")

# The script and the copy live beside the book (the copy is renamed over it, which
# needs the same file system) under names of their own, removed whatever happens.
script=$(mktemp "$folder/.burn-XXXXXX.txt")
copy=$(mktemp "$folder/.burn-XXXXXX.djvu")
trap 'rm -f -- "$script" "$copy"' EXIT

"$quillet" "${options[@]}" "$project/*.frf" >"$script" || fail "quillet could not convert $project"
[ -s "$script" ] || fail "quillet wrote an empty script for $project"

cp -p -- "$book" "$copy"
djvused "$copy" -f "$script" -s >/dev/null || fail "djvused could not burn the script"

# The copy must still be the same book (as many pages) and now carry text.
pages=$(djvused "$book" -e n) || fail "djvused cannot read the book"
[ "$(djvused "$copy" -e n)" = "$pages" ] || fail "the burned copy lost pages"
djvutxt "$copy" | grep -q '[^[:space:]]' || fail "the burned copy has no text layer"

mv -f -- "$copy" "$book"
echo "$name: $pages pages, text layer from $(printf '%s\n' "$project"/*.frf | wc -l) work files"
