#!/usr/bin/python3
"""Takes the README's screenshots: the window on Linux (build/dev/bin/kesp) and
kesp.exe under Wine (build/windows/bin/kesp.exe, in that build's Wine prefix),
each on a private X display, started in a folder of its own with the sample
weapons and the same inputs, and cropped to the window.

Usage: scripts/screenshots.py [OUTPUT_FOLDER]   (docs/ by default)
Needs the dev and windows builds and ImageMagick's import.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(root, "tests", "support"))
from x_session import Session  # noqa: E402
from xvfb_display import start_xvfb  # noqa: E402

INPUTS = ("LASTSELECT=Shortbow\r\nPCSTAMINA=120\r\nWEAPONADD=10\r\nEQUIPADD=0\r\n"
          "ACCADD=0\r\nPOTADD=20\r\n")


def shoot(program, launcher, env, output):
    with tempfile.TemporaryDirectory() as folder:
        name = os.path.basename(program)
        shutil.copy(program, folder)
        shutil.copy(os.path.join(root, "data", "kesp.txt"), folder)
        with open(os.path.join(folder, "kesp.ini"), "w", newline="") as inputs:
            inputs.write(INPUTS)
        server, x_display = start_xvfb()
        env = dict(env, DISPLAY=x_display)
        child = subprocess.Popen(launcher + [os.path.join(folder, name)], env=env, cwd=folder,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            session = Session(x_display)
            window = session.find_window("Sovrell", timeout=60)
            time.sleep(2)  # the first paint
            subprocess.run(["import", "-display", x_display, "-window", str(window.id), output],
                           check=True)
            print("wrote", output)
        finally:
            child.kill()
            child.wait()
            if launcher:
                subprocess.run(["wineserver", "-k"], env=env)
            server.terminate()
            server.wait()


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "docs")
    env = dict(os.environ)
    env.pop("QT_QPA_PLATFORM", None)
    shoot(os.path.join(root, "build", "dev", "bin", "kesp"), [], dict(env, LC_ALL="C.UTF-8"),
          os.path.join(out, "screenshot.png"))
    wine_env = dict(env, WINEPREFIX=os.path.join(root, "build", "windows", "wineprefix"),
                    WINEDEBUG="-all", LC_ALL="C.UTF-8")
    shoot(os.path.join(root, "build", "windows", "bin", "kesp.exe"), ["wine"], wine_env,
          os.path.join(out, "screenshot-windows.png"))


if __name__ == "__main__":
    main()
