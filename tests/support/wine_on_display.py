"""Runs a Windows program under Wine on a private X display (Xvfb) and exits
with the program's exit status.

Wine draws windows through X: without a display it cannot create a top-level
window at all (CreateWindowEx fails). With --desktop the program's windows
stand in a Wine desktop of their own, where Wine manages them as Windows does,
instead of as separate X windows with no window manager, which makes each
window take seconds to appear and become active.

Usage: wine_on_display.py [--desktop] WINE PROGRAM [ARGS...]
"""
import argparse
import os
import subprocess
import sys
import tempfile

from tests.support.x_and_wine import end_wine, private_display, wine_environment

DESKTOP_SETTINGS = """REGEDIT4

[HKEY_CURRENT_USER\\Software\\Wine\\Explorer\\Desktops]
"Sovrell"="1024x768"

[HKEY_CURRENT_USER\\Software\\Wine\\AppDefaults\\{program}\\Explorer]
"Desktop"="Sovrell"
"""


def use_own_desktop(wine, program, env):
    """Tells the Wine prefix to give the program a desktop of its own."""
    with tempfile.NamedTemporaryFile("w", suffix=".reg", delete=False) as settings:
        settings.write(DESKTOP_SETTINGS.format(program=os.path.basename(program)))
    try:
        # Wine's drive Z: is the Unix root.
        subprocess.run(wine + ["regedit", "/S", "Z:" + settings.name.replace("/", "\\")],
                       env=env, check=True)
    finally:
        os.unlink(settings.name)


def main():
    parser = argparse.ArgumentParser(description="Runs a Windows program under Wine on a "
                                     "private X display.")
    parser.add_argument("--desktop", action="store_true",
                        help="give the program a Wine desktop of its own")
    parser.add_argument("wine", help="the Wine command")
    parser.add_argument("command", nargs=argparse.REMAINDER, help="the program and its arguments")
    args = parser.parse_args()
    if not args.command:
        parser.error("no program to run")
    wine = [args.wine]
    program = args.command[0]
    folder = os.path.dirname(os.path.abspath(program)) if os.path.isfile(program) else None
    with private_display() as display:
        env = wine_environment(display)
        if args.desktop:
            use_own_desktop(wine, program, env)
        status = subprocess.run(wine + args.command, env=env, cwd=folder).returncode
        # The prefix's Wine server, and the desktop it keeps on this display,
        # end before the display does.
        end_wine(env)
    sys.exit(status)


if __name__ == "__main__":
    main()
