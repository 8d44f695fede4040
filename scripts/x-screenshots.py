#!/usr/bin/env python3
"""Screenshots of the wizard frame with each page, in English and in Russian,
taken on a real X server with the openbox window manager and the real lintava,
which is driven through the accessibility bus as a person with a screen reader
would drive it:

  xvfb-run -a -s "-screen 0 1366x768x24" python3 scripts/x-screenshots.py build/bin [docs/screenshots]

Writes x-<page>.png and x-<page>-ru.png (the frame with its title bar).
"""
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "gui"))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "modes"))
import accessibility_smoke as smoke  # noqa: E402
import help_window_smoke as xwin  # noqa: E402

# Per language: its settings, the mode page's buttons by accessible name (with
# the name of the shot), and the Prev button.
LANGUAGES = [
    ("", "English", "<Prev", [
        ("DjVu Decoder", "decoder-page"), ("Manual mode OCR manager", "manual-mode-page"),
        ("Batch mode OCR manager", "batch-mode-page"), ("Burn existing OCR file in DjVu book", "burn-ocr-page"),
        ("Extract OCR layers", "extract-page"), ("Remove OCR Layer", "remove-page"),
        ("Dump pictures' coordinates (for ScanKromsator)", "picture-dump-page")]),
    ("-ru", "Русский", "<Назад", [
        ("Декодер DjVu", "decoder-page"), ("Ручной режим OCR", "manual-mode-page"),
        ("Пакетный режим OCR", "batch-mode-page"), ("Внедрить готовый OCR-файл в книгу DjVu", "burn-ocr-page"),
        ("Извлечь текстовые слои", "extract-page"), ("Удалить текстовый слой", "remove-page"),
        ("Сведения о рисунках (для ScanKromsator)", "picture-dump-page")]),
]


def shoot(frame_id, path):
    w = xwin.Window(frame_id)
    left, top, right, bottom = w.outer
    subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (right - left, bottom - top, left, top),
                    "+repage", path], check=True)


def press(pyatspi, app, name):
    for acc in walk(app):
        try:
            if acc.name == name and acc.getState().contains(pyatspi.STATE_SHOWING):
                action = acc.queryAction()
                for i in range(action.nActions):
                    if action.getName(i) in ("Press", "Toggle"):
                        action.doAction(i)
                        return True
        except Exception:
            pass
    return False


def walk(acc):
    yield acc
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def main(program_dir, out):
    os.makedirs(out, exist_ok=True)
    wm = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    bus_pid = None
    try:
        bus_pid = smoke.start_session_bus()
        import pyatspi
        for suffix, language, prev, pages in LANGUAGES:
            scratch = tempfile.mkdtemp(prefix="lintava-shots-")
            program = None
            try:
                path = smoke.copy_program(program_dir, scratch)
                config = os.path.join(scratch, "config", "lintava")
                os.makedirs(config)
                with open(os.path.join(config, "Quillet.ini"), "w", encoding="utf-8") as f:
                    f.write("[common]\nlanguage=%s\n" % language)
                env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                           XDG_CONFIG_HOME=os.path.join(scratch, "config"))
                program = subprocess.Popen([path], env=env, cwd=scratch)
                frame_id = xwin.wait_for("the frame", lambda: xwin.find_window(xwin.FRAME_NAME))
                app = smoke.wait_for("lintava on the bus", lambda: next(
                    (a for a in pyatspi.Registry.getDesktop(0) if a is not None and a.name == "lintava"), None))
                if not frame_id or app is None:
                    continue
                time.sleep(1.0)
                shoot(frame_id, os.path.join(out, "x-mode-page%s.png" % suffix))
                for button, shot in pages:
                    if not press(pyatspi, app, button):
                        print("no button %r" % button)
                        continue
                    time.sleep(1.5)
                    shoot(frame_id, os.path.join(out, "x-%s%s.png" % (shot, suffix)))
                    press(pyatspi, app, prev)
                    time.sleep(1.0)
            finally:
                if program is not None and program.poll() is None:
                    program.send_signal(signal.SIGTERM)
                    program.wait()
                shutil.rmtree(scratch, ignore_errors=True)
    finally:
        if bus_pid is not None:
            os.kill(bus_pid, signal.SIGTERM)
        wm.terminate()
        wm.wait()
    return 0


if __name__ == "__main__":
    if len(sys.argv) not in (2, 3):
        print(__doc__.strip(), file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2] if len(sys.argv) == 3 else "docs/screenshots"))
