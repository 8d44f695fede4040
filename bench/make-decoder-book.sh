#!/usr/bin/env bash
# make-decoder-book.sh <book.djvu> <pages>: a book of A4 pages at 300 dpi, each
# with about 40 lines of word-like shapes, encoded as bilevel pages by cjb2 (the
# kind of book FineReader gets) and bundled by djvm. The same pages every time.
set -euo pipefail

book="$1"
pages="$2"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/decoder-book.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT

python3 - "$pages" "$scratch" <<'PYTHON'
import random, sys
width, height = 2480, 3508
for page in range(1, int(sys.argv[1]) + 1):
    rnd = random.Random(page)
    rows = [bytearray(width // 8) for _ in range(height)]
    y = 250
    while y < height - 300:
        x = 200 + rnd.randrange(0, 120)
        while x < width - 300:
            word = rnd.randrange(60, 260)
            for yy in range(y, y + 34):
                row = rows[yy]
                for xx in range(x, min(x + word, width - 200), 8):
                    if rnd.random() < 0.75:
                        row[xx // 8] = 0xFF
            x += word + rnd.randrange(25, 45)
        y += 80
    with open(f"{sys.argv[2]}/p{page:04d}.pbm", "wb") as f:
        f.write(b"P4\n%d %d\n" % (width, height))
        for row in rows:
            f.write(row)
PYTHON
for pbm in "$scratch"/p*.pbm; do cjb2 -dpi 300 "$pbm" "${pbm%.pbm}.djvu"; done
djvm -c "$book" "$scratch"/p*.djvu
