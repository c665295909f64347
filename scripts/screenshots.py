"""Takes the README's screenshots: the window on Linux (build/dev/bin/kesp),
also under a dark colour scheme (qt6ct's "darker"), and kesp.exe under Wine
(build/windows/bin/kesp.exe, in the Wine prefix that the windows build's
tests share), each on a private X display, started in a folder of its own
with the sample weapons and the same inputs, and cropped to the window.

Usage (from the clone's root):
    /usr/bin/python3 -m scripts.screenshots [OUTPUT_FOLDER]   (docs/ by default)
Needs the dev and windows builds; the dark one needs
qt6ct (Debian's package), and is skipped without it.
"""
import argparse
import os
import shutil
import subprocess
import tempfile
import time

from tests.support.facts import ROOT, shared_wine_prefix
from tests.support.x_and_wine import (display_environment, end_wine, fail, private_display,
                                      wine_environment)
from tests.support.x_session import Session

DARK_SCHEME = "/usr/share/qt6ct/colors/darker.conf"
INPUTS = ("LASTSELECT=Shortbow\r\nPCSTAMINA=120\r\nWEAPONADD=10\r\nEQUIPADD=0\r\n"
          "ACCADD=0\r\nPOTADD=20\r\n")


def shoot(program, launcher, output, **variables):
    """The window of the program, with the environment variables given and
    none of the caller's Qt theme."""
    if not os.path.isfile(program):
        fail("no %s: build it first" % program)
    with tempfile.TemporaryDirectory() as folder, private_display() as x_display:
        name = os.path.basename(program)
        shutil.copy(program, folder)
        shutil.copy(os.path.join(ROOT, "data", "kesp.txt"), folder)
        with open(os.path.join(folder, "kesp.ini"), "w", newline="") as inputs:
            inputs.write(INPUTS)
        if launcher:
            env = wine_environment(x_display, shared_wine_prefix(), LC_ALL="C.UTF-8")
        else:
            env = display_environment(x_display, LC_ALL="C.UTF-8")
        env.pop("QT_QPA_PLATFORMTHEME", None)
        env.update(variables)
        child = subprocess.Popen(launcher + [os.path.join(folder, name)], env=env, cwd=folder,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            session = Session(x_display)
            window = session.find_window("Sovrell", timeout=60)
            time.sleep(2)  # the first paint
            session.save_picture(window, output)
            print("wrote", output)
        finally:
            child.kill()
            child.wait()
            if launcher:
                end_wine(env, kill=True)


def shoot_dark(program, output):
    """The window under qt6ct's "darker" colour scheme, as a user who picks it
    in qt6ct sees it."""
    if not os.path.exists(DARK_SCHEME):
        print("skipped", output, "(qt6ct is not installed)")
        return
    with tempfile.TemporaryDirectory() as config:
        os.mkdir(os.path.join(config, "qt6ct"))
        with open(os.path.join(config, "qt6ct", "qt6ct.conf"), "w") as settings:
            settings.write("[Appearance]\ncolor_scheme_path=%s\ncustom_palette=true\n"
                           "style=Fusion\n" % DARK_SCHEME)
        shoot(program, [], output, QT_QPA_PLATFORMTHEME="qt6ct", XDG_CONFIG_HOME=config)


def main():
    parser = argparse.ArgumentParser(description="Takes the README's screenshots.")
    parser.add_argument("out", nargs="?", default=os.path.join(ROOT, "docs"),
                        help="the folder to write them to (docs/ by default)")
    out = parser.parse_args().out
    linux = os.path.join(ROOT, "build", "dev", "bin", "kesp")
    shoot(linux, [], os.path.join(out, "screenshot.png"))
    shoot_dark(linux, os.path.join(out, "screenshot-dark.png"))
    shoot(os.path.join(ROOT, "build", "windows", "bin", "kesp.exe"), ["wine"],
          os.path.join(out, "screenshot-windows.png"))


if __name__ == "__main__":
    main()
