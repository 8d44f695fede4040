#!/usr/bin/env python3
"""The id generator: what it names, and the templates and tables it refuses.

  make_ids_test.py MAKE_IDS_PY
"""
import os
import subprocess
import sys
import tempfile

GENERATOR = sys.argv[1]

FIELD = ('<widget class="QLineEdit" name="bookPath"><property name="ctrlId" stdset="0">'
         '<number>30310</number></property></widget>')


def template(*widgets):
    return ('<?xml version="1.0" encoding="UTF-8"?><ui version="4.0"><widget class="QWidget" name="Page">'
            '<layout class="QVBoxLayout" name="layout">'
            + "".join(f"<item>{w}</item>" for w in widgets) + "</layout></widget></ui>")


def name_label(ctrl_id, buddy="bookPath"):
    return (f'<widget class="QLabel" name="bookPathName"><property name="buddy"><cstring>{buddy}</cstring>'
            f'</property><property name="ctrlId" stdset="0"><number>{ctrl_id}</number></property></widget>')


def run(files, table):
    with tempfile.TemporaryDirectory() as folder:
        paths = []
        for name, text in files.items():
            paths.append(os.path.join(folder, name))
            with open(paths[-1], "w", encoding="utf-8") as out:
                out.write(text)
        table_path = os.path.join(folder, "string_table.txt")
        with open(table_path, "w", encoding="utf-8") as out:
            out.write(table)
        controls, strings = os.path.join(folder, "ids/controls.h"), os.path.join(folder, "ids/strings.h")
        done = subprocess.run([sys.executable, GENERATOR, "--controls", controls, "--shared", "--strings", strings,
                               table_path] + paths, capture_output=True, text=True)
        headers = ""
        if done.returncode == 0:
            for path in (controls, strings):
                with open(path, encoding="utf-8") as header:
                    headers += header.read()
        return done.returncode, done.stderr, headers


GOOD_TABLE = "# comment\n25010\tkNoFonts\tCould not create the fonts.\n"
failures = []


def expect(label, condition, detail=""):
    if not condition:
        failures.append(f"{label}: {detail}")


# What a good template and table give.
code, err, headers = run({"1220_extract_page.ui": template(FIELD, name_label(130310))}, GOOD_TABLE)
expect("good input", code == 0, err)
for line in ("namespace ids::extract_page {", "inline constexpr int kTemplate = 1220;",
             "inline constexpr int kBookPath = 30310;", "inline constexpr int kBookPathName = 130310;",
             "namespace ids::text {", "inline constexpr int kNoFonts = 25010;", "kNameLabelOffset = 100000;"):
    expect("good input", line in headers, f"no '{line}' in\n{headers}")

# Inputs the headers cannot name stop the build, with the file in the message.
refused = [
    ("a control without an object name",
     {"1220_extract_page.ui": template('<widget class="QLineEdit"><property name="ctrlId" stdset="0">'
                                       '<number>30310</number></property></widget>')}, GOOD_TABLE, "needs an object name"),
    ("a name label off its field's id", {"1220_extract_page.ui": template(FIELD, name_label(130311))}, GOOD_TABLE,
     "is not 100000 + the id of bookPath"),
    ("two templates of one name", {"1220_page.ui": template(FIELD), "1221_page.ui": template(FIELD)}, GOOD_TABLE,
     "a second template named page"),
    ("a table line without a name", {"1220_extract_page.ui": template(FIELD)},
     "25010\tCould not create the fonts.\n", "string_table.txt:1"),
    ("one text name twice", {"1220_extract_page.ui": template(FIELD)},
     "25010\tkNoFonts\ta\n25011\tkNoFonts\tb\n", "kNoFonts is used twice"),
]
for label, files, table, message in refused:
    code, err, _ = run(files, table)
    expect(label, code != 0 and message in err, f"exit {code}, stderr: {err}")

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("make_ids.py: all cases behave")
