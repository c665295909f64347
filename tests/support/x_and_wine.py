"""A private X display and Wine on it, as every test, measurement and script
that shows the window sets them up: the display, the environment of a program
on it (Linux or Windows under Wine), the Wine prefix and its settings, and the
end of Wine; and fail, which ends a test with its failures
(tests/support/failures.py, where a test that checks several things gathers
them)."""
import contextlib
import os
import subprocess

from tests.support.facts import shared_wine_prefix, wine_variables
from tests.support.failures import fail

__all__ = ["fail", "private_display", "display_environment", "wine_environment", "wine_prefix",
           "set_x11_driver", "end_wine"]


@contextlib.contextmanager
def private_display():
    """Xvfb on a free display for the block; yields the DISPLAY name."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
        pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    try:
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read_end, 16)
            if not chunk:
                raise RuntimeError("Xvfb did not start (is it installed? scripts/setup.sh --test)")
            number += chunk
        os.close(read_end)
        yield ":" + number.decode().strip()
    finally:
        server.terminate()
        server.wait()


def display_environment(display, **variables):
    """This process's environment for a program on the display: Qt's own
    platform, not one the caller's environment forces (offscreen), and the
    variables given."""
    env = dict(os.environ, DISPLAY=display, **variables)
    env.pop("QT_QPA_PLATFORM", None)
    return env


def wine_environment(display, prefix=None, **variables):
    """The environment for a Windows program under Wine on the display: Wine's
    (cmake/facts.txt) where the caller's environment does not say otherwise,
    and the prefix given (else the one the environment names, else Wine's
    own). Without TMPDIR, which Debian 13's Wine 10.0 aborts on as it starts
    (cmake/WineTest.cmake)."""
    env = display_environment(display, **variables)
    for name, value in wine_variables().items():
        env.setdefault(name, value)
    env.pop("TMPDIR", None)
    if prefix is not None:
        env["WINEPREFIX"] = os.path.abspath(prefix)
    if env.get("WINEPREFIX"):
        # Wine makes a new prefix, but not the folder it goes in (the shared
        # one is in the windows build's folder, which a run of the Windows
        # release's checks alone may not have made).
        os.makedirs(os.path.dirname(env["WINEPREFIX"]), exist_ok=True)
    return env


def wine_prefix():
    """The Wine prefix of the tests: the one the environment names (CTest's
    Wine tests are given the shared one), else the shared one."""
    return os.environ.get("WINEPREFIX") or shared_wine_prefix()


def set_x11_driver(env, wine="wine", program=None, **settings):
    """Settings of Wine's X11 driver in the prefix, such as Managed="N": for
    every program, or only for the program file named (such as "probe.exe")."""
    key = r"HKCU\Software\Wine"
    if program is not None:
        key += "\\AppDefaults\\" + program
    for name, value in settings.items():
        subprocess.run([wine, "reg", "add", key + r"\X11 Driver", "/v", name,
                        "/d", value, "/f"], env=env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def end_wine(env, kill=False):
    """Waits for the prefix's Wine server to end (or ends it), so that it and
    anything it keeps on the display are gone before the display is."""
    subprocess.run(["wineserver", "-k" if kill else "-w"], env=env)
