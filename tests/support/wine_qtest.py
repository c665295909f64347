#!/usr/bin/python3
"""Runs a Qt Test program built for Windows under Wine and shows its log.

Qt Test under Wine writes nothing to a stdout that is a pipe (it takes it for
no console and logs to the debugger), so the log goes to a file, printed
afterwards. With --xvfb the program runs on a private X display (Xvfb), which
Wine needs for any top-level window of Qt's windows platform; without one,
Wine refuses to create them ("no driver could be loaded") and Qt reports
"CreateWindowEx failed".

Usage: wine_qtest.py [--xvfb] PROGRAM [ARGUMENT...]
"""
import os
import subprocess
import sys
import tempfile

from xvfb_display import start_xvfb


def main():
    arguments = sys.argv[1:]
    xvfb = arguments[:1] == ["--xvfb"]
    if xvfb:
        arguments = arguments[1:]
    env = dict(os.environ)
    server = None
    with tempfile.TemporaryDirectory() as work:
        log = os.path.join(work, "log.txt")
        try:
            if xvfb:
                server, env["DISPLAY"] = start_xvfb()
            windows_log = subprocess.run(["winepath", "-w", log], env=env, check=True,
                                         capture_output=True, text=True).stdout.strip()
            status = subprocess.run(["wine"] + arguments + ["-o", windows_log + ",txt"],
                                    env=env).returncode
        finally:
            if server is not None:
                server.terminate()
                server.wait()
        if os.path.exists(log):
            with open(log, encoding="utf-8", errors="replace") as text:
                sys.stdout.write(text.read())
        else:
            print("no log from %s" % arguments[0])
    sys.exit(status)


if __name__ == "__main__":
    main()
