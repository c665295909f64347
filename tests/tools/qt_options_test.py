"""How scripts/qt-cache.sh reads the static Qts' options files: the options
of each file in the order given, and a stop that names the option when one is
set twice, in one file or in two (the later line would silently win). Then
which cached Qt it takes for a set of options: the key and the stamp do not
depend on the order of the lines or on the file that holds one, and any
other difference makes the Qt another. Last, both Qt scripts with the
project's own files, which must read them without a stop, and where the Qt
tools that build for Windows are taken from.

Usage (from the clone's root):
    python3 -m tests.tools.qt_options_test
"""
import os
import re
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


def write_files(folder, files):
    for name, text in files.items():
        with open(os.path.join(folder, name), "w", encoding="utf-8") as file:
            file.write(text)


def read_options(folder, names):
    paths = [os.path.join(folder, name) for name in names]
    return subprocess.run(["bash", "-c", 'source scripts/qt-cache.sh && qt_options_text "$@"', "-"]
                          + paths, cwd=facts.ROOT, capture_output=True, text=True)


def check_cases():
    for case, files, names, expected, stop in CASES:
        with tempfile.TemporaryDirectory() as folder:
            write_files(folder, files)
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


# (case, what dpkg-query says of the host's qt6-base-dev, or None for no
# package, the host's tools taken)
HOST_TOOLS_CASES = [
    ("the host's Qt is the Windows Qt's version", "{QT_VERSION}+dfsg-10", True),
    ("the host's Qt is newer", "6.8.2+dfsg-9+deb13u2", False),
    ("a version that only begins alike", "{QT_VERSION}1+dfsg-1", False),
    ("no Qt on the host", None, False),
]


def check_host_tools_choice():
    """The Qt tools that build for Windows are the host's own (in /usr) only
    where the host's Qt is the version built for Windows; elsewhere they are
    the script's own build, which --folder reports missing, naming the
    script to run, without building it."""
    version = facts.fact("QT_VERSION")
    for case, host_qt, host_taken in HOST_TOOLS_CASES:
        with tempfile.TemporaryDirectory() as folder:
            fake = os.path.join(folder, "dpkg-query")
            with open(fake, "w", encoding="utf-8") as file:
                file.write("#!/bin/sh\n" + ("echo '%s'\n" % host_qt.format(QT_VERSION=version)
                                            if host_qt else "exit 1\n"))
            os.chmod(fake, 0o755)
            env = dict(os.environ, PATH=folder + os.pathsep + os.environ["PATH"],
                       XDG_CACHE_HOME=os.path.join(folder, "cache"))
            env.pop("SOVRELL_QT_HOST_TOOLS_DIR", None)
            done = subprocess.run(["scripts/build-qt-host-tools.sh", "--folder"], cwd=facts.ROOT,
                                  env=env, capture_output=True, text=True)
        lines = done.stdout.splitlines()
        if host_taken:
            check(done.returncode == 0 and len(lines) == 2 and lines[0] == "/usr"
                  and os.path.isfile(os.path.join(lines[1], "Qt6HostInfo", "Qt6HostInfoConfig.cmake")),
                  "%s: %r (exit %d, %s)" % (case, done.stdout, done.returncode, done.stderr.strip()))
        else:
            check(done.returncode == 1 and done.stdout == ""
                  and "run scripts/build-qt-host-tools.sh" in done.stderr
                  and "qt-%s-host-tools-" % version in done.stderr,
                  "%s: %r (exit %d, %s)" % (case, done.stdout, done.returncode, done.stderr.strip()))


# A stamp written in the files' order (the way every stamp was written
# before the options were sorted), for the options SHARED then OWN, and the
# key's extra text "root bullseye" and "gcc-10" (which keeps its own order).
STAMP_IN_FILE_ORDER = """-DCMAKE_BUILD_TYPE=Release
-DFEATURE_sql=OFF
-DFEATURE_dbus=ON
-DINPUT_opengl=no
root bullseye
gcc-10"""

# (case, {file: text}, files given, the folder's stamp, the Qt there is
# taken, the key is that of the Qt of the first case)
TAKEN_CASES = [
    ("stamp in the files' order", {"shared": SHARED, "own": OWN}, ["shared", "own"],
     STAMP_IN_FILE_ORDER, True, True),
    ("files given the other way", {"shared": SHARED, "own": OWN}, ["own", "shared"],
     STAMP_IN_FILE_ORDER, True, True),
    ("a line moved to the other file", {"shared": "-DFEATURE_sql=OFF\n",
                                        "own": OWN + "\n-DCMAKE_BUILD_TYPE=Release"},
     ["shared", "own"], STAMP_IN_FILE_ORDER, True, True),
    ("an option changed", {"shared": SHARED.replace("sql=OFF", "sql=ON"), "own": OWN},
     ["shared", "own"], STAMP_IN_FILE_ORDER, False, False),
    ("an option more", {"shared": SHARED + "-DFEATURE_xml=OFF\n", "own": OWN},
     ["shared", "own"], STAMP_IN_FILE_ORDER, False, False),
    ("the extra text in another order", {"shared": SHARED, "own": OWN}, ["shared", "own"],
     STAMP_IN_FILE_ORDER.replace("root bullseye\ngcc-10", "gcc-10\nroot bullseye"), False, True),
]

# The steps of scripts/qt-cache.sh asked where a Qt of these options is, for
# the files "$@", with a Qt folder that holds the file "lib".
FOLDER_QUESTION = """source scripts/qt-cache.sh
options=()
for file; do options+=(--options "$file"); done
build_qt --name "Qt for tests" "${options[@]}" --key-extra $'root bullseye\ngcc-10' \
  --folder-name "qt-KEY" --variables TEST_QT --file lib -- --folder"""


def ask_folder(folder, names, qt_dir=None):
    paths = [os.path.join(folder, name) for name in names]
    env = dict(os.environ, XDG_CACHE_HOME=os.path.join(folder, "cache"))
    if qt_dir:
        env["TEST_QT_DIR"] = qt_dir
    return subprocess.run(["bash", "-c", FOLDER_QUESTION, "-"] + paths, cwd=facts.ROOT, env=env,
                          capture_output=True, text=True)


def check_cached_qt_taken():
    """A Qt folder is taken when its stamp holds the same options and extra
    text, in whatever order the options stand; the key (the folder's name)
    changes with the options, not with their order or files."""
    first_key = None
    for case, files, names, stamp, taken, same_key in TAKEN_CASES:
        with tempfile.TemporaryDirectory() as folder:
            write_files(folder, files)
            qt_dir = os.path.join(folder, "qt")
            os.mkdir(qt_dir)
            write_files(qt_dir, {"lib": "", "sovrell-qt-options.txt": stamp + "\n"})
            done = ask_folder(folder, names, qt_dir)
            # Without the folder named, the answer names the one of the key.
            unknown = ask_folder(folder, names)
        check(done.returncode == (0 if taken else 1)
              and done.stdout == (qt_dir + "\n" if taken else ""),
              "%s: the Qt was %s (exit %d, %r)" % (case, "not taken" if taken else "taken",
                                                   done.returncode, done.stderr.strip()))
        named = re.search(r"/cache/sovrell/qt-([0-9a-f]{12}): ", unknown.stderr)
        check(named, "%s: no folder named in %r" % (case, unknown.stderr.strip()))
        key = named and named.group(1)
        first_key = first_key or key
        check((key == first_key) == same_key, "%s: the key is %s, the first case's %s"
              % (case, key, first_key))


def main():
    check_cases()
    check_cached_qt_taken()
    check_project_files()
    check_host_tools_choice()
    end_on_failures()
    print("qt options: read in order, an option set twice stops, a Qt taken by its options alone")


if __name__ == "__main__":
    main()
