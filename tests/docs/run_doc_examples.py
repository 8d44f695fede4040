#!/usr/bin/env python3
"""Runs the examples of the quillet guide (```sh blocks of a Markdown file) and of a
manual page (.nf/.fi blocks of its EXAMPLES section) as written, each in a fresh
folder holding a copy of the sample project and book, with quillet on PATH.
A block fails when it exits non-zero or quillet reports a problem.

usage: run_doc_examples.py <quillet> <samples folder> <document>...
"""
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile


def markdown_blocks(text):
    return re.findall(r"^```sh\n(.*?)^```", text, re.M | re.S)


def roff_to_text(line):
    for roff, plain in ((r"\(aq", "'"), (r"\(dq", '"'), (r"\-", "-"), (r"\e", "\\"), (r"\&", "")):
        line = line.replace(roff, plain)
    return line


def man_blocks(text):
    examples = text.split(".SH EXAMPLES", 1)[1].split("\n.SH ", 1)[0]
    return [roff_to_text(b) for b in re.findall(r"^\.nf\n(.*?)^\.fi", examples, re.M | re.S)]


def main():
    quillet, samples, documents = pathlib.Path(sys.argv[1]).resolve(), pathlib.Path(sys.argv[2]), sys.argv[3:]
    env = dict(os.environ, PATH=f"{quillet.parent}{os.pathsep}{os.environ['PATH']}")
    failures, count = [], 0
    for document in map(pathlib.Path, documents):
        text = document.read_text(encoding="utf-8")
        blocks = man_blocks(text) if document.suffix == ".1" else markdown_blocks(text)
        if not blocks:
            failures.append(f"{document.name}: no examples found")
        for block in blocks:
            count += 1
            with tempfile.TemporaryDirectory() as folder:
                shutil.copytree(samples / "project", pathlib.Path(folder) / "project")
                shutil.copy(samples / "book.djvu", folder)
                done = subprocess.run(["bash", "-e", "-c", block], cwd=folder, env=env,
                                      capture_output=True, text=True)
            if done.returncode != 0 or "***" in done.stdout + done.stderr:
                failures.append(f"{document.name}: exit {done.returncode}:\n{block}{done.stdout}{done.stderr}")
    for failure in failures:
        print(failure)
    print(f"{count} examples run")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
