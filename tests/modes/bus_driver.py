"""What the workflow tests through the accessibility bus share: a session that
runs a copy of the real lintava under its own D-Bus session bus, the driver that
finds the program's controls by role and accessible name and works them as a
person would (buttons, fields, check boxes, the file chooser, message boxes),
and DjVu books made with the real cjb2, djvm and djvused and read back with
djvutxt.

The session bus, the copy of the program folder and the process handling are
those of tests/gui/accessibility_smoke.py.
"""

import contextlib
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gui"))
import accessibility_smoke as smoke  # noqa: E402

# A whole run (conversion, burn, decoding) may take this long.
RUN_TIMEOUT = 90.0

fail = smoke.fail
wait_for = smoke.wait_for


def wait_long(what, probe):
    return wait_for(what, probe, RUN_TIMEOUT, 0.2)


def book_text(book):
    out = subprocess.run(["djvutxt", book], capture_output=True, text=True)
    return out.stdout if out.returncode == 0 else ""


def page_text(book, page):
    out = subprocess.run(["djvutxt", f"--page={page}", book], capture_output=True, text=True)
    return out.stdout.strip() if out.returncode == 0 else None


def make_book(path, pages, width=200, height=200, page_words=None):
    """A book of bilevel pages made with cjb2 and djvm, each page with a few black
    bars of its own (so that every page has image data to decode). With
    page_words (page number -> text) each page's text is burned with djvused -f."""
    folder = os.path.dirname(path)
    stem = os.path.splitext(os.path.basename(path))[0]
    blank = bytes((width + 7) // 8)
    bar = bytearray(blank)
    for x in range(width // 10, width - width // 10):
        bar[x // 8] |= 0x80 >> (x % 8)
    parts = []
    for page in range(1, pages + 1):
        rows = [bytes(bar) if (y // 20 + page) % 5 == 1 else blank for y in range(height)]
        bitmap = os.path.join(folder, f"{stem}-{page}.pbm")
        with open(bitmap, "wb") as f:
            f.write(f"P4\n{width} {height}\n".encode() + b"".join(rows))
        part = os.path.join(folder, f"{stem}-{page}.djvu")
        subprocess.run(["cjb2", "-dpi", "300", bitmap, part], check=True)
        os.remove(bitmap)
        parts.append(part)
    subprocess.run(["djvm", "-c", path] + parts, check=True)
    for part in parts:
        os.remove(part)
    if page_words:
        script = os.path.join(folder, stem + ".burn")
        with open(script, "w", encoding="utf-8") as f:
            for page, words in sorted(page_words.items()):
                f.write(f'select {page}\nset-txt\n(page 0 0 {width} {height} '
                        f'(line 10 10 {width - 10} 40 "{words}"))\n.\n')
            f.write("save\n")
        subprocess.run(["djvused", path, "-f", script], check=True)
        os.remove(script)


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

        self.app = wait_for("lintava on the accessibility bus", application)

    def walk(self, acc):
        yield acc
        for child in acc:
            if child is not None:
                yield from self.walk(child)

    def find(self, role, name, within=None, enabled=False):
        """The showing object of that role and name (inside the window `within`,
        a window's accessible name, when given), or None."""
        # Pages and dialogs come and go while the tree is walked: an object that
        # vanished meanwhile means "not yet", and the caller asks again.
        try:
            self.app.clear_cache()
            roots = [self.app]
            if within is not None:
                roots = [w for w in self.app if w is not None and w.name == within]
            for root in roots:
                for acc in self.walk(root):
                    if acc.getRole() != role or acc.name != name:
                        continue
                    state = acc.getState()
                    if state.contains(self.pyatspi.STATE_SHOWING) and (
                            not enabled or state.contains(self.pyatspi.STATE_ENABLED)):
                        return acc
        except Exception:
            pass
        return None

    def control(self, role, name, within=None, enabled=False):
        # An object without children is false, so the probe answers with a list.
        found = wait_for(f"'{name}'", lambda: [acc for acc in [self.find(role, name, within, enabled)]
                                                if acc is not None])
        return found[0] if found else None

    def press(self, name, role=None, within=None):
        acc = self.control(self.pyatspi.ROLE_PUSH_BUTTON if role is None else role, name, within, True)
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
        fail(f"'{name}' offers no Press or Toggle action")
        return False

    def type_into(self, name, text):
        acc = self.control(self.pyatspi.ROLE_TEXT, name)
        if acc is not None:
            acc.queryEditableText().setTextContents(text)

    def text_of(self, name, within=None):
        acc = self.control(self.pyatspi.ROLE_TEXT, name, within)
        if acc is None:
            return None
        text = acc.queryText()
        return text.getText(0, text.characterCount)

    def checked(self, name):
        acc = self.control(self.pyatspi.ROLE_CHECK_BOX, name)
        return acc is not None and acc.getState().contains(self.pyatspi.STATE_CHECKED)

    def set_checked(self, name, on):
        if self.checked(name) != on:
            self.press(name, self.pyatspi.ROLE_CHECK_BOX)
            wait_for(f"'{name}' to change", lambda: self.checked(name) == on)

    def title_is(self, text):
        return self.find(self.pyatspi.ROLE_LABEL, text) is not None

    def label_starting(self, start):
        """The text of a showing label that begins with `start` (a message box's
        text, say), or None."""
        try:
            self.app.clear_cache()
            for acc in self.walk(self.app):
                if acc.getRole() == self.pyatspi.ROLE_LABEL and acc.name.startswith(start) and \
                        acc.getState().contains(self.pyatspi.STATE_SHOWING):
                    return acc.name
        except Exception:
            pass
        return None

    def answer(self, question, button):
        """Waits for the message box whose text begins with `question`, presses
        its `button` and returns the whole text."""
        text = wait_long(f"the question '{question}'", lambda: self.label_starting(question))
        if text is not None:
            self.press(button)
            wait_for(f"the question '{question}' to close", lambda: self.label_starting(question) is None)
        return text

    def open_page(self, button, title):
        self.press(button)
        return wait_for(f"the page '{title}'", lambda: self.title_is(title))

    def back(self):
        self.press("<Prev")
        wait_for("the mode page", lambda: self.title_is("Select mode"))

    def choose_file(self, button, path, accept="Open"):
        """Presses the button that opens the file chooser (None when the chooser
        opens by itself), types the path as its file name and accepts it."""
        if button is not None:
            self.press(button)
        self.type_into("File name:", path)
        self.press(accept)
        wait_for("the file chooser to close", lambda: self.find(self.pyatspi.ROLE_TEXT, "File name:") is None)

    def listed(self, name):
        return self.find(self.pyatspi.ROLE_LIST_ITEM, name) is not None

    def select_only(self, list_name, item):
        """Selects the item `item` of a list alone, as a click on it does, by
        toggling the items whose selection differs (unselecting first)."""
        items = self.control(self.pyatspi.ROLE_LIST, list_name)
        if items is None:
            return
        if not any(child.name == item for child in items):
            fail(f"no item '{item}' in '{list_name}'")
            return
        for wanted in (False, True):
            for child in items:
                if (child.name == item) == wanted and \
                        child.getState().contains(self.pyatspi.STATE_SELECTED) != wanted:
                    child.queryAction().doAction(0)

    def exit(self):
        exit_button = self.find(self.pyatspi.ROLE_PUSH_BUTTON, "Exit")
        if exit_button is None:
            fail("no 'Exit' button")
            return
        exit_button.queryAction().doAction(0)
        program = self.program
        if wait_for("lintava to end after 'Exit'", lambda: program.poll() is not None) and program.returncode != 0:
            fail(f"lintava ended with {program.returncode}")


@contextlib.contextmanager
def lintava_session(program_dir):
    """Runs a copy of the program folder under a session bus of its own and
    yields (driver, work folder); the driver is None when the program never
    reached the bus. Everything started here is stopped afterwards."""
    with smoke.program_session(program_dir, prefix="lintava-a11y-work-") as (pyatspi, program, scratch):
        work = os.path.join(scratch, "work")
        os.mkdir(work)
        driver = Driver(pyatspi, program)
        yield (driver if driver.app is not None else None), work


def outcome(success):
    """The exit code of a test script: 1 after any failure, else 0 after printing `success`."""
    if smoke.failures:
        print(f"{len(smoke.failures)} failure(s)")
        return 1
    print(success)
    return 0
