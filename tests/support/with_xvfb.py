#!/usr/bin/python3
"""Runs a command on a private X display (Xvfb) and ends with its exit status.

Usage: with_xvfb.py COMMAND [ARGUMENT...]
"""
import os
import subprocess
import sys

from xvfb_display import start_xvfb


def main():
    server, x_display = start_xvfb()
    try:
        status = subprocess.run(sys.argv[1:], env=dict(os.environ, DISPLAY=x_display)).returncode
    finally:
        server.terminate()
        server.wait()
    sys.exit(status)


if __name__ == "__main__":
    main()
