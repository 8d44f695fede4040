"""Drives the real lintava through the accessibility bus, as an automation tool
would, through three workflows: manual mode converts the sample project and
burns it into a copy of the sample book; the burn page burns that OCR file into
a second copy; the picture dump page writes the project's picture information.
Each result is read back with djvutxt or from the file.

   xvfb-run -a /usr/bin/python3 accessibility_workflows.py PROGRAM_DIR SOURCE_DIR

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


def main(program_dir, source_dir):
    scratch = tempfile.mkdtemp(prefix="lintava-a11y-work-")
    bus_pid = None
    program = None
    try:
        program_path = smoke.copy_program(program_dir, scratch)
        work = os.path.join(scratch, "work")
        os.mkdir(work)
        project = os.path.join(source_dir, "samples", "project")
        books = [os.path.join(work, name) for name in ("manual book.djvu", "burned book.djvu")]
        for book in books:
            shutil.copy2(os.path.join(source_dir, "samples", "book.djvu"), book)
        bus_pid = smoke.start_session_bus()
        import pyatspi

        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                   XDG_CONFIG_HOME=scratch)
        program = subprocess.Popen([program_path], env=env, cwd=scratch)
        run(pyatspi, program, project, work, books)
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
    print("Manual mode, the burn page and the picture dump work through the accessibility bus.")
    return 0


def run(pyatspi, program, project, work, books):
    def application():
        desktop = pyatspi.Registry.getDesktop(0)
        desktop.clear_cache()
        for app in desktop:
            if app is not None and app.name == "lintava":
                return app
        return None

    app = smoke.wait_for("lintava on the accessibility bus", application)
    if app is None:
        return

    def walk(acc):
        yield acc
        for child in acc:
            if child is not None:
                yield from walk(child)

    def find(role, name):
        # Pages come and go while the tree is walked: an object that vanished
        # meanwhile means "not yet", and the caller asks again.
        try:
            app.clear_cache()
            for acc in walk(app):
                if acc.getRole() == role and acc.name == name and acc.getState().contains(pyatspi.STATE_SHOWING):
                    return acc
        except Exception:
            pass
        return None

    def control(role, name):
        return smoke.wait_for(f"'{name}'", lambda: find(role, name))

    def press(name):
        acc = control(pyatspi.ROLE_PUSH_BUTTON, name)
        if acc is None:
            return False
        action = acc.queryAction()
        for i in range(action.nActions):
            if action.getName(i) == "Press":
                try:
                    action.doAction(i)
                except Exception:  # the reply may come late while the work runs; the result is checked below
                    pass
                return True
        smoke.fail(f"'{name}' offers no Press action")
        return False

    def type_into(name, text):
        acc = control(pyatspi.ROLE_TEXT, name)
        if acc is not None:
            acc.queryEditableText().setTextContents(text)

    def checked(name):
        acc = control(pyatspi.ROLE_CHECK_BOX, name)
        return acc is not None and acc.getState().contains(pyatspi.STATE_CHECKED)

    def title_is(text):
        return find(pyatspi.ROLE_LABEL, text) is not None

    def open_page(button, title):
        press(button)
        return smoke.wait_for(f"the page '{title}'", lambda: title_is(title))

    def back():
        press("<Prev")
        smoke.wait_for("the mode page", lambda: title_is("Select mode"))

    # Manual mode: the whole project into one OCR file, burned into the first book.
    ocr = os.path.join(work, "book.txt")
    if open_page("Manual mode OCR manager", "Manual mode"):
        type_into("FineReader project folder:", project)
        type_into("Output OCR text file:", ocr)
        if not checked("Burn DJVU file"):
            press("Burn DJVU file")
        type_into("DjVu file to burn", books[0])
        press("Process")
        text = wait_long("the manual-mode book's text", lambda: all(w in book_text(books[0]) for w in WORDS))
        if text and not os.path.exists(os.path.join(work, "book.html")):
            smoke.fail("manual mode wrote no HTML beside the OCR file")
        smoke.wait_for("the page back after the run", lambda: title_is("Manual mode"))
        back()

    # The burn page: the OCR file that manual mode wrote, into the second book.
    if open_page("Burn existing OCR file in DjVu book", "Burn OCR file in DjVu"):
        type_into("OCR file created from FineReader project:", ocr)
        type_into("DjVu file to burn:", books[1])
        press("Process")
        wait_long("the burned book's text", lambda: all(w in book_text(books[1]) for w in WORDS))
        smoke.wait_for("the page back after the burn", lambda: title_is("Burn OCR file in DjVu"))
        back()

    # The picture dump: the project's picture frames into a text file.
    dump = os.path.join(work, "pictures.txt")
    if open_page("Dump pictures' coordinates (for ScanKromsator)", "Dump Pictures Info (for ScanKromsator)"):
        type_into("FineReader project folder:", project)
        type_into("Output file with rectangle information", dump)
        press("Process")

        def dumped():
            return os.path.exists(dump) and "Picture Frame" in open(dump, encoding="utf-8", errors="replace").read()

        wait_long("the picture dump", dumped)
        back()

    exit_button = find(pyatspi.ROLE_PUSH_BUTTON, "Exit")
    if exit_button is None:
        smoke.fail("no 'Exit' button")
        return
    action = exit_button.queryAction()
    action.doAction(0)
    if smoke.wait_for("lintava to end after 'Exit'", lambda: program.poll() is not None) and program.returncode != 0:
        smoke.fail(f"lintava ended with {program.returncode}")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2]))
