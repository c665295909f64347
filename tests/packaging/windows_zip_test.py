"""The Windows release as a person gets it: the zip that CPack makes of the
build, unpacked into a folder whose path holds a blank and letters outside
ASCII, and kesp.exe started from there under Wine on a real X display (Xvfb),
from another folder. The zip must hold the program, the sample weapon file and
the guide, and the program no library beside it; the window must stand in the
middle of the screen with its fixed dialog frame, list the weapons beside the
program, and save its inputs there when it is closed.

Usage (from the clone's root):
    python3 -m tests.packaging.windows_zip_test BUILD_DIR [--zip ZIP]
(with --zip, the zip made already, such as the release's, in place of a new
one). kesp.exe runs in the Wine prefix that the environment names, else the
shared one (WINE_PREFIX in cmake/facts.txt).
"""
import argparse
import os
import shutil
import subprocess
import tempfile
import zipfile

from tests.support.facts import fact_list, release_name
from tests.support.failures import check, end_on_failures, fail
from tests.support.x_and_wine import private_display, set_x11_driver, wine_environment, wine_prefix
from tests.support.x_session import Session  # says which Python has Xlib, when this one has not

from Xlib import X

# The first weapon of the sample file, picked with the Down key, and 10 typed
# into the next field: only a program that read its own kesp.txt saves this.
EXPECTED = (b"LASTSELECT=Shortbow\r\nPCSTAMINA=0\r\nWEAPONADD=10\r\n"
            b"EQUIPADD=0\r\nACCADD=0\r\nPOTADD=0\r\n")

# Motif window-manager hints that Wine derives from the window's styles.
MWM_HINTS_FUNCTIONS = 1
MWM_FUNC_RESIZE, MWM_FUNC_MOVE, MWM_FUNC_MINIMIZE, MWM_FUNC_MAXIMIZE, MWM_FUNC_CLOSE = 2, 4, 8, 16, 32


def make_zip(build, work, archive=None):
    name = release_name("windows")
    if archive is None:
        subprocess.run(["cpack", "-G", "ZIP", "--config", os.path.join(build, "CPackConfig.cmake"),
                        "-B", work], cwd=work, check=True, stdout=subprocess.DEVNULL)
        archive = os.path.join(work, name + ".zip")
    elif os.path.basename(archive) != name + ".zip":
        fail("the zip is named %s, not %s.zip" % (os.path.basename(archive), name))
    if not os.path.isfile(archive):
        fail("CPack made no %s.zip: %s" % (name, os.listdir(work)))
    with zipfile.ZipFile(archive) as contents:
        files = {entry.filename for entry in contents.infolist() if not entry.is_dir()}
        expected = {name + "/" + file for file in fact_list("RELEASE_FILES_WINDOWS")}
        check(files == expected, "the zip holds %s, not %s" % (sorted(files), sorted(expected)))
    return archive, name


def foreign_libraries(program, wine_prefix):
    """The DLLs the program imports that are not the system's own: neither in
    its system folder nor an API set (api-ms-win-*), which the loader maps."""
    dump = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", program], check=True,
                          capture_output=True, text=True).stdout
    imported = {line.split(":", 1)[1].strip().lower()
                for line in dump.splitlines() if "DLL Name:" in line}
    system32 = os.path.join(wine_prefix, "drive_c", "windows", "system32")
    system = {file.lower() for file in os.listdir(system32)}
    if not imported:
        fail("objdump found no imports in %s" % program)
    return sorted(name for name in imported - system if not name.startswith("api-ms-win-"))


def mwm_functions(session, window):
    hints = window.get_full_property(session.x.intern_atom("_MOTIF_WM_HINTS"), X.AnyPropertyType)
    if hints is None or not hints.value[0] & MWM_HINTS_FUNCTIONS:
        fail("Wine gave the window no window-manager functions")
    return hints.value[1]


def main():
    parser = argparse.ArgumentParser(description="Checks the Windows release zip under Wine.")
    parser.add_argument("build", help="the windows build folder")
    parser.add_argument("--zip", help="the zip made already, such as the release's, "
                        "in place of a new one")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    given = os.path.abspath(args.zip) if args.zip else None
    if not os.path.isfile(os.path.join(build, "CPackConfig.cmake")):
        fail("%s is no configured build folder (no CPackConfig.cmake)" % build)
    work = tempfile.mkdtemp()
    try:
        archive, top = make_zip(build, work, given)
        place = os.path.join(work, "Mes Jeux ü", "ゲーム")
        with zipfile.ZipFile(archive) as contents:
            contents.extractall(place)
        folder = os.path.join(place, top)
        program = os.path.join(folder, "kesp.exe")

        with private_display() as x_display:
            check_program(work, folder, program, x_display)
        end_on_failures()
        print("Windows zip: all checks passed")
    finally:
        shutil.rmtree(work, ignore_errors=True)


def check_program(work, folder, program, x_display):
    # A UTF-8 locale lets Wine map the folder's name; the prefix is the one
    # the tests share, set up once (its first start takes a minute).
    env = wine_environment(x_display, wine_prefix(), LC_ALL="C.UTF-8")
    # With no window manager Wine draws the frame itself, so that the X
    # window is the whole window, frame and all.
    set_x11_driver(env, Decorated="N")

    foreign = foreign_libraries(program, env["WINEPREFIX"])
    check(not foreign, "kesp.exe needs libraries beside it: %s" % ", ".join(foreign))

    session = Session(x_display)
    kesp = subprocess.Popen(["wine", program], cwd=work, env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = session.find_window("Sovrell", timeout=90)
        frame = window.get_geometry()
        screen = session.x.screen()
        centre = ((screen.width_in_pixels - frame.width) // 2,
                  (screen.height_in_pixels - frame.height) // 2)
        check((frame.x, frame.y) == centre,
              "the window's frame stands at %d,%d, not in the middle at %d,%d"
              % ((frame.x, frame.y) + centre))
        functions = mwm_functions(session, window)
        check(functions == MWM_FUNC_MOVE | MWM_FUNC_CLOSE,
              "the frame offers functions %#x: only moving and closing expected" % functions)

        session.focus(window)
        session.key("Down")
        session.key("Tab")
        session.type("10")
        # Closed with the keyboard: Wine hands a window manager's request
        # over as a posted message, which may overtake keys still queued.
        session.chord("Alt_L", "F4")
        status = kesp.wait(timeout=60)
    finally:
        if kesp.poll() is None:
            kesp.kill()
    check(status == 0, "kesp.exe exited with status %d" % status)
    check(not os.path.exists(os.path.join(work, "kesp.ini")), "kesp.ini was saved in the current folder")
    settings = os.path.join(folder, "kesp.ini")
    if not os.path.isfile(settings):
        fail("no kesp.ini beside kesp.exe; the folder holds %s" % os.listdir(folder))
    with open(settings, "rb") as saved:
        saved_bytes = saved.read()
    check(saved_bytes == EXPECTED, "kesp.ini holds %r, expected %r" % (saved_bytes, EXPECTED))


if __name__ == "__main__":
    main()
