#!/usr/bin/env python3
"""Every library the default build links comes with the packages scripts/setup installs, by
their dependencies alone (setup installs without recommendations, as on a bare Debian machine):
the libraries named on the build's link lines and the compiler's sanitizer run-time that
test_session_ui_asan links. Each such file is looked up in the package that holds it, and that
package must be one of setup's or one they depend on (not one they only recommend).

    check_setup_packages_test.py <build.ninja> <C++ compiler> [scripts/setup]
"""
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")


def setup_packages(setup):
    """The packages of setup's list (PACKAGES, without the arguments it takes)."""
    script = "source <(sed -n '/^PACKAGES=(/,/^)/p' %s); printf '%%s\\n' \"${PACKAGES[@]}\"" % setup
    out = subprocess.run(["bash", "-c", script], check=True, capture_output=True, text=True).stdout
    return [p for p in out.split() if p]


def installed_with(packages):
    """The packages apt installs for `packages` by their dependencies alone."""
    out = subprocess.run(["apt-cache", "depends", "--recurse", "--no-recommends", "--no-suggests", "--no-conflicts",
                          "--no-breaks", "--no-replaces", "--no-enhances", *packages],
                         capture_output=True, text=True).stdout
    names = set()
    for line in out.splitlines():
        if line and not line.startswith(" "):
            names.add(line.strip().split(":")[0])
    return names


def linked_files(build_ninja):
    """The system libraries on the build's link lines (absolute paths below /usr)."""
    with open(build_ninja, encoding="utf-8") as f:
        text = f.read()
    return sorted(set(re.findall(r"(/usr/[^\s:]+\.(?:a|so(?:\.[0-9.]+)?))(?=[\s]|$)", text)))


def sanitizer_runtime(compiler):
    """The address sanitizer's run-time the compiler links into a program."""
    with tempfile.TemporaryDirectory() as d:
        src = os.path.join(d, "x.cpp")
        with open(src, "w", encoding="utf-8") as f:
            f.write("int main() { return 0; }\n")
        p = subprocess.run([compiler, "-fsanitize=address", "-###", src, "-o", os.path.join(d, "x")],
                           capture_output=True, text=True)
    found = [t.strip('"') for t in re.findall(r'"?(/[^"\s]*asan[^"\s]*\.(?:a|so))"?', p.stderr)]
    if not found and "-lasan" in p.stderr:
        path = subprocess.run([compiler, "-print-file-name=libasan.so"], capture_output=True, text=True).stdout.strip()
        found = [path] if os.path.isabs(path) else []
    return found


def package_of(path):
    """The package that holds the file `path` (as named, else where its links lead), or None."""
    for p in (path, os.path.realpath(path)):
        out = subprocess.run(["dpkg-query", "-S", p], capture_output=True, text=True).stdout
        if out:
            return out.split(":")[0].split(",")[0].strip()
    return None


def main():
    build_ninja, compiler = sys.argv[1], sys.argv[2]
    setup = sys.argv[3] if len(sys.argv) > 3 else os.path.join(ROOT, "scripts", "setup")
    packages = setup_packages(setup)
    if not packages:
        print("scripts/setup names no package")
        return 1
    installed = installed_with(packages)
    runtime = sanitizer_runtime(compiler)
    if not runtime:
        print("the compiler names no address sanitizer run-time it links")
        return 1
    errors = []
    files = sorted(set(linked_files(build_ninja) + runtime))
    for path in files:
        if not os.path.exists(path):
            errors.append(f"{path}: linked by the build, not on this machine")
            continue
        package = package_of(path)
        if package is None:
            errors.append(f"{path}: linked by the build, in no package")
        elif package not in installed:
            errors.append(f"{path}: linked by the build, in {package}, which scripts/setup does not install")
    print(f"{len(files)} linked files checked against {len(packages)} packages of scripts/setup")
    for e in errors:
        print(e)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
