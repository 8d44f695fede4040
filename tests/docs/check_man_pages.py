#!/usr/bin/env python3
"""Checks the manual pages: groff and man render each without a warning, each has
the sections a reader looks for, and each option that a program's --help lists is
described in its page (whose --version names the program and its version).

usage: check_man_pages.py <man folder> [<page>=<program> ...]
"""
import os
import pathlib
import re
import subprocess
import sys

SECTIONS = ["NAME", "SYNOPSIS", "DESCRIPTION", "EXIT STATUS", "FILES", "EXAMPLES", "SEE ALSO"]


def render_warnings(page):
    env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80")
    runs = [
        ["groff", "-ww", "-z", "-man", "-Tutf8", str(page)],
        ["man", "--warnings=w", "-l", "-E", "UTF-8", str(page)],
    ]
    problems = []
    for command in runs:
        done = subprocess.run(command, capture_output=True, text=True, env=env)
        if done.returncode != 0 or done.stderr.strip():
            problems.append(f"{' '.join(command[:2])}: exit {done.returncode}: {done.stderr.strip()}")
    return problems


def missing_sections(text):
    heads = {m.group(1).strip('"') for m in re.finditer(r"^\.SH\s+(.+)$", text, re.M)}
    if "ARGUMENTS" in heads:  # a program without options describes its arguments
        heads.add("OPTIONS")
    return [s for s in SECTIONS if s not in heads]


def undocumented_options(text, program):
    usage = subprocess.run([program, "--help"], capture_output=True, text=True)
    if usage.returncode != 0:
        return [f"{program} --help exits {usage.returncode}"]
    version = subprocess.run([program, "--version"], capture_output=True, text=True)
    name = pathlib.Path(program).name
    if version.returncode != 0 or not version.stdout.startswith(name + " 1."):
        return [f"{program} --version exits {version.returncode}: {version.stdout}"]
    page = text.replace("\\-", "-")
    options = set(re.findall(r"(?<![\w-])(--?[a-z][a-z0-9-]*)", usage.stdout))
    return sorted(o for o in options if o not in page)


def main():
    folder = pathlib.Path(sys.argv[1])
    programs = dict(arg.split("=", 1) for arg in sys.argv[2:])
    failures = []
    pages = sorted(folder.glob("*.1"))
    if not pages:
        failures.append(f"no manual pages in {folder}")
    for page in pages:
        text = page.read_text(encoding="utf-8")
        failures += [f"{page.name}: {p}" for p in render_warnings(page)]
        failures += [f"{page.name}: no section {s}" for s in missing_sections(text)]
        if page.name in programs:
            failures += [f"{page.name}: {o} is not described" for o in undocumented_options(text, programs[page.name])]
    for failure in failures:
        print(failure)
    print(f"{len(pages)} manual pages checked")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
