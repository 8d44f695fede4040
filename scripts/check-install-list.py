#!/usr/bin/python3
"""Checks that scripts/install-deps.sh brings everything a configured build uses.

   scripts/check-install-list.py BUILD_DIR [--without PACKAGE ...]

Takes every build input CMake recorded in BUILD_DIR/CMakeCache.txt (the package
configuration files behind the *_DIR entries, every file it found: libraries,
programs, the outside tools the tests run, and the .pc files of pkg-config
modules), finds the Debian package that owns each, and requires that package to
be in the hard-dependency closure of the install script's list. A machine with
extra packages installed passes the build but not this check, which is the point:
a new machine would stop at the configure step or in the tests.

--without drops packages from the list first (to show what the check catches).
The closure is cached in BUILD_DIR for as long as the list and the package
database stay the same.
"""

import hashlib
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
APT_FILES = ["/var/cache/apt/pkgcache.bin", "/var/lib/dpkg/status"]


def install_list():
    out = subprocess.run(["bash", os.path.join(ROOT, "scripts/install-deps.sh"), "--list"],
                         check=True, capture_output=True, text=True).stdout
    return out.split()


def bare(name):
    return name.strip().strip("<>").split(":")[0]


def parse_depends(text):
    """apt-cache depends output -> {package: [[(target, is_virtual, providers), ...] per dependency]}.

    A dependency is a list of alternatives ("|Depends:" joins a line to the next)."""
    graph = {}
    groups = None
    joined = False
    for line in text.splitlines():
        if not line.strip():
            continue
        if not line[0].isspace():
            groups = graph.setdefault(bare(line), [])
            joined = False
            continue
        m = re.match(r"^ ([ |])(?:Pre)?Depends: (\S+)", line)
        if m and groups is not None:
            alternative = (bare(m.group(2)), m.group(2).startswith("<"), [])
            if joined:
                groups[-1].append(alternative)
            else:
                groups.append([alternative])
            joined = m.group(1) == "|"
        elif line.startswith("    ") and groups:
            groups[-1][-1][2].append(bare(line))
    return graph


def what_apt_installs(roots, graph):
    """The packages the list is sure to bring: for each dependency not yet met, the
    first alternative, or the one package that provides a virtual one. A virtual
    package with several providers brings none of them for sure, so a build input
    found in one of them must be listed itself."""
    installed = set(roots)
    changed = True
    while changed:
        changed = False
        for package in list(installed):
            for alternatives in graph.get(package, []):
                if any(name in installed or set(providers) & installed
                       for name, _, providers in alternatives):
                    continue
                name, virtual, providers = alternatives[0]
                chosen = [name] if not virtual else providers if len(providers) == 1 else []
                for c in chosen:
                    if c not in installed:
                        installed.add(c)
                        changed = True
    return installed


def closure(packages, build_dir):
    """The packages the list brings through hard dependencies (cached per list and package database)."""
    key = hashlib.sha256(" ".join(sorted(packages)).encode())
    for f in APT_FILES:
        if os.path.exists(f):
            key.update(f"{f}:{os.stat(f).st_mtime_ns}".encode())
    cache = os.path.join(build_dir, f"install-closure-{key.hexdigest()[:16]}.txt")
    if os.path.exists(cache):
        with open(cache, encoding="utf-8") as f:
            return set(f.read().split("\n")) - {""}
    out = subprocess.run(["apt-cache", "depends", "--recurse", "--no-recommends", "--no-suggests",
                          "--no-conflicts", "--no-breaks", "--no-replaces", "--no-enhances"] + packages,
                         check=True, capture_output=True, text=True).stdout
    names = what_apt_installs(packages, parse_depends(out))
    with open(cache, "w", encoding="utf-8") as f:
        f.write("\n".join(sorted(names)) + "\n")
    return names


def cache_entries(build_dir):
    entries = []
    with open(os.path.join(build_dir, "CMakeCache.txt"), encoding="utf-8") as f:
        for line in f:
            m = re.match(r"^([^#/][^:=]*):([A-Z]+)=(.*)$", line.rstrip("\n"))
            if m:
                entries.append(m.groups())
    return entries


def build_inputs(build_dir):
    """(what, file) for every file CMake found outside the source and build trees."""
    inputs = []
    for name, kind, value in cache_entries(build_dir):
        if name.endswith("_DIR") and kind == "PATH" and os.path.isdir(value):
            package = name[:-len("_DIR")]
            configs = [c for c in (f"{package}Config.cmake", f"{package.lower()}-config.cmake")
                       if os.path.isfile(os.path.join(value, c))]
            if not configs:  # a package whose file is named otherwise; include folders have none
                configs = sorted(c for c in os.listdir(value) if c.endswith(("Config.cmake", "-config.cmake")))
            if configs:
                inputs.append((name, os.path.join(value, configs[0])))
        elif kind == "FILEPATH" and os.path.isabs(value) and os.path.exists(value):
            inputs.append((name, value))
        elif name.endswith("_MODULE_NAME") and kind == "INTERNAL" and value:
            for module in value.split(";"):
                pc = subprocess.run(["pkg-config", "--path", module], capture_output=True, text=True)
                if pc.returncode == 0 and pc.stdout.strip():
                    inputs.append((f"pkg-config module {module}", pc.stdout.strip()))
                else:
                    inputs.append((f"pkg-config module {module}", f"(no .pc file for {module})"))
    own = (os.path.realpath(ROOT) + "/", os.path.realpath(build_dir) + "/")
    return [(what, path) for what, path in inputs if not os.path.realpath(path).startswith(own)]


def candidates(path):
    """The path, each step of its symlink chain, and their merged-/usr twins."""
    chain = [path]
    seen = {path}
    current = path
    while os.path.islink(current) and len(chain) < 20:
        target = os.path.join(os.path.dirname(current), os.readlink(current))
        current = os.path.normpath(target)
        if current in seen:
            break
        seen.add(current)
        chain.append(current)
    chain.append(os.path.realpath(path))
    result = []
    for p in chain:
        twin = p[len("/usr"):] if p.startswith("/usr/") else "/usr" + p
        for q in (p, twin):
            if q not in result:
                result.append(q)
    return result


def owners(paths):
    """Map of path -> packages owning it, from one dpkg -S run."""
    found = {}
    if not paths:
        return found
    out = subprocess.run(["dpkg", "-S"] + sorted(paths), capture_output=True, text=True).stdout
    for line in out.splitlines():
        if line.startswith("diversion by"):
            continue
        packages, sep, path = line.partition(": ")
        if sep and path in paths:
            found[path] = [p.strip().split(":")[0] for p in packages.split(",")]
    return found


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    build_dir = argv[1]
    dropped = set()
    args = argv[2:]
    while args:
        if args[0] == "--without" and len(args) > 1:
            dropped.add(args[1])
            args = args[2:]
        else:
            print(f"unknown argument {args[0]}", file=sys.stderr)
            return 2
    packages = [p for p in install_list() if p not in dropped]
    allowed = closure(packages, build_dir)
    inputs = build_inputs(build_dir)
    tried = {path: candidates(path) for _, path in inputs if path.startswith("/")}
    owned = owners({c for cs in tried.values() for c in cs})

    failures = []
    for what, path in inputs:
        packages_of = next((owned[c] for c in tried.get(path, []) if c in owned), None)
        if packages_of is None:
            failures.append(f"{path} ({what}) belongs to no Debian package")
        elif not any(p in allowed for p in packages_of):
            failures.append(f"{' or '.join(packages_of)} is not brought by scripts/install-deps.sh: "
                            f"it owns {path} ({what})")
    for failure in failures:
        print(f"install list: {failure}", file=sys.stderr)
    if failures:
        return 1
    print(f"install list: all {len(inputs)} build inputs come from packages that "
          f"scripts/install-deps.sh brings")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
