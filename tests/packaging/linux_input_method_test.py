"""The input method modules that the Linux release's kesp makes, started from
its archive on a private X display (Xvfb) once for each module asked for in
QT_IM_MODULE: a module that it carries (compose, ibus) is the one made, "none"
makes none, nothing asked leaves Qt's own choice (the compose keys), and one
that it does not carry (fcitx, as Fcitx 5's desktops set it, and any other)
gives way to IBus's module, which Fcitx 5 serves too, not to the compose keys.

Qt says which module it makes: the compose keys' "using xkb compose input
context" (qt.xkb.compose), and IBus's warning of a bus with no IBus on it,
once connected to one. The test gives it such a bus: a private D-Bus daemon,
named in an IBus address file (IBUS_ADDRESS_FILE), and an ibus-daemon on
PATH, which IBus's module only looks for. The same bus is the session's, so
that nothing starts one of its own. With no IBus to serve it, Qt lets IBus's
module go and makes the compose keys' after it, as it does on a desktop
without IBus.

Usage (from the clone's root):
    python3 -m tests.packaging.linux_input_method_test ARCHIVE
"""
import argparse
import contextlib
import os
import subprocess
import tarfile
import tempfile

from tests.support.failures import check, end_on_failures
from tests.support.input_methods import BUS_CONFIG
from tests.support.x_and_wine import display_environment, private_display
from tests.support.x_session import Session

COMPOSE = "using xkb compose input context"
IBUS = "QIBusPlatformInputContext: invalid bus"
REPLACED = "which this program does not carry: ibus instead"

# QT_IM_MODULE (None: not set), whether kesp asks for IBus's module in its
# place, and the modules made for it, in order. The compose keys' module also
# answers to xim.
CASES = [
    (None, False, [COMPOSE]),
    ("compose", False, [COMPOSE]),
    ("xim", False, [COMPOSE]),
    ("ibus", False, [IBUS, COMPOSE]),
    ("none", False, []),
    ("fcitx", True, [IBUS, COMPOSE]),
    ("uim", True, [IBUS, COMPOSE]),
]
MODULES = (COMPOSE, IBUS)


@contextlib.contextmanager
def private_bus(work):
    """A D-Bus daemon of its own for the block, and an IBus address file that
    names it; yields its address and the file."""
    config = os.path.join(work, "bus.conf")
    with open(config, "w") as written:
        written.write(BUS_CONFIG % work)
    daemon = subprocess.Popen(["dbus-daemon", "--config-file", config, "--nofork",
                               "--print-address=1"],
                              stdout=subprocess.PIPE, stdin=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    try:
        address = daemon.stdout.readline().decode().strip()
        check(address, "dbus-daemon gave no address")
        address_file = os.path.join(work, "ibus-address")
        with open(address_file, "w") as written:
            written.write("IBUS_ADDRESS=%s\nIBUS_DAEMON_PID=%d\n" % (address, daemon.pid))
        yield address, address_file
    finally:
        daemon.terminate()
        daemon.wait()


def start_errors(program, env, display):
    """What kesp says on its standard error until its window shows."""
    with tempfile.TemporaryFile() as errors:
        started = subprocess.Popen([program], cwd=tempfile.gettempdir(), env=env,
                                   stdin=subprocess.DEVNULL, stderr=errors)
        try:
            Session(display).find_window("Sovrell")
        finally:
            started.kill()
            started.wait()
        errors.seek(0)
        return errors.read().decode(errors="replace")


def main():
    parser = argparse.ArgumentParser(description="Checks which input method the Linux release makes.")
    parser.add_argument("archive", help="the release .tar.gz")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as work:
        with tarfile.open(args.archive) as tar:
            member = next(m for m in tar.getmembers() if m.name.endswith("/kesp"))
            tar.extract(member, work)
        program = os.path.join(work, member.name)
        tools = os.path.join(work, "bin")
        os.makedirs(tools)
        ibus_daemon = os.path.join(tools, "ibus-daemon")
        with open(ibus_daemon, "w") as script:
            script.write("#!/bin/sh\nexit 1\n")
        os.chmod(ibus_daemon, 0o755)
        home = os.path.join(work, "home")
        os.makedirs(home)
        runtime = os.path.join(work, "run")
        os.makedirs(runtime, mode=0o700)
        with private_bus(work) as (bus, address_file), private_display() as display:
            for asked, replaced, made in CASES:
                env = display_environment(
                    display, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                    XDG_RUNTIME_DIR=runtime,
                    PATH=tools + os.pathsep + os.environ.get("PATH", "/usr/bin:/bin"),
                    DBUS_SESSION_BUS_ADDRESS=bus, IBUS_ADDRESS_FILE=address_file,
                    QT_LOGGING_RULES="qt.xkb.compose.debug=true;sovrell.input.method.info=true")
                env.pop("QT_IM_MODULE", None)
                if asked is not None:
                    env["QT_IM_MODULE"] = asked
                errors = start_errors(program, env, display)
                made_in_order = sorted((errors.find(module), module) for module in MODULES
                                       if module in errors)
                shown = [module for _, module in made_in_order]
                check(shown == made,
                      "QT_IM_MODULE=%s: kesp made %s, not %s; it said:\n%s"
                      % (asked, shown, made, errors))
                check((REPLACED in errors) == replaced,
                      "QT_IM_MODULE=%s: kesp %s that it asks for IBus's module instead"
                      % (asked, "does not say" if replaced else "says"))
    end_on_failures()
    print("Linux release: input methods as asked, IBus's where the one asked for is not "
          "carried; all checks passed")


if __name__ == "__main__":
    main()
