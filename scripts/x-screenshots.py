#!/usr/bin/env python3
"""Screenshots of the wizard frame with each page and of every dialog and
window (archiver settings, conversion progress, decoding window and its error
report, the burn's window, a question and an error message, Qt's file chooser,
the help), in English and in Russian, taken on a real X server with the
openbox window manager and the real lintava, which is driven through the
accessibility bus as a person with a screen reader would drive it:

  xvfb-run -a -s "-screen 0 1366x768x24" /usr/bin/python3 scripts/x-screenshots.py \
      build/bin build/tests/modes/make-word-project [docs/screenshots]

Writes x-<shot>.png and x-<shot>-ru.png, each the window with its title bar.
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "gui"))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "modes"))
import accessibility_batch_decoder as batch_decoder  # noqa: E402
import accessibility_smoke as smoke  # noqa: E402
import bus_driver as bus  # noqa: E402
import help_window_smoke as xwin  # noqa: E402


# Per language: the shots' suffix, the setting, the mode page's buttons by
# accessible name (with the name of the shot), and the texts the dialogs are
# driven by (accessible names: captions without "&").
LANGUAGES = [
    ("", "English", [
        ("DjVu Decoder", "decoder-page"), ("Manual mode OCR manager", "manual-mode-page"),
        ("Batch mode OCR manager", "batch-mode-page"), ("Burn existing OCR file in DjVu book", "burn-ocr-page"),
        ("Extract OCR layers", "extract-page"), ("Remove OCR Layer", "remove-page"),
        ("Dump pictures' coordinates (for ScanKromsator)", "picture-dump-page")], dict(
        prev="<Prev", project="FineReader project folder:", test="Test project", zip="Configure ZIP",
        zip_title="Configure ZIP program", cancel="Cancel", exit="Exit", processing="Processing...", process="Process", decode="Process",
        add="Add...", out="Output folder:", missing="Create missing pages", decoding="Decoding process...",
        view_errors="View errors", report="Error report", close="Close", save_question="Save project file?",
        no="No", file_name="File name:", open="Open", ocr="OCR file created from FineReader project:",
        book="DjVu file to burn:", burning="Processing DjVu files", help="Lintava Help")),
    ("-ru", "Русский", [
        ("Декодер DjVu", "decoder-page"), ("Ручной режим OCR", "manual-mode-page"),
        ("Пакетный режим OCR", "batch-mode-page"), ("Внедрить готовый OCR-файл в книгу DjVu", "burn-ocr-page"),
        ("Извлечь текстовые слои", "extract-page"), ("Удалить текстовый слой", "remove-page"),
        ("Сведения о рисунках (для ScanKromsator)", "picture-dump-page")], dict(
        prev="<Назад", project="Папка проекта FineReader:", test="Проверить проект", zip="Настроить ZIP",
        zip_title="Настройка программы ZIP", cancel="Отмена", exit="Выход", processing="Обработка...", process="Обработать", decode="Запустить",
        add="Добавить...", out="Папка для результатов:", missing="Создавать недостающие страницы",
        decoding="Декодирование...", view_errors="Показать ошибки", report="Отчёт об ошибках", close="Закрыть",
        save_question="Сохранить файл проекта?", no="Нет", file_name="Имя файла:", open="Открыть",
        ocr="OCR-файл, созданный из проекта FineReader:", book="Файл DjVu для внедрения:",
        burning="Обработка файлов DjVu", help="Справка Lintava")),
]

# The decoder's books (name, pages); page 2 of the second is damaged.
BOOKS = [("first.djvu", 2), ("second.djvu", 3)]


def shoot(wid, path):
    """The window with its title bar, cropped from the screen."""
    w = xwin.Window(wid)
    left, top, right, bottom = w.outer
    subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (right - left, bottom - top, left, top),
                    "+repage", path], check=True)


def top_windows():
    return set(xwin.run("xdotool", "search", "--onlyvisible", "--name", ".").split())


def shoot_new(before, path, what):
    """Waits for a window that was not there in `before` and shoots the active
    one (the new dialog has the focus) once the window manager framed it."""
    if not xwin.wait_for(what, lambda: top_windows() - before):
        return False
    time.sleep(1.5)
    shoot(xwin.run("xdotool", "getactivewindow").strip(), path)
    return True


def shoot_named(title, path):
    wid = xwin.wait_for("the window '%s'" % title, lambda: xwin.find_window("^%s$" % re.escape(title)))
    if wid:
        time.sleep(1.0)
        shoot(wid, path)
    return wid


def shots_of_pages(d, frame_id, out, suffix, pages, t):
    shoot(frame_id, os.path.join(out, "x-mode-page%s.png" % suffix))
    for button, shot in pages:
        if not d.press(button):
            continue
        time.sleep(1.5)
        shoot(frame_id, os.path.join(out, "x-%s%s.png" % (shot, suffix)))
        d.press(t["prev"])
        time.sleep(1.0)


def shots_of_manual(d, out, suffix, t, project):
    """The archiver settings, an error message box (Test project on a missing
    folder), and the conversion's progress window testing a damaged project."""
    d.press(t["zip"])
    shoot_named(t["zip_title"], os.path.join(out, "x-configure-zip%s.png" % suffix))
    d.press(t["cancel"], within=t["zip_title"])
    time.sleep(0.5)
    d.type_into(t["project"], os.path.join(os.path.dirname(project), "no such project"))
    before = top_windows()
    d.press(t["test"])
    if shoot_new(before, os.path.join(out, "x-message-error%s.png" % suffix), "the error message"):
        xwin.key("Return")
    time.sleep(0.5)
    d.type_into(t["project"], project)
    before = top_windows()
    d.press(t["test"])
    if shoot_named(t["processing"], os.path.join(out, "x-conversion-progress%s.png" % suffix)):
        d.press(t["exit"], within=t["processing"])
        xwin.wait_for("the progress window to close", lambda: xwin.find_window(
            "^%s$" % re.escape(t["processing"])) is None)


def make_project(make_word_project, folder):
    """A FineReader project of a few pages, one of them a damaged work file,
    so that testing it leaves the progress window open with the error."""
    subprocess.run([make_word_project, folder, "amber", "basalt", "cobalt", "dusk"], check=True)
    with open(os.path.join(folder, "page0003.frf"), "r+b") as f:
        f.truncate(40)


def choose(d, t, path, accept, shot=None):
    """Types the path into Qt's file chooser that is open and accepts it, shooting
    the chooser first when `shot` is given."""
    field = d.control(d.pyatspi.ROLE_TEXT, t["file_name"])
    if field is None:
        return
    if shot:  # in the book's folder, so that the shot shows files
        field.queryEditableText().setTextContents(os.path.dirname(path))
        d.press(accept)
        time.sleep(1.5)
        shoot(xwin.run("xdotool", "getactivewindow").strip(), shot)
    field.queryEditableText().setTextContents(path)
    d.press(accept)
    bus.wait_for("the file chooser to close", lambda: d.find(d.pyatspi.ROLE_TEXT, t["file_name"]) is None)


def shots_of_burn(d, out, suffix, t, work):
    """The burn's error message and its window after djvused refused a book
    that is no DjVu file."""
    ocr, book = os.path.join(work, "book.txt"), os.path.join(work, "broken.djvu")
    with open(ocr, "w", encoding="utf-8") as f:
        f.write("select 1\nset-txt\n(page 0 0 100 100 (line 0 0 100 20 \"word\"))\n.\n")
    with open(book, "wb") as f:
        f.write(b"AT&TFORM not a book at all")
    d.type_into(t["ocr"], ocr)
    d.type_into(t["book"], book)
    before = top_windows()
    d.press(t["process"])
    if shoot_new(before, os.path.join(out, "x-burn-error%s.png" % suffix), "the burn's error message"):
        xwin.key("Return")
    # The progress window stays after a failure, offering the errors.
    wid = shoot_named(t["burning"], os.path.join(out, "x-burn-window%s.png" % suffix))
    if wid:
        xwin.activate(wid)
        xwin.key("Escape")
        xwin.wait_for("the burn's window to close", lambda: xwin.find_window(
            "^%s$" % re.escape(t["burning"])) is None)


def shots_of_decoder(d, out, suffix, t, work):
    """Qt's file chooser, the decoding window over a book with a damaged page,
    its error report and the question after it."""
    books = []
    for name, pages in BOOKS:
        books.append(os.path.join(work, name))
        bus.make_book(books[-1], pages, 400, 600)
    batch_decoder.damage_page(books[1], 2)
    pages_folder = os.path.join(work, "pages")
    os.mkdir(pages_folder)
    for n, book in enumerate(books):
        d.press(t["add"])
        choose(d, t, book, t["open"], os.path.join(out, "x-file-chooser%s.png" % suffix) if n == 0 else None)
        bus.wait_for("the book in the list", lambda: d.listed(os.path.basename(book)))
    d.set_checked(t["missing"], True)
    d.type_into(t["out"], pages_folder)
    d.press(t["decode"])
    view = bus.wait_long("the report offered", lambda: [a for a in [d.find(
        d.pyatspi.ROLE_PUSH_BUTTON, t["view_errors"], t["decoding"], True)] if a is not None])
    if view:
        shoot_named(t["decoding"], os.path.join(out, "x-decoding-window%s.png" % suffix))
        d.press(t["view_errors"], within=t["decoding"])
        shoot_named(t["report"], os.path.join(out, "x-error-report%s.png" % suffix))
        d.press(t["close"], within=t["report"])
        time.sleep(0.5)
    before = top_windows()
    d.press(t["close"], within=t["decoding"])
    if shoot_new(before, os.path.join(out, "x-message-question%s.png" % suffix), "the question"):
        d.press(t["no"])
    time.sleep(1.0)


def main(program_dir, make_word_project, out):
    os.makedirs(out, exist_ok=True)
    wm = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    bus_pid = None
    try:
        bus_pid = smoke.start_session_bus()
        import pyatspi
        for suffix, language, pages, t in LANGUAGES:
            scratch = tempfile.mkdtemp(prefix="lintava-shots-")
            program = None
            try:
                path = smoke.copy_program(program_dir, scratch)
                config = os.path.join(scratch, "config", "lintava")
                os.makedirs(config)
                with open(os.path.join(config, "Quillet.ini"), "w", encoding="utf-8") as f:
                    f.write("[common]\nlanguage=%s\nenghelp=%d\n" % (language, 0 if suffix else 1))
                env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                           XDG_CONFIG_HOME=os.path.join(scratch, "config"))
                program = subprocess.Popen([path], env=env, cwd=scratch)
                frame_id = xwin.wait_for("the frame", lambda: xwin.find_window(xwin.FRAME_NAME))
                d = bus.Driver(pyatspi, program)
                if not frame_id or d.app is None:
                    continue
                time.sleep(1.0)
                work = os.path.join(scratch, "work")
                os.mkdir(work)
                shots_of_pages(d, frame_id, out, suffix, pages, t)
                if d.press(pages[1][0]):
                    project = os.path.join(work, "project")
                    make_project(make_word_project, project)
                    shots_of_manual(d, out, suffix, t, project)
                    d.press(t["prev"])
                    time.sleep(1.0)
                if d.press(pages[3][0]):
                    shots_of_burn(d, out, suffix, t, work)
                    d.press(t["prev"])
                    time.sleep(1.0)
                if d.press(pages[0][0]):
                    shots_of_decoder(d, out, suffix, t, work)
                    d.press(t["prev"])
                    time.sleep(1.0)
                xwin.activate(frame_id)
                xwin.key("F1")
                if shoot_named(t["help"], os.path.join(out, "x-help-window%s.png" % suffix)):
                    xwin.key("Escape")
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
    if len(sys.argv) not in (3, 4):
        print(__doc__.strip(), file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3] if len(sys.argv) == 4 else "docs/screenshots"))
