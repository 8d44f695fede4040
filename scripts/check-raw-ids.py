#!/usr/bin/env python3
"""Lists every place in the sources that writes a control or string id as a number.

  check-raw-ids.py SOURCE_DIR

Controls, templates and texts are reached through the generated names
(ids/controls.h, ids/strings.h, ids/test_dialogs.h), so that a template and the
code cannot disagree. The ids looked for are the templates' ctrlIds of four
digits or more and the string table's ids; numbers inside string literals (a
language pack written by a test, for instance) do not count. Exits 1 when it
finds any.
"""
import glob
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

STRING_LITERAL = re.compile(r'"(?:[^"\\]|\\.)*"')
NUMBER = re.compile(r"(?<![\w.])\d+(?![\w.])")


def known_ids(top):
    ids = set()
    templates = glob.glob(os.path.join(top, "resources/dialogs/*.ui")) + glob.glob(
        os.path.join(top, "tests/gui/dialogs/*.ui"))
    for path in templates:
        for widget in ET.parse(path).getroot().iter("widget"):
            for prop in widget.findall("property"):
                if prop.get("name") == "ctrlId":
                    value = int(prop.findtext("number"))
                    if value >= 1000:
                        ids.add(value)
    with open(os.path.join(top, "resources/strings/string_table.txt"), encoding="utf-8") as table:
        for line in table:
            number = line.split("\t", 1)[0]
            if number.isdigit():
                ids.add(int(number))
    return ids


def source_files(top):
    try:
        return subprocess.run(["git", "-C", top, "ls-files", "--", "*.cpp", "*.h", "*.py"],
                              capture_output=True, text=True, check=True).stdout.split()
    except (OSError, subprocess.CalledProcessError):
        # Not a checkout: every source file outside build folders.
        files = []
        for folder, subfolders, names in os.walk(top):
            subfolders[:] = [d for d in subfolders if not d.startswith(("build", "."))]
            files += [os.path.relpath(os.path.join(folder, n), top) for n in names
                      if n.endswith((".cpp", ".h", ".py"))]
        return files


def main():
    top = sys.argv[1] if len(sys.argv) > 1 else "."
    ids = known_ids(top)
    listed = source_files(top)
    found = 0
    for name in listed:
        path = os.path.join(top, name)
        if not os.path.exists(path):
            continue
        with open(path, encoding="utf-8", errors="replace") as source:
            for number, line in enumerate(source, 1):
                code = STRING_LITERAL.sub('""', line)
                if any(int(m.group(0)) in ids for m in NUMBER.finditer(code)):
                    print(f"{name}:{number}: {line.strip()}")
                    found += 1
    if found:
        print(f"{found} line(s) write a control or string id as a number: use the names of "
              "ids/controls.h, ids/strings.h or ids/test_dialogs.h")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
