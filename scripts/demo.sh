#!/usr/bin/env bash
# The main job on the bundled sample: installs what is missing, builds quillet,
# converts the sample FineReader project (samples/project) into a djvused script,
# burns it into a copy of the sample book with the real djvused, and prints the
# text read back from the book.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc 2>/dev/null || echo 2)" --target quillet >&2

out=build/demo
rm -rf "$out"
mkdir -p "$out"
cp samples/book.djvu "$out/book.djvu"

echo "== quillet -p 1 'samples/project/*.frf' > $out/book.djvu.txt"
./build/console/quillet -p 1 'samples/project/*.frf' > "$out/book.djvu.txt"
head -n 14 "$out/book.djvu.txt"
echo "   ... ($(wc -l < "$out/book.djvu.txt") lines)"

echo "== djvused $out/book.djvu -f $out/book.djvu.txt"
djvused "$out/book.djvu" -f "$out/book.djvu.txt"

echo "== djvutxt $out/book.djvu"
djvutxt "$out/book.djvu"
