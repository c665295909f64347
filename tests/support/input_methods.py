"""A user's desktop session with a Japanese input method, on a private X
display: a folder of the session's own (its HOME, XDG folders and temporary
folder), a private D-Bus session bus, and the input method's daemon with the
Anthy engine active, everything run as an ordinary user
(tests/support/unprivileged.py). Two input methods: IBus, and Fcitx 5 with a
profile whose active input method is Anthy. A program started in the session
gets Qt's module for the input method (QT_IM_MODULE).

    with InputMethodSession(IBUS, display) as session:
        program = session.start([...])

When the block ends, every process the session started is ended: each runs
in a process group of its own, which is ended as a whole (the daemons start
their engines as children)."""
import os
import shutil
import signal
import subprocess
import tempfile
import time

from tests.support.unprivileged import hand_over, unprivileged_start

# A session bus of the session's own: no service is started on demand, so
# nothing runs that the session did not start itself.
BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%s</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""

# How long a daemon may take to be ready.
READY_SECONDS = 20


class InputMethod:
    """An input method's set-up: its name, Qt's module for it, the programs
    it needs, and how its daemon starts and is seen ready."""

    name = None
    qt_module = None
    programs = ()

    def configure(self, session):
        """Writes the input method's settings into the session's folder."""

    def start(self, session):
        """Starts the daemon and waits until the engine is active."""
        raise NotImplementedError


class IBus(InputMethod):
    name = "IBus"
    qt_module = "ibus"
    programs = ("ibus-daemon", "ibus")
    components = "/usr/share/ibus/component/anthy.xml"

    # Anthy starts in its Latin mode, which passes keys on untouched: in the
    # session's settings (GLib's key file, in the session's folder), it starts
    # in Hiragana.
    SETTINGS = """[org/freedesktop/ibus/engine/anthy/common]
input-mode=0
"""

    def configure(self, session):
        # The daemon writes its address to this file, where Qt's module and the
        # ibus command read it (else a file named after the system's machine
        # ID, which a bare root may lack).
        session.env["IBUS_ADDRESS_FILE"] = os.path.join(session.folder, "ibus-address")
        folder = os.path.join(session.config, "glib-2.0", "settings")
        os.makedirs(folder)
        with open(os.path.join(folder, "keyfile"), "w") as settings:
            settings.write(self.SETTINGS)

    def start(self, session):
        # No panel, emoji picker or settings service: the daemon and the engine
        # alone.
        session.start(["ibus-daemon", "--panel=disable", "--emoji-extension=disable",
                       "--config=disable", "--cache=none"])

        def engine_is_anthy():
            session.run(["ibus", "engine", "anthy"])
            return session.run(["ibus", "engine"]).strip() == "anthy"
        session.wait_for(engine_is_anthy, "IBus's engine to be Anthy")


class Fcitx5(InputMethod):
    name = "Fcitx 5"
    qt_module = "fcitx"
    programs = ("fcitx5", "fcitx5-remote")
    components = "/usr/share/fcitx5/addon/anthy.conf"

    # One group whose input methods are the keyboard and Anthy; every new
    # input context is active, so uses Anthy, not the keyboard.
    PROFILE = """[Groups/0]
Name=Default
Default Layout=us
DefaultIM=anthy

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=anthy
Layout=

[GroupOrder]
0=Default
"""
    CONFIG = """[Behavior]
ActiveByDefault=True
ShareInputState=All
"""
    # The addons the session needs: the X connection, the D-Bus front end that
    # Qt's module talks to, the keyboard and Anthy (not the IBus or XIM front
    # ends, through which a program might get the text another way).
    ADDONS = "xcb,dbus,dbusfrontend,keyboard,anthy"

    def configure(self, session):
        folder = os.path.join(session.config, "fcitx5")
        os.makedirs(folder)
        with open(os.path.join(folder, "profile"), "w") as profile:
            profile.write(self.PROFILE)
        with open(os.path.join(folder, "config"), "w") as config:
            config.write(self.CONFIG)

    def start(self, session):
        session.start(["fcitx5", "--disable=all", "--enable=" + self.ADDONS])

        def anthy_is_current():
            return session.run(["fcitx5-remote", "-n"]).strip() == "anthy"
        session.wait_for(anthy_is_current, "Fcitx 5's input method to be Anthy")


class Fcitx5WithIBusFrontEnd(Fcitx5):
    """Fcitx 5 as its desktops start it, serving IBus's protocol too: Qt's own
    Fcitx 5 module asked for (QT_IM_MODULE=fcitx), which a program without
    that module (the static release) answers by asking for IBus's."""

    name = "Fcitx 5 with its IBus front end"
    ADDONS = Fcitx5.ADDONS + ",ibusfrontend"


IBUS = IBus()
FCITX5 = Fcitx5()
FCITX5_IBUS = Fcitx5WithIBusFrontEnd()
INPUT_METHODS = {"ibus": IBUS, "fcitx5": FCITX5, "fcitx5-ibus": FCITX5_IBUS}


def missing_parts(method):
    """What this system lacks for the input method, as a sentence, or None."""
    missing = [p for p in method.programs if not shutil.which(p)]
    if not os.path.exists(method.components):
        missing.append(method.components)
    if not shutil.which("dbus-daemon"):
        missing.append("dbus-daemon")
    return ", ".join(missing) or None


class InputMethodSession:
    def __init__(self, method, display, locale="ja_JP.UTF-8"):
        self.method = method
        self.display = display
        self.locale = locale
        self.groups = []

    def __enter__(self):
        self.folder = tempfile.mkdtemp(prefix="sovrell-input-method-")
        self.log = tempfile.TemporaryFile()
        try:
            self.config = os.path.join(self.folder, ".config")
            self.env = self._environment()
            for name in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                         "XDG_STATE_HOME", "XDG_RUNTIME_DIR", "TMPDIR"):
                os.makedirs(self.env[name], mode=0o700)
            self.method.configure(self)
            bus_config = os.path.join(self.folder, "bus.conf")
            with open(bus_config, "w") as config:
                config.write(BUS_CONFIG % self.env["XDG_RUNTIME_DIR"])
            hand_over(self.folder)
            self._start_bus(bus_config)
            self.method.start(self)
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *_):
        for group in reversed(self.groups):
            end_group(group)
        self.groups.clear()
        self.log.close()
        shutil.rmtree(self.folder, ignore_errors=True)

    def logged(self):
        """What the session's programs have written so far."""
        self.log.seek(0)
        return self.log.read().decode(errors="replace")

    def _environment(self):
        env = {name: value for name, value in os.environ.items()
               if not name.startswith(("XDG_", "DBUS_", "QT_", "IBUS_", "GTK_", "XMODIFIERS",
                                       "LC_", "LANG"))}
        env.update(DISPLAY=self.display, HOME=self.folder, USER="nobody", LOGNAME="nobody",
                   LANG=self.locale, TMPDIR=os.path.join(self.folder, "tmp"),
                   XDG_CONFIG_HOME=self.config,
                   XDG_DATA_HOME=os.path.join(self.folder, ".local", "share"),
                   XDG_CACHE_HOME=os.path.join(self.folder, ".cache"),
                   XDG_STATE_HOME=os.path.join(self.folder, ".local", "state"),
                   XDG_RUNTIME_DIR=os.path.join(self.folder, "run"),
                   # The engines' settings are read from a file in the
                   # session's folder, not from a dconf database of the user's.
                   GSETTINGS_BACKEND="keyfile",
                   QT_IM_MODULE=self.method.qt_module)
        return env

    def _start_bus(self, config):
        bus = self.start(["dbus-daemon", "--config-file=" + config, "--nofork",
                          "--print-address=1"], stdout=subprocess.PIPE)
        address = bus.stdout.readline().decode().strip()
        if not address:
            raise RuntimeError("the session bus did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address

    def start(self, command, **options):
        """Starts the command in the session, as the ordinary user, in a
        process group of its own that the session ends. What it writes goes
        to the session's log, unless the options say otherwise."""
        options.setdefault("stdout", self.log)
        options.setdefault("stderr", self.log)
        process = subprocess.Popen(command, env=self.env, cwd=self.folder,
                                   preexec_fn=unprivileged_start(), start_new_session=True,
                                   **options)
        self.groups.append(process)
        return process

    def run(self, command):
        """Runs a short command in the session; its output, or "" when it
        fails."""
        result = subprocess.run(command, env=self.env, cwd=self.folder,
                                preexec_fn=unprivileged_start(), stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL, timeout=10)
        return result.stdout.decode(errors="replace") if result.returncode == 0 else ""

    def wait_for(self, condition, what):
        deadline = time.time() + READY_SECONDS
        while not condition():
            if time.time() > deadline:
                raise RuntimeError("waited %d s for %s" % (READY_SECONDS, what))
            time.sleep(0.2)


def end_group(process):
    """Ends the process and the group it leads, asking first."""
    for sig, patience in ((signal.SIGTERM, 5), (signal.SIGKILL, 5)):
        try:
            os.killpg(process.pid, sig)
        except ProcessLookupError:
            break
        deadline = time.time() + patience
        while time.time() < deadline:
            process.poll()
            try:
                os.killpg(process.pid, 0)
            except ProcessLookupError:
                break
            time.sleep(0.05)
        else:
            continue
        break
    if process.poll() is None:
        process.wait()
    if process.stdout:
        process.stdout.close()
