"""Drives the real lintava through the accessibility bus, as a screen reader or
an automation tool would: finds the seven workflow buttons of the mode page by
their accessible names, presses each one, checks that the page title becomes
that workflow's title, and goes back with "<Prev".

   xvfb-run -a /usr/bin/python3 accessibility_smoke.py PROGRAM_DIR

Run inside an X server. It starts its own D-Bus session (dbus-launch), where the
accessibility bus of at-spi2-core is started on demand, runs a copy of the
program folder (so the build's settings file stays untouched) and stops every
process it started.
"""

import contextlib
import os
import shutil
import socket
import signal
import subprocess
import sys
import tempfile
import time

WORKFLOWS = [  # button (its caption) -> title of the page it opens
    ("DjVu Decoder", "DJVU Decoder"),
    ("Batch mode OCR manager", "Batch processing mode"),
    ("Manual mode OCR manager", "Manual mode"),
    ("Burn existing OCR file in DjVu book", "Burn OCR file in DjVu"),
    ("Extract OCR layers", "Extract OCR Layer"),
    ("Remove OCR Layer", "Remove OCR Layer"),
    ("Dump pictures' coordinates (for ScanKromsator)", "Dump Pictures Info (for ScanKromsator)"),
]
MODE_TITLE = "Select mode"
TIMEOUT = 20.0

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, flush=True)


def wait_for(what, probe, timeout=TIMEOUT, interval=0.1):
    """Polls probe() until it gives a true value; None after the timeout."""
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = probe()
        if value:
            return value
        time.sleep(interval)
    fail("timed out waiting for " + what)
    return None


def display_answers():
    """True when the X server named by DISPLAY accepts a connection on its socket."""
    number = os.environ.get("DISPLAY", "").lstrip(":").split(".")[0]
    try:
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as connection:
            connection.connect("/tmp/.X11-unix/X" + number)
        return True
    except OSError:
        return False


def start_session_bus():
    # The program needs the X server that xvfb-run started; wait until it answers.
    wait_for("the X server " + os.environ.get("DISPLAY", "(no DISPLAY)"), display_answers)
    out = subprocess.run(["dbus-launch", "--sh-syntax"], check=True, capture_output=True, text=True).stdout
    values = {}
    for statement in out.split(";"):
        name, sep, value = statement.strip().partition("=")
        if sep:
            values[name] = value.strip("'")
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = values["DBUS_SESSION_BUS_ADDRESS"]
    return int(values["DBUS_SESSION_BUS_PID"])


def copy_program(program_dir, into):
    shutil.copy2(os.path.join(program_dir, "lintava"), into)
    for entry in os.listdir(program_dir):
        source = os.path.join(program_dir, entry)
        if entry in ("Language", "decoder"):  # the language packs; the decoding program
            shutil.copytree(source, os.path.join(into, entry))
        elif entry.endswith(".HLP"):
            shutil.copy2(source, into)
    return os.path.join(into, "lintava")


@contextlib.contextmanager
def program_session(program_dir, prefix="lintava-a11y-"):
    """Runs a copy of the program folder under a session bus of its own and
    yields (pyatspi, program, scratch folder). Everything started here is
    stopped and the scratch folder removed afterwards."""
    scratch = tempfile.mkdtemp(prefix=prefix)
    bus_pid = None
    program = None
    try:
        program_path = copy_program(program_dir, scratch)
        bus_pid = start_session_bus()
        import pyatspi  # after the session bus is set: it finds the accessibility bus through it

        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                   XDG_CONFIG_HOME=os.path.join(scratch, "config"))
        program = subprocess.Popen([program_path], env=env, cwd=scratch)
        yield pyatspi, program, scratch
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


def main(program_dir):
    with program_session(program_dir) as (pyatspi, program, _):
        run(pyatspi, program)
    if failures:
        print(f"{len(failures)} failure(s)")
        return 1
    print("The mode page and its seven workflows work through the accessibility bus.")
    return 0


def run(pyatspi, program):
    def application():
        desktop = pyatspi.Registry.getDesktop(0)
        desktop.clear_cache()
        for app in desktop:
            if app is not None and app.name == "lintava":
                return app
        return None

    app = wait_for("lintava on the accessibility bus", application)
    if app is None:
        return

    def showing(acc):
        return acc.getState().contains(pyatspi.STATE_SHOWING)

    def walk(acc):
        yield acc
        for child in acc:
            if child is not None:
                yield from walk(child)

    def find(role, name):
        app.clear_cache()
        for acc in walk(app):
            if acc.getRole() == role and acc.name == name and showing(acc):
                return acc
        return None

    def press(acc):
        action = acc.queryAction()
        for i in range(action.nActions):
            if action.getName(i) == "Press":
                return action.doAction(i)
        fail(f"'{acc.name}' offers no Press action")
        return False

    def check_names(where):
        # Every control a user can reach is named: buttons and fields by their
        # name, a drop-down (named by its value) by the label that labels it.
        controls = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON,
                    pyatspi.ROLE_TEXT, pyatspi.ROLE_LIST, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_PROGRESS_BAR}
        app.clear_cache()
        for acc in walk(app):
            if not showing(acc) or acc.parent is not None and acc.parent.getRole() == pyatspi.ROLE_COMBO_BOX:
                continue
            role = acc.getRole()
            if role == pyatspi.ROLE_COMBO_BOX:
                labels = [r.getTarget(i).name for r in acc.getRelationSet()
                          if r.getRelationType() == pyatspi.RELATION_LABELLED_BY for i in range(r.getNTargets())]
                if not any(labels):
                    fail(f"{where}: a drop-down has no label")
            elif role in controls and not acc.name.strip():
                fail(f"{where}: a {acc.getRoleName()} has no accessible name")

    title = wait_for(f"the title '{MODE_TITLE}'", lambda: find(pyatspi.ROLE_LABEL, MODE_TITLE))
    if title is None:
        return
    check_names("mode page")
    app.clear_cache()
    presented = [(acc.getRole(), acc.name) for acc in walk(app)]
    for hidden in ("Next>", "Radio4"):  # never shown, so never presented
        if any(name == hidden for _, name in presented):
            fail(f"'{hidden}' is presented although the program never shows it")
    if sum(1 for role, _ in presented if role == pyatspi.ROLE_RADIO_BUTTON) != 2:
        fail("the mode page's radios, which hold the mode out of sight, are presented")

    def title_is(text):
        title.clear_cache()
        return title.name == text

    for button_name, page_title in WORKFLOWS:
        button = wait_for(f"the button '{button_name}'", lambda: find(pyatspi.ROLE_PUSH_BUTTON, button_name))
        if button is None:
            continue
        press(button)
        if wait_for(f"the title '{page_title}' after pressing '{button_name}'", lambda: title_is(page_title)):
            check_names(page_title)
        prev = wait_for("the button '<Prev'", lambda: find(pyatspi.ROLE_PUSH_BUTTON, "<Prev"))
        if prev is None:
            return
        press(prev)
        if not wait_for(f"the title '{MODE_TITLE}' after '<Prev' on '{page_title}'", lambda: title_is(MODE_TITLE)):
            return

    exit_button = find(pyatspi.ROLE_PUSH_BUTTON, "Exit")
    if exit_button is None:
        fail("no 'Exit' button")
        return
    press(exit_button)
    if wait_for("lintava to end after 'Exit'", lambda: program.poll() is not None) and program.returncode != 0:
        fail(f"lintava ended with {program.returncode}")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1]))
