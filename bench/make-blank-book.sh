#!/usr/bin/env bash
# make-blank-book.sh <book.djvu> <pages>: a bundled book of tiny blank pages
# (8 x 8 at 300 dpi), the cheapest book djvused can burn a text layer into.
set -euo pipefail

book="$1"
pages="$2"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/blank-book.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT

printf 'P1\n8 8\n' >"$scratch/blank.pbm"
for _ in $(seq 64); do printf '0 '; done >>"$scratch/blank.pbm"
cjb2 -dpi 300 "$scratch/blank.pbm" "$scratch/blank.djvu"
pagefiles=()
for i in $(seq -w 1 "$pages"); do
  cp "$scratch/blank.djvu" "$scratch/p$i.djvu"
  pagefiles+=("$scratch/p$i.djvu")
done
djvm -c "$book" "${pagefiles[@]}"
