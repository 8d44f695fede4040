"""Drives the real lintava through the accessibility bus, as an automation tool
would. The default group has three workflows: manual mode converts the sample
project and burns it into a copy of the sample book; the burn page burns that
OCR file into a second copy; the picture dump page writes the project's picture
information. The "text-layers" group extracts the text of two books made here
into a folder, with HTML, and removes the text of pages 2-3 of a third; books
are added through the page's file chooser. Each result is read back with
djvutxt or from the file.

   xvfb-run -a /usr/bin/python3 accessibility_workflows.py PROGRAM_DIR SOURCE_DIR [text-layers]

The session, the driver and the books are those of bus_driver.py.
"""

import os
import shutil
import sys

from bus_driver import book_text, fail, lintava_session, make_book, outcome, page_text, wait_for, wait_long

WORDS = ("Digitising", "recognition", "converter")

# The text burned into the books of the text-layer group, page by page.
PAGE_WORDS = {1: "amber", 2: "birch", 3: "cedar", 4: "dune"}


def main(program_dir, source_dir, group):
    with lintava_session(program_dir) as (driver, work):
        if group == "text-layers":
            books = [os.path.join(work, name) for name in ("first.djvu", "second.djvu", "third.djvu")]
            for book in books:
                stem = os.path.splitext(os.path.basename(book))[0]
                make_book(book, 4, page_words={page: f"{stem} {word}" for page, word in PAGE_WORDS.items()})
            if driver is not None:
                run_text_layers(driver, work, books)
                driver.exit()
        else:
            project = os.path.join(source_dir, "samples", "project")
            books = [os.path.join(work, name) for name in ("manual book.djvu", "burned book.djvu")]
            for book in books:
                shutil.copy2(os.path.join(source_dir, "samples", "book.djvu"), book)
            if driver is not None:
                run_pages(driver, project, work, books)
                driver.exit()
    if group == "text-layers":
        return outcome("The extract and remove pages work through the accessibility bus.")
    return outcome("Manual mode, the burn page and the picture dump work through the accessibility bus.")


def run_pages(d, project, work, books):
    # Manual mode: the whole project into one OCR file, burned into the first book.
    ocr = os.path.join(work, "book.txt")
    if d.open_page("Manual mode OCR manager", "Manual mode"):
        d.type_into("FineReader project folder:", project)
        d.type_into("Output OCR text file:", ocr)
        d.set_checked("Burn DJVU file", True)
        d.type_into("DjVu file to burn", books[0])
        d.press("Process")
        text = wait_long("the manual-mode book's text", lambda: all(w in book_text(books[0]) for w in WORDS))
        if text and not os.path.exists(os.path.join(work, "book.html")):
            fail("manual mode wrote no HTML beside the OCR file")
        wait_for("the page back after the run", lambda: d.title_is("Manual mode"))
        d.back()

    # The burn page: the OCR file that manual mode wrote, into the second book.
    if d.open_page("Burn existing OCR file in DjVu book", "Burn OCR file in DjVu"):
        d.type_into("OCR file created from FineReader project:", ocr)
        d.type_into("DjVu file to burn:", books[1])
        d.press("Process")
        wait_long("the burned book's text", lambda: all(w in book_text(books[1]) for w in WORDS))
        wait_for("the page back after the burn", lambda: d.title_is("Burn OCR file in DjVu"))
        d.back()

    # The picture dump: the project's picture frames into a text file.
    dump = os.path.join(work, "pictures.txt")
    if d.open_page("Dump pictures' coordinates (for ScanKromsator)", "Dump Pictures Info (for ScanKromsator)"):
        d.type_into("FineReader project folder:", project)
        d.type_into("Output file with rectangle information", dump)
        d.press("Process")

        def dumped():
            return os.path.exists(dump) and "Picture Frame" in open(dump, encoding="utf-8", errors="replace").read()

        wait_long("the picture dump", dumped)
        d.back()


def run_text_layers(d, work, books):
    # Extraction: the first two books, through the chooser, into a folder with HTML.
    out = os.path.join(work, "out")
    os.mkdir(out)
    if d.open_page("Extract OCR layers", "Extract OCR Layer"):
        for book in books[:2]:
            d.choose_file("Add...", book)
            wait_for(f"'{os.path.basename(book)}' in the list", lambda: d.listed(os.path.basename(book)))
        d.type_into("Output folder:", out)
        d.set_checked("Convert to HTML", True)
        d.press("Process")

        def extracted(book, ending):
            path = os.path.join(out, os.path.basename(book) + ending)
            if not os.path.exists(path):
                return False
            text = open(path, encoding="utf-8", errors="replace").read()
            stem = os.path.splitext(os.path.basename(book))[0]
            return all(f"{stem} {word}" in text for word in PAGE_WORDS.values())

        for book in books[:2]:
            for ending in (".txt", ".html"):
                wait_long(f"{os.path.basename(book)}{ending} with the book's words", lambda: extracted(book, ending))
        wait_for("the page back after the extraction", lambda: d.title_is("Extract OCR Layer"))
        d.back()

    # Removal: pages 2-3 of the third book lose their text, pages 1 and 4 keep theirs.
    third = books[2]
    stem = os.path.splitext(os.path.basename(third))[0]
    if d.open_page("Remove OCR Layer", "Remove OCR Layer"):
        d.choose_file("Add...", third)
        wait_for(f"'{os.path.basename(third)}' in the list", lambda: d.listed(os.path.basename(third)))
        d.set_checked("Remove full OCR layer", False)
        d.type_into("Remove from page:", "2")
        d.type_into("to page:", "3")
        d.press("Process")
        wait_long("pages 2-3 of the third book to lose their text", lambda: page_text(third, 2) == "" and page_text(third, 3) == "")
        for page in (1, 4):
            if page_text(third, page) != f"{stem} {PAGE_WORDS[page]}":
                fail(f"page {page} of the third book reads {page_text(third, page)!r}")
        wait_for("the page back after the removal", lambda: d.title_is("Remove OCR Layer"))
        left = [name for name in os.listdir(work) if name.startswith(".lvt")]
        if left:
            fail(f"work files were left beside the book: {left}")
        d.back()


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4) or (len(sys.argv) == 4 and sys.argv[3] != "text-layers"):
        print(__doc__.strip(), file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3] if len(sys.argv) == 4 else "pages"))
