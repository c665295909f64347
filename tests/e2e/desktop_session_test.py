"""Uses the installed program as a person does, on a real X display (Xvfb):
starts it from a release folder, picks a weapon and types numbers with the
keyboard, closes the window as a window manager asks it to, and starts it again
to see the same inputs come back and be saved again unchanged. Under Wine it
also ends the session (logging off) with the window open: the program ends,
and nothing is saved.

With --archive ARCHIVE --root ROOT it tries the Linux release as a user on
another system gets it: the archive unpacked, kesp started inside ROOT (a
Debian root with a desktop's libraries and nothing of Qt, see
release_root.py) under a Japanese UTF-8 locale, with a session bus and the
accessibility bus. Before the keys, the program must show its weapons to the
accessibility bus as a screen reader reads them, a name written in Shift-JIS
among them, decoded as code page 932. With --base-converters the root's C
library has only the converters that every system keeps, none for code page
932.

On Linux it then types a dead key and a compose sequence into the weapon
search, and F4 with modifiers into its open list (tests/e2e/typed_accents.py).

With --wine WINE the build is one for Windows: kesp.exe runs under Wine, whose
windows are X windows of their own, so the same keys and the same close
request reach it through Wine.

Usage (from the clone's root):
    python3 -m tests.e2e.desktop_session_test BUILD_DIR [--wine WINE]
    python3 -m tests.e2e.desktop_session_test --archive ARCHIVE --root ROOT [--base-converters]
"""
import argparse
import os
import shutil
import subprocess
import tempfile

from tests.e2e.typed_accents import check_typed_accents
from tests.support import release_root, sanitizer_report
from tests.support.x_and_wine import (display_environment, end_wine, fail, private_display,
                                      wine_environment)
from tests.support.x_session import Session

EXPECTED = (b"LASTSELECT=Shortbow\r\nPCSTAMINA=120\r\nWEAPONADD=10\r\n"
            b"EQUIPADD=0\r\nACCADD=0\r\nPOTADD=20\r\n")


def ask_to_close(session, window, env):
    session.ask_to_close(window)


def run_program(session, folder, x_display, actions, wine=None, root=None,
                close=ask_to_close, first_look=None):
    env = wine_environment(x_display) if wine else display_environment(x_display)
    command = [os.path.join(folder, "kesp")]
    if wine:
        command = [wine, command[0] + ".exe"]
    if root:
        command, env = root.command(folder, x_display)
    # Started from another folder: the data files must be found beside the program.
    # Its standard error is kept, to be read for a sanitizer's report, and
    # passed on.
    errors = tempfile.TemporaryFile()
    program = subprocess.Popen(command, cwd=tempfile.gettempdir(), env=env, stderr=errors)
    try:
        # Wine's first start in a new prefix sets the prefix up first.
        window = session.find_window("Sovrell", timeout=90 if wine else 15)
        if first_look:
            first_look()
        session.focus(window)
        actions(session)
        close(session, window, env)
        return program.wait(timeout=15)
    finally:
        sanitizer_report.end_program(program, errors, "kesp")


def main():
    parser = argparse.ArgumentParser(description="Uses the installed program as a person does.")
    parser.add_argument("build", nargs="?", help="the build folder to install from")
    parser.add_argument("--wine", metavar="WINE", help="a build for Windows, run with this Wine")
    parser.add_argument("--archive", help="the Linux release archive, in place of a build")
    parser.add_argument("--root", help="with --archive: the Debian root to start it in")
    parser.add_argument("--base-converters", action="store_true",
                        help="with --root: the root's C library with only the converters that"
                             " every system keeps (release_root.BASE_CONVERTERS)")
    args = parser.parse_args()
    if bool(args.archive) == bool(args.build) or bool(args.archive) != bool(args.root) or \
            (args.wine and args.archive):
        parser.error("give a build folder, or --archive with --root")
    if args.base_converters and not args.root:
        parser.error("--base-converters needs --root")
    if args.build and not os.path.isdir(args.build):
        fail("no build folder %s" % args.build)
    work = tempfile.mkdtemp()
    try:
        root = None
        if args.archive:
            root = release_root.ReleaseRoot(args.root, work, args.base_converters)
            folder = root.unpack(args.archive)
        else:
            folder = os.path.join(work, "Sovrell")
            subprocess.run(["cmake", "--install", os.path.abspath(args.build), "--prefix", folder],
                           cwd=work, check=True, stdout=subprocess.DEVNULL)
        with private_display() as x_display:
            check_session(folder, x_display, args.wine, root)
        print("desktop session: all checks passed")
    finally:
        shutil.rmtree(work, ignore_errors=True)


def check_session(folder, x_display, wine, root):
    session = Session(x_display)
    try:
        def change_inputs(s):
            s.key("Down")                  # the weapon selector: Shortbow
            s.key("Tab"); s.type("10")     # Weapon addition
            s.key("Tab", 3); s.type("20")  # Pot
            s.key("Tab", 17)               # Edit1 .. Edit16, then Divine Fury
            s.key("space")
            s.key("Tab"); s.type("120")    # Stamina

        status = run_program(session, folder, x_display, change_inputs, wine, root,
                             first_look=root.check_accessible_weapons if root else None)
        settings = os.path.join(folder, "kesp.ini")
        if status != 0 or not os.path.exists(settings):
            fail("the first close did not save (exit status %d)" % status)
        with open(settings, "rb") as saved:
            first = saved.read()
        if first != EXPECTED:
            fail("saved %r, expected %r" % (first, EXPECTED))

        os.utime(settings, (0, 0))
        status = run_program(session, folder, x_display, lambda s: None, wine=wine, root=root)
        with open(settings, "rb") as saved:
            second = saved.read()
        if status != 0 or os.stat(settings).st_mtime == 0:
            fail("the second close did not save")
        if second != EXPECTED:
            fail("the restored inputs were saved as %r" % second)

        if not wine:
            check_typed_accents(session, folder, x_display, root, run_program)

        if wine:
            def end_session(s, window, env):
                subprocess.run([wine, "wineboot", "--end-session"], env=env, check=True,
                               timeout=60)

            os.utime(settings, (0, 0))
            status = run_program(session, folder, x_display, change_inputs, wine=wine,
                                 close=end_session)
            with open(settings, "rb") as saved:
                third = saved.read()
            if status != 0 or os.stat(settings).st_mtime != 0 or third != EXPECTED:
                fail("the end of the session saved %r (exit status %d)" % (third, status))
    finally:
        if wine:
            # Wine's server for the prefix ends before the display it used.
            end_wine(wine_environment(x_display))


if __name__ == "__main__":
    main()
