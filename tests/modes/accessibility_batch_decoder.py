"""Drives the real lintava through the accessibility bus on sets of books made
here, as a person would.

"batch": batch mode burns one FineReader project into three books added one by
one through the file chooser, one of them with a page the project has no work
file for; the project holds one page more than the books take, so the run asks
whether to go on. Every page of every book is read back with djvutxt.

"decoder": the decoder page decodes three books, one with a damaged page, into
a folder with "Create missing pages" on; the report is read in the error
viewer, and the decoder project is saved through the file chooser. The folder
must hold every page image, a blank one the size of the page before in the
damaged page's place, and the project must list no missing page (the blank image
stands in for it, so the page keeps its place in the OCR project).

   xvfb-run -a /usr/bin/python3 accessibility_batch_decoder.py PROGRAM_DIR batch MAKE_WORD_PROJECT
   xvfb-run -a /usr/bin/python3 accessibility_batch_decoder.py PROGRAM_DIR decoder

The session, the driver and the books are those of bus_driver.py.
"""

import os
import shutil
import struct
import subprocess
import sys

from bus_driver import book_text, fail, lintava_session, make_book, outcome, page_text, wait_for, wait_long

# The batch: each book's pages and the words the project gives them in order;
# None is a page without a work file. The project's last word is left over.
BATCH_BOOKS = [
    ("alpha.djvu", ["amber", "anchor", "arrow"]),
    ("beta.djvu", ["basalt", None, "bramble"]),
    ("gamma.djvu", ["cobalt", "crimson"]),
]
LEFT_OVER = "dusk"

# The decoder: books (name, pages, page width, height); page 2 of the second is damaged.
DECODER_BOOKS = [("first.djvu", 2, 400, 600), ("second.djvu", 3, 360, 520), ("third.djvu", 2, 400, 600)]
DAMAGED_BOOK, DAMAGED_PAGE = 1, 2
DECODING_WINDOW = "Decoding process..."
REPORT_WINDOW = "Error report"


def run_batch(d, work, make_project):
    words = [w for _, pages in BATCH_BOOKS for w in pages if w is not None] + [LEFT_OVER]
    project = os.path.join(work, "project")
    subprocess.run([make_project, project] + words, check=True)
    books = []
    for name, pages in BATCH_BOOKS:
        books.append(os.path.join(work, name))
        make_book(books[-1], len(pages), 1000, 1400)
    out = os.path.join(work, "ocr")
    os.mkdir(out)
    if not d.open_page("Batch mode OCR manager", "Batch processing mode"):
        return
    for (name, _), book in zip(BATCH_BOOKS, books):
        d.choose_file("Add...", book)
        wait_for(f"'{name}' in the list", lambda: d.listed(name))
    # Each book alone selected shows its page count, counted when it was added;
    # the pages without a work file are typed in while the book is shown.
    for name, pages in BATCH_BOOKS:
        d.select_only("DjVu file list:", name)
        wait_for(f"the page count of '{name}'", lambda: d.text_of("Last page # in file:") == str(len(pages)))
        missing = ",".join(str(n) for n, w in enumerate(pages, 1) if w is None)
        if missing:
            d.type_into("Missing page list (for each file):", missing)
    d.type_into("FineReader project directory:", project)
    d.type_into("Output OCR text directory:", out)
    d.press("Process")
    question = d.answer(f"FineReader project contains {len(words)} pages.", "Yes")
    if question is not None and f"Selected file list contains {len(words) - 1} pages." not in question:
        fail(f"the question counts the books' pages wrongly: {question!r}")

    def burned(book, pages):
        return all(page_text(book, n) == (w or "") for n, w in enumerate(pages, 1))

    for (name, pages), book in zip(BATCH_BOOKS, books):
        wait_long(f"each page of '{name}' to hold its word", lambda: burned(book, pages))
    wait_for("the page back after the run", lambda: d.find(d.pyatspi.ROLE_PUSH_BUTTON, "Add...", enabled=True))
    for (name, pages), book in zip(BATCH_BOOKS, books):
        for n, word in enumerate(pages, 1):
            if page_text(book, n) != (word or ""):
                fail(f"page {n} of '{name}' reads {page_text(book, n)!r}, not {word!r}")
        if not os.path.exists(os.path.join(out, name + ".txt")):
            fail(f"no OCR text file of '{name}' in the output folder")
    # Each word is in its own book and in no other; the left-over one in none.
    texts = {name: book_text(book).split() for (name, _), book in zip(BATCH_BOOKS, books)}
    for word in words:
        holders = [name for name, text in texts.items() if word in text]
        expected = [name for name, pages in BATCH_BOOKS if word in pages]
        if holders != expected:
            fail(f"'{word}' is in {holders}, expected in {expected}")
    d.back()


def damage_page(book, page):
    """Spoils the bilevel data of page `page` (from 1) inside its chunk, so that
    decoding the page fails while the book's directory and page count stay
    readable."""
    with open(book, "rb") as f:
        data = bytearray(f.read())
    at = -1
    for _ in range(page):
        at = data.find(b"Sjbz", at + 1)
    size = struct.unpack(">I", data[at + 4:at + 8])[0]
    for i in range(at + 8, at + 8 + min(size, 40)):
        data[i] ^= 0xFF ^ (i & 0xFF)
    with open(book, "wb") as f:
        f.write(data)


def image_info(path):
    """(width, height, mean grey from 0 black to 1 white) of an image, read by
    ImageMagick's identify (through libtiff); None when it cannot be read."""
    out = subprocess.run(["identify", "-format", "%w %h %[fx:mean]", path], capture_output=True, text=True)
    if out.returncode != 0:
        return None
    width, height, mean = out.stdout.split()
    return int(width), int(height), float(mean)


def project_records(path):
    """The records of a decoder project file: one dict of key -> value per book."""
    records = []
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    if lines[0] != "DECODER_PROJECT":
        fail(f"the project file begins with {lines[0]!r}")
    for line in lines[1:]:
        key, sep, value = line.partition("=")
        if not sep:
            continue
        if key == "file":
            records.append({})
        if records:
            records[-1][key] = value
    return records


def run_decoder(d, work):
    books = []
    for name, pages, width, height in DECODER_BOOKS:
        books.append(os.path.join(work, name))
        make_book(books[-1], pages, width, height)
    damage_page(books[DAMAGED_BOOK], DAMAGED_PAGE)
    out = os.path.join(work, "pages")
    os.mkdir(out)
    project = os.path.join(work, "books.dprj")
    if not d.open_page("DjVu Decoder", "DJVU Decoder"):
        return
    for (name, *_), book in zip(DECODER_BOOKS, books):
        d.choose_file("Add...", book)
        wait_for(f"'{name}' in the list", lambda: d.listed(name))
    d.set_checked("Create missing pages", True)
    d.type_into("Output folder:", out)
    d.press("Process")

    # The run ends with one problem: the decoding window offers its report.
    if d.press("View errors", within=DECODING_WINDOW):
        report = wait_for("the report", lambda: d.text_of("Tool output", within=REPORT_WINDOW))
        expected = f"Page {DAMAGED_PAGE}: error extracting from file:"
        if report is None or expected not in report or books[DAMAGED_BOOK] not in report:
            fail(f"the report does not name the damaged page: {report!r}")
        d.press("Close", within=REPORT_WINDOW)
        wait_for("the report to close", lambda: d.find(d.pyatspi.ROLE_PUSH_BUTTON, "Close", REPORT_WINDOW) is None)
    d.press("Close", within=DECODING_WINDOW)
    d.answer("Save project file?", "Yes")
    d.choose_file(None, project, accept="Save")
    wait_for("the project file", lambda: os.path.exists(project))

    # Every page has its image, named after the book's place in the list (aa_, ab_, ...).
    expected = sorted(f"a{chr(ord('a') + k)}_{n:04d}.tif" for k, (_, pages, *_) in enumerate(DECODER_BOOKS)
                      for n in range(1, pages + 1))
    if sorted(os.listdir(out)) != expected:
        fail(f"the folder holds {sorted(os.listdir(out))}, expected {expected}")
    prefix = f"a{chr(ord('a') + DAMAGED_BOOK)}_"
    before = image_info(os.path.join(out, f"{prefix}{DAMAGED_PAGE - 1:04d}.tif"))
    blank = image_info(os.path.join(out, f"{prefix}{DAMAGED_PAGE:04d}.tif"))
    _, _, width, height = DECODER_BOOKS[DAMAGED_BOOK]
    if before is None or before[:2] != (width, height) or before[2] == 1.0:
        fail(f"the page before the damaged one reads {before}")
    if blank != (width, height, 1.0):
        fail(f"the blank page reads {blank}, expected a white page of {width}x{height}")

    records = project_records(project) if os.path.exists(project) else []
    if [r.get("file") for r in records] != books:
        fail(f"the project lists {[r.get('file') for r in records]}")
    else:
        for (name, pages, *_), record in zip(DECODER_BOOKS, records):
            if record.get("lastpage") != str(pages) or record.get("misspages") is not None:
                fail(f"the project's record of '{name}' is {record}")
    d.back()


# The outside tools the books are made and read back with.
TOOLS = ("cjb2", "djvm", "djvused", "djvutxt", "identify")


def main(program_dir, group, make_project=None):
    missing = [tool for tool in TOOLS if shutil.which(tool) is None]
    if missing:
        print("skipped: not installed: " + ", ".join(missing))
        return 77
    with lintava_session(program_dir) as (driver, work):
        if driver is not None:
            if group == "batch":
                run_batch(driver, work, make_project)
            else:
                run_decoder(driver, work)
            driver.exit()
    if group == "batch":
        return outcome("Batch mode burns a project into its books through the accessibility bus.")
    return outcome("The decoder decodes books with a damaged page through the accessibility bus.")


if __name__ == "__main__":
    args = sys.argv[1:]
    if not (len(args) == 3 and args[1] == "batch" or len(args) == 2 and args[1] == "decoder"):
        print(__doc__.strip(), file=sys.stderr)
        sys.exit(2)
    sys.exit(main(*args))
