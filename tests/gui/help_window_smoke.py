"""Uses the real lintava's help as a person would, on a real X server with a
window manager (openbox), with real key presses and mouse clicks (xdotool): F1
opens the help beside or over the frame and wholly on the screen; the mouse
wheel, Page Down and a click in the scroll bar scroll it; a link of its
contents shows its topic; the close button of its title bar closes it while
the frame stays open; F1 opens it again; the frame has a fixed size and no
maximise box. Runs once in English and once in Russian (the help's caption
follows the language pack).

   python3 help_window_smoke.py PROGRAM_DIR [--screenshots DIR]

Starts its own X server through xvfb-run (1280x900), runs a copy of the program
folder (so the build's settings file stays untouched) and stops every process it
started. With --screenshots it saves the help over the frame, in English and in
Russian, as help-over-frame.png and help-over-frame-ru.png. Exits 77 (skipped),
naming what is missing, when the X tools cannot be found.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

TOOLS = ["xvfb-run", "Xvfb", "openbox", "xdotool", "xwininfo", "xprop", "import"]
SCREEN = (1280, 900)
TIMEOUT = 20.0
FRAME_NAME = r"^Lintava 1\.14"
RUNS = [  # settings, help caption, screenshot name
    ("language=English\nenghelp=1\n", "Lintava Help", "help-over-frame.png"),
    ("language=Русский\nenghelp=0\n", "Справка Lintava", "help-over-frame-ru.png"),
]

failures = []


def fail(message):
    failures.append(message)
    print("FAIL: " + message, flush=True)


def check(condition, message):
    if not condition:
        fail(message)
    return condition


def run(*args):
    return subprocess.run(list(args), capture_output=True, text=True).stdout


def wait_for(what, probe, report=True):
    end = time.monotonic() + TIMEOUT
    while time.monotonic() < end:
        value = probe()
        if value:
            return value
        time.sleep(0.1)
    if report:
        fail("timed out waiting for " + what)
    return None


def find_window(name_pattern):
    ids = run("xdotool", "search", "--onlyvisible", "--name", name_pattern).split()
    return ids[0] if ids else None


class Window:
    """Client and outer (decorated) rectangles of a top-level window, in root coordinates."""

    def __init__(self, wid):
        info = run("xwininfo", "-id", wid)
        value = lambda key: int(re.search(key + r":\s+(-?\d+)", info).group(1))
        self.x, self.y = value("Absolute upper-left X"), value("Absolute upper-left Y")
        self.width, self.height = value("Width"), value("Height")
        extents = re.findall(r"\d+", run("xprop", "-id", wid, "_NET_FRAME_EXTENTS").partition("=")[2])
        left, right, top, bottom = (int(e) for e in extents) if len(extents) == 4 else (0, 0, 0, 0)
        self.outer = (self.x - left, self.y - top, self.x + self.width + right, self.y + self.height + bottom)
        self.top_extent = top

    def __repr__(self):
        return "outer %s" % (self.outer,)


def touches(a, b):
    return a[0] <= b[2] and b[0] <= a[2] and a[1] <= b[3] and b[1] <= a[3]


def capture(wid):
    """The window's pixels (8-bit PPM): width, height, bytes."""
    data = subprocess.run(["import", "-window", wid, "-depth", "8", "ppm:-"], capture_output=True).stdout
    header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+\d+\s", data)
    if header is None:
        fail("cannot capture window " + wid)
        return 0, 0, b""
    return int(header.group(1)), int(header.group(2)), data[header.end():]


def link_lines(picture):
    """Vertical spans (top, bottom, left, right) of the lines of link-blue text."""
    width, height, pixels = picture
    rows = []
    for y in range(height):
        xs = [x for x in range(width)
              if pixels[(y * width + x) * 3 + 2] > 150 and pixels[(y * width + x) * 3] < 90
              and pixels[(y * width + x) * 3 + 1] < 90]
        if xs:
            rows.append((y, min(xs), max(xs)))
    spans = []
    for y, left, right in rows:
        if spans and y == spans[-1][1] + 1:
            top, _, l, r = spans[-1]
            spans[-1] = (top, y, min(l, left), max(r, right))
        else:
            spans.append((y, y, left, right))
    # An underline cut off from its letters is a span of a row or two.
    return [span for span in spans if span[1] - span[0] >= 4]


def key(*names):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *names], check=True)
    time.sleep(0.3)


def click_at(x, y, button=1):
    subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y), "click", str(button)], check=True)
    time.sleep(0.3)


def activate(wid):
    subprocess.run(["xdotool", "windowactivate", "--sync", wid], capture_output=True)
    time.sleep(0.2)


def use_help(frame_id, caption, screenshot):
    frame = Window(frame_id)
    actions = run("xprop", "-id", frame_id, "_NET_WM_ALLOWED_ACTIONS")
    check("_NET_WM_ACTION_MINIMIZE" in actions, "the frame has no minimise box: " + actions)
    check("MAXIMIZE" not in actions and "_NET_WM_ACTION_RESIZE" not in actions,
          "the frame can be maximised or resized: " + actions)

    activate(frame_id)
    key("F1")
    help_id = wait_for("the help window " + caption, lambda: find_window("^%s$" % caption))
    if help_id is None:
        return
    time.sleep(0.5)
    helpw = Window(help_id)
    print("frame %s, help %s" % (frame, helpw), flush=True)
    check(helpw.outer[0] >= 0 and helpw.outer[1] >= 0 and helpw.outer[2] <= SCREEN[0]
          and helpw.outer[3] <= SCREEN[1], "the help window is not wholly on the screen: %s" % (helpw,))
    check(touches(helpw.outer, frame.outer), "the help window is neither beside nor over the frame")
    if screenshot:
        left, top = min(helpw.outer[0], frame.outer[0]), min(helpw.outer[1], frame.outer[1])
        right, bottom = max(helpw.outer[2], frame.outer[2]), max(helpw.outer[3], frame.outer[3])
        subprocess.run(["import", "-window", "root", "-crop",
                        "%dx%d+%d+%d" % (right - left, bottom - top, left, top), "+repage", screenshot],
                       check=True)

    # Scrolling: the wheel, Page Down and a click in the scroll bar's track each move the text.
    inside = (helpw.x + helpw.width // 2, helpw.y + helpw.height // 2)
    start = capture(help_id)
    lines = link_lines(start)
    check(len(lines) >= 9, "the help does not open at its contents (%d link lines)" % len(lines))
    click_at(*inside, button=5)
    after_wheel = capture(help_id)
    check(after_wheel != start, "the mouse wheel does not scroll the help")
    key("Next")
    after_page = capture(help_id)
    check(after_page != after_wheel, "Page Down does not scroll the help")
    click_at(helpw.x + helpw.width - 6, helpw.y + helpw.height - 30)
    check(capture(help_id) != after_page, "a click in the scroll bar does not scroll the help")

    # A link of the contents: back to the top, then the seventh topic (Remove OCR layer).
    key("Home")
    top = capture(help_id)
    lines = link_lines(top)
    check(len(lines) >= 9, "Home does not bring the contents back")
    if len(lines) >= 7:
        y0, y1, x0, x1 = lines[6]
        click_at(helpw.x + (x0 + x1) // 2, helpw.y + (y0 + y1) // 2)
        followed = capture(help_id)
        check(followed != top, "a click on a link of the contents does nothing")
        check(len(link_lines(followed)) < len(lines), "the contents stay in view after following a link")

    # The close button at the right end of the help's title bar.
    click_at(helpw.outer[2] - 11, helpw.outer[1] + helpw.top_extent // 2)
    check(wait_for("the help window to close", lambda: find_window("^%s$" % caption) is None),
          "the title bar's close button does not close the help")
    check(find_window(FRAME_NAME) == frame_id, "the frame went away with the help")

    # The frame goes on: F1 opens the help again.
    activate(frame_id)
    key("F1")
    again = wait_for("the help to open again", lambda: find_window("^%s$" % caption))
    if again:
        activate(again)
        key("Escape")
        wait_for("Escape to close the help", lambda: find_window("^%s$" % caption) is None)


def copy_program(program_dir, into):
    shutil.copy2(os.path.join(program_dir, "lintava"), into)
    for entry in os.listdir(program_dir):
        source = os.path.join(program_dir, entry)
        if entry == "Language":
            shutil.copytree(source, os.path.join(into, entry))
        elif entry.endswith(".HLP"):
            shutil.copy2(source, into)
    return os.path.join(into, "lintava")


def inside_x(program_dir, screenshots):
    window_manager = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL)
    try:
        if not wait_for("openbox", lambda: "window id" in run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK")):
            return
        for settings, caption, shot in RUNS:
            scratch = tempfile.mkdtemp(prefix="lintava-help-")
            program = None
            try:
                program_path = copy_program(program_dir, scratch)
                # Beside the program, where older versions kept it: the program carries it
                # over into its settings folder under XDG_CONFIG_HOME.
                with open(os.path.join(scratch, "Quillet.ini"), "w", encoding="utf-8") as f:
                    f.write("[common]\n" + settings)
                env = dict(os.environ, QT_QPA_PLATFORM="xcb", XDG_CONFIG_HOME=os.path.join(scratch, "config"))
                program = subprocess.Popen([program_path], env=env, cwd=scratch)
                frame_id = wait_for("the frame", lambda: find_window(FRAME_NAME))
                if frame_id:
                    use_help(frame_id, caption, os.path.join(screenshots, shot) if screenshots else None)
                    activate(frame_id)
                    key("Escape")  # ends the program like Exit
                    try:
                        check(program.wait(timeout=TIMEOUT) == 0, "lintava did not end with 0")
                    except subprocess.TimeoutExpired:
                        fail("Escape did not end lintava")
            finally:
                if program is not None and program.poll() is None:
                    program.kill()
                    program.wait()
                shutil.rmtree(scratch, ignore_errors=True)
    finally:
        window_manager.terminate()
        window_manager.wait()


def main(argv):
    program_dir = os.path.abspath(argv[1])
    screenshots = None
    if "--screenshots" in argv:
        screenshots = os.path.abspath(argv[argv.index("--screenshots") + 1])
        os.makedirs(screenshots, exist_ok=True)
    if os.environ.get("LINTAVA_HELP_SMOKE_INSIDE") != "1":
        missing = [t for t in TOOLS if shutil.which(t) is None]
        if missing:
            print("SKIPPED: cannot run the help window on a real X server; missing: " + ", ".join(missing)
                  + " (scripts/install-deps.sh installs them)", flush=True)
            return 77
        env = dict(os.environ, LINTAVA_HELP_SMOKE_INSIDE="1")
        command = ["xvfb-run", "-a", "-n", "161", "-s", "-screen 0 %dx%dx24 -noreset" % SCREEN, sys.executable, os.path.abspath(__file__),
                   program_dir] + (["--screenshots", screenshots] if screenshots else [])
        return subprocess.run(command, env=env).returncode
    inside_x(program_dir, screenshots)
    if failures:
        print("%d failure(s)" % len(failures))
        return 1
    print("The help window scrolls, follows links, closes and opens again beside the frame, in English and Russian.")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
