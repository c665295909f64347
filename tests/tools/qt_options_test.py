"""How scripts/qt-cache.sh reads the static Qts' options files: the options
of each file in the order given, and a stop that names the option when one is
set twice, in one file or in two (the later line would silently win). Then
both Qt scripts with the project's own files, which must read them without
such a stop, and the Windows file, which still holds the shared lines.

Usage (from the clone's root):
    python3 -m tests.tools.qt_options_test
"""
import os
import subprocess
import tempfile

from tests.support import facts
from tests.support.failures import check, end_on_failures

SHARED = """# remark
-DCMAKE_BUILD_TYPE=Release

-DFEATURE_sql=OFF
  -DINDENTED=IGNORED
"""
OWN = "# remark\n-DFEATURE_dbus=ON\n-DINPUT_opengl=no"  # no newline at the end

# (case, {file: text}, files given, options printed or None, words of the stop)
CASES = [
    ("two files, in order", {"shared": SHARED, "own": OWN}, ["shared", "own"],
     ["-DCMAKE_BUILD_TYPE=Release", "-DFEATURE_sql=OFF", "-DFEATURE_dbus=ON", "-DINPUT_opengl=no"],
     None),
    ("the order given", {"shared": SHARED, "own": OWN}, ["own", "shared"],
     ["-DFEATURE_dbus=ON", "-DINPUT_opengl=no", "-DCMAKE_BUILD_TYPE=Release", "-DFEATURE_sql=OFF"],
     None),
    ("set in two files", {"shared": SHARED, "own": "-DFEATURE_sql=ON\n"}, ["shared", "own"],
     None, ["-DFEATURE_sql", "shared", "own"]),
    ("set twice alike in one file", {"own": OWN + "\n-DFEATURE_dbus=ON\n"}, ["own"],
     None, ["-DFEATURE_dbus", "own"]),
    ("a file missing", {"shared": SHARED}, ["shared", "own"], None, ["no", "own"]),
]


def read_options(folder, names):
    paths = [os.path.join(folder, name) for name in names]
    return subprocess.run(["bash", "-c", 'source scripts/qt-cache.sh && qt_options_text "$@"', "-"]
                          + paths, cwd=facts.ROOT, capture_output=True, text=True)


def check_cases():
    for case, files, names, expected, stop in CASES:
        with tempfile.TemporaryDirectory() as folder:
            for name, text in files.items():
                with open(os.path.join(folder, name), "w", encoding="utf-8") as file:
                    file.write(text)
            done = read_options(folder, names)
        if expected is not None:
            check(done.returncode == 0 and done.stdout.split("\n") == expected,
                  "%s: printed %r (exit %d, %s), not %r"
                  % (case, done.stdout, done.returncode, done.stderr.strip(), expected))
            continue
        check(done.returncode != 0 and done.stdout == "",
              "%s: did not stop (exit %d, printed %r)" % (case, done.returncode, done.stdout))
        said = done.stderr.replace(folder + "/", "")
        check(all(word in said.split() for word in stop),
              "%s: the stop says %r, which does not name %s" % (case, said.strip(), " and ".join(stop)))


def check_project_files():
    """--folder reads the options to name the folder, and fails only because
    the (empty) folder holds no Qt."""
    for system in ("linux", "windows"):
        with tempfile.TemporaryDirectory() as folder:
            env = dict(os.environ, **{"SOVRELL_QT_%s_DIR" % system.upper(): folder})
            done = subprocess.run(["scripts/build-qt-%s.sh" % system, "--folder"], cwd=facts.ROOT,
                                  env=env, capture_output=True, text=True)
        check(done.returncode == 1 and done.stderr.startswith("No Qt for "),
              "build-qt-%s.sh --folder: %r (exit %d)" % (system, done.stderr.strip(), done.returncode))


def option_lines(name):
    return read_options(os.path.join(facts.ROOT, "cmake"), [name]).stdout.split("\n")


def check_windows_holds_shared():
    """The Windows Qt does not read the shared file yet: its own file holds
    every shared line, unchanged, so that the two Qts keep the same options."""
    windows = set(option_lines("qt-windows-options.txt"))
    missing = [line for line in option_lines("qt-shared-options.txt") if line not in windows]
    check(not missing, "cmake/qt-windows-options.txt lacks shared lines: %s" % ", ".join(missing))


def main():
    check_cases()
    check_project_files()
    check_windows_holds_shared()
    end_on_failures()
    print("qt options: read in order, an option set twice stops")


if __name__ == "__main__":
    main()
