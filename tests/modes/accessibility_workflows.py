"""Drives the real lintava through the accessibility bus, as an automation tool
would. The default group has three workflows: manual mode converts the sample
project and burns it into a copy of the sample book; the burn page burns that
OCR file into a second copy; the picture dump page writes the project's picture
information. The "text-layers" group extracts the text of two books made here
into a folder, with HTML, and removes the text of pages 2-3 of a third; books
are added through the page's file chooser. Each result is read back with
djvutxt or from the file.

   xvfb-run -a /usr/bin/python3 accessibility_workflows.py PROGRAM_DIR SOURCE_DIR [text-layers]

The session bus, the copy of the program folder and the process handling are
those of tests/gui/accessibility_smoke.py.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gui"))
import accessibility_smoke as smoke  # noqa: E402

RUN_TIMEOUT = 90.0
WORDS = ("Digitising", "recognition", "converter")


def book_text(book):
    out = subprocess.run(["djvutxt", book], capture_output=True, text=True)
    return out.stdout if out.returncode == 0 else ""


def wait_long(what, probe):
    end = time.monotonic() + RUN_TIMEOUT
    while time.monotonic() < end:
        value = probe()
        if value:
            return value
        time.sleep(0.2)
    smoke.fail("timed out waiting for " + what)
    return None


# The text burned into the books of the text-layer group, page by page.
PAGE_WORDS = {1: "amber", 2: "birch", 3: "cedar", 4: "dune"}


def make_book(path, pages=4):
    """A book of blank bilevel pages, made with cjb2 and djvm, each page's word
    burned with djvused -f."""
    folder = os.path.dirname(path)
    stem = os.path.splitext(os.path.basename(path))[0]
    bitmap = os.path.join(folder, stem + ".pbm")
    with open(bitmap, "wb") as f:
        f.write(b"P4\n200 200\n" + bytes(25 * 200))
    parts = []
    for page in range(1, pages + 1):
        part = os.path.join(folder, f"{stem}-{page}.djvu")
        subprocess.run(["cjb2", "-dpi", "100", bitmap, part], check=True)
        parts.append(part)
    subprocess.run(["djvm", "-c", path] + parts, check=True)
    script = os.path.join(folder, stem + ".burn")
    with open(script, "w", encoding="utf-8") as f:
        for page in range(1, pages + 1):
            f.write(f'select {page}\nset-txt\n(page 0 0 200 200 (line 10 10 190 40 "{stem} {PAGE_WORDS[page]}"))\n.\n')
        f.write("save\n")
    subprocess.run(["djvused", path, "-f", script], check=True)
    for leftover in parts + [bitmap, script]:
        os.remove(leftover)


def page_text(book, page):
    out = subprocess.run(["djvutxt", f"--page={page}", book], capture_output=True, text=True)
    return out.stdout.strip() if out.returncode == 0 else None


def main(program_dir, source_dir, group):
    scratch = tempfile.mkdtemp(prefix="lintava-a11y-work-")
    bus_pid = None
    program = None
    try:
        program_path = smoke.copy_program(program_dir, scratch)
        work = os.path.join(scratch, "work")
        os.mkdir(work)
        bus_pid = smoke.start_session_bus()
        import pyatspi

        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                   XDG_CONFIG_HOME=scratch)
        if group == "text-layers":
            books = [os.path.join(work, name) for name in ("first.djvu", "second.djvu", "third.djvu")]
            for book in books:
                make_book(book)
            program = subprocess.Popen([program_path], env=env, cwd=scratch)
            driver = Driver(pyatspi, program)
            if driver.app is not None:
                run_text_layers(driver, work, books)
                driver.exit()
        else:
            project = os.path.join(source_dir, "samples", "project")
            books = [os.path.join(work, name) for name in ("manual book.djvu", "burned book.djvu")]
            for book in books:
                shutil.copy2(os.path.join(source_dir, "samples", "book.djvu"), book)
            program = subprocess.Popen([program_path], env=env, cwd=scratch)
            driver = Driver(pyatspi, program)
            if driver.app is not None:
                run_pages(driver, project, work, books)
                driver.exit()
    finally:
        if program is not None and program.poll() is None:
            program.kill()
            program.wait()
        if bus_pid is not None:
            try:
                os.kill(bus_pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        shutil.rmtree(scratch, ignore_errors=True)
    if smoke.failures:
        print(f"{len(smoke.failures)} failure(s)")
        return 1
    if group == "text-layers":
        print("The extract and remove pages work through the accessibility bus.")
    else:
        print("Manual mode, the burn page and the picture dump work through the accessibility bus.")
    return 0


class Driver:
    """Finds the program's controls by role and accessible name and works them."""

    def __init__(self, pyatspi, program):
        self.pyatspi = pyatspi
        self.program = program

        def application():
            desktop = pyatspi.Registry.getDesktop(0)
            desktop.clear_cache()
            for app in desktop:
                if app is not None and app.name == "lintava":
                    return app
            return None

        self.app = smoke.wait_for("lintava on the accessibility bus", application)

    def walk(self, acc):
        yield acc
        for child in acc:
            if child is not None:
                yield from self.walk(child)

    def find(self, role, name):
        # Pages and dialogs come and go while the tree is walked: an object that
        # vanished meanwhile means "not yet", and the caller asks again.
        try:
            self.app.clear_cache()
            for acc in self.walk(self.app):
                if acc.getRole() == role and acc.name == name and acc.getState().contains(self.pyatspi.STATE_SHOWING):
                    return acc
        except Exception:
            pass
        return None

    def control(self, role, name):
        # An object without children is false, so the probe answers with a list.
        found = smoke.wait_for(f"'{name}'", lambda: [acc for acc in [self.find(role, name)] if acc is not None])
        return found[0] if found else None

    def press(self, name, role=None):
        acc = self.control(self.pyatspi.ROLE_PUSH_BUTTON if role is None else role, name)
        if acc is None:
            return False
        action = acc.queryAction()
        for i in range(action.nActions):
            if action.getName(i) in ("Press", "Toggle"):
                try:
                    action.doAction(i)
                except Exception:  # the reply may come late while the work runs; the result is checked below
                    pass
                return True
        smoke.fail(f"'{name}' offers no Press or Toggle action")
        return False

    def type_into(self, name, text):
        acc = self.control(self.pyatspi.ROLE_TEXT, name)
        if acc is not None:
            acc.queryEditableText().setTextContents(text)

    def checked(self, name):
        acc = self.control(self.pyatspi.ROLE_CHECK_BOX, name)
        return acc is not None and acc.getState().contains(self.pyatspi.STATE_CHECKED)

    def set_checked(self, name, on):
        if self.checked(name) != on:
            self.press(name, self.pyatspi.ROLE_CHECK_BOX)
            smoke.wait_for(f"'{name}' to change", lambda: self.checked(name) == on)

    def title_is(self, text):
        return self.find(self.pyatspi.ROLE_LABEL, text) is not None

    def open_page(self, button, title):
        self.press(button)
        return smoke.wait_for(f"the page '{title}'", lambda: self.title_is(title))

    def back(self):
        self.press("<Prev")
        smoke.wait_for("the mode page", lambda: self.title_is("Select mode"))

    def choose_file(self, button, path):
        """Presses the button that opens the file chooser, types the path as its
        file name and accepts it."""
        self.press(button)
        self.type_into("File name:", path)
        self.press("Open")
        smoke.wait_for("the file chooser to close", lambda: self.find(self.pyatspi.ROLE_TEXT, "File name:") is None)

    def listed(self, name):
        return self.find(self.pyatspi.ROLE_LIST_ITEM, name) is not None

    def exit(self):
        exit_button = self.find(self.pyatspi.ROLE_PUSH_BUTTON, "Exit")
        if exit_button is None:
            smoke.fail("no 'Exit' button")
            return
        exit_button.queryAction().doAction(0)
        program = self.program
        if smoke.wait_for("lintava to end after 'Exit'", lambda: program.poll() is not None) and program.returncode != 0:
            smoke.fail(f"lintava ended with {program.returncode}")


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
            smoke.fail("manual mode wrote no HTML beside the OCR file")
        smoke.wait_for("the page back after the run", lambda: d.title_is("Manual mode"))
        d.back()

    # The burn page: the OCR file that manual mode wrote, into the second book.
    if d.open_page("Burn existing OCR file in DjVu book", "Burn OCR file in DjVu"):
        d.type_into("OCR file created from FineReader project:", ocr)
        d.type_into("DjVu file to burn:", books[1])
        d.press("Process")
        wait_long("the burned book's text", lambda: all(w in book_text(books[1]) for w in WORDS))
        smoke.wait_for("the page back after the burn", lambda: d.title_is("Burn OCR file in DjVu"))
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
            smoke.wait_for(f"'{os.path.basename(book)}' in the list", lambda: d.listed(os.path.basename(book)))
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
        smoke.wait_for("the page back after the extraction", lambda: d.title_is("Extract OCR Layer"))
        d.back()

    # Removal: pages 2-3 of the third book lose their text, pages 1 and 4 keep theirs.
    third = books[2]
    stem = os.path.splitext(os.path.basename(third))[0]
    if d.open_page("Remove OCR Layer", "Remove OCR Layer"):
        d.choose_file("Add...", third)
        smoke.wait_for(f"'{os.path.basename(third)}' in the list", lambda: d.listed(os.path.basename(third)))
        d.set_checked("Remove full OCR layer", False)
        d.type_into("Remove from page:", "2")
        d.type_into("to page:", "3")
        d.press("Process")
        wait_long("pages 2-3 of the third book to lose their text", lambda: page_text(third, 2) == "" and page_text(third, 3) == "")
        for page in (1, 4):
            if page_text(third, page) != f"{stem} {PAGE_WORDS[page]}":
                smoke.fail(f"page {page} of the third book reads {page_text(third, page)!r}")
        smoke.wait_for("the page back after the removal", lambda: d.title_is("Remove OCR Layer"))
        if os.path.exists(os.path.join(work, "~~~~~~~~.~~~.txt")):
            smoke.fail("the range script was left beside the book")
        d.back()


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4) or (len(sys.argv) == 4 and sys.argv[3] != "text-layers"):
        print(__doc__.strip(), file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3] if len(sys.argv) == 4 else "pages"))
