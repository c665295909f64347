"""The Linux release on a system that did not build it: a Debian root with a
desktop's libraries and nothing of Qt (scripts/make-debian-root.sh
linux-desktop SUITE), in which the unpacked archive's kesp starts through
Bubblewrap, on the caller's X display, under a Japanese UTF-8 locale, with its
own session bus and accessibility bus, as a desktop with a screen reader
gives them. The root itself is never written.

With base_converters, the root's C library has only the converters of a
minimal system (BASE_CONVERTERS: glibc without its optional ones, as Fedora
without glibc-gconv-extra or a slim container has it): a copy of the root's
gconv folder that holds only them is laid over the root's."""
import os
import re
import shutil
import subprocess
import tarfile
import time

from tests.support.x_and_wine import fail

# A weapon whose name is written in Shift-JIS, as a Japanese Windows writes
# kesp.txt; under a UTF-8 locale it shows decoded as code page 932.
SHIFT_JIS_LINE = "ロングボウ,40\r\n".encode("cp932")
SHIFT_JIS_NAME = "ロングボウ"
# Weapons of the sample kesp.txt, the last one in UTF-8.
SAMPLE_NAMES = ("Shortbow", "Hunting Bow", "弓")

# The C library's converters that every system keeps (UTF-8 and ASCII are
# built into it), as the files of its gconv folder name them.
BASE_CONVERTERS = ("UTF-7", "UTF-16", "UTF-32", "UNICODE", "ISO8859-1", "ISO8859-15", "CP1252")
GCONV = "/usr/lib/x86_64-linux-gnu/gconv"

# Started inside the root: the session bus, the accessibility bus (switched
# on, as a screen reader does), then the program.
START = """
dbus-daemon --session --address=unix:path=/run/sovrell/bus --nofork --nopidfile 2>/dev/null &
export DBUS_SESSION_BUS_ADDRESS=unix:path=/run/sovrell/bus
while [ ! -S /run/sovrell/bus ]; do sleep 0.1; done
/usr/libexec/at-spi-bus-launcher --launch-immediately --a11y=1 2>/dev/null &
until dbus-send --session --dest=org.freedesktop.DBus --print-reply /org/freedesktop/DBus \\
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q true; do
  sleep 0.1
done
exec "$0"
"""


def base_gconv(root, folder):
    """Makes folder a gconv folder of the root's C library with only the
    BASE_CONVERTERS: their modules, the lines of the root's configuration
    that name them, and the cache that the root's own iconvconfig makes of
    that. Checks inside the root that it converts from CP1252 and no longer
    from CP932."""
    os.makedirs(folder)
    kept, lines = set(), []
    configuration = [os.path.join(root, GCONV.lstrip("/"), "gconv-modules")]
    extra = os.path.join(root, GCONV.lstrip("/"), "gconv-modules.d")
    if os.path.isdir(extra):
        configuration += [os.path.join(extra, name) for name in sorted(os.listdir(extra))]
    modules = []
    for path in configuration:
        with open(path) as config:
            modules += [line.split() for line in config if line.split()[:1] == ["module"]]
    for fields in modules:
        if fields[3] in BASE_CONVERTERS:
            kept.update(name for name in fields[1:3] if name != "INTERNAL")
            lines.append("\t".join(fields))
    for path in configuration:
        with open(path) as config:
            lines += ["\t".join(line.split()) for line in config
                      if line.split()[:1] == ["alias"] and line.split()[2] in kept]
    with open(os.path.join(folder, "gconv-modules"), "w") as config:
        config.write("\n".join(sorted(lines)) + "\n")
    for name in BASE_CONVERTERS:
        shutil.copy2(os.path.join(root, GCONV.lstrip("/"), name + ".so"), folder)
    inside = ["bwrap", "--ro-bind", root, "/", "--bind", folder, GCONV, "--dev", "/dev",
              "--proc", "/proc", "--unshare-pid", "--die-with-parent", "--clearenv",
              "--setenv", "PATH", "/usr/sbin:/usr/bin:/sbin:/bin"]
    subprocess.run(inside + ["iconvconfig"], check=True)

    def converts(charset):
        return subprocess.run(inside + ["iconv", "-f", charset, "-t", "UTF-8"],
                              stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL).returncode == 0

    if not converts("CP1252") or converts("CP932"):
        fail("the root's C library with only %s still converts from CP932, or no longer"
             " from CP1252" % ", ".join(BASE_CONVERTERS))


def with_this_user(root, work, name):
    """A copy, in work, of the root's /etc/NAME (passwd or group) that also
    names the user and group that run the program there (player), unless
    it does already: the session bus refuses to start for a user that the
    system does not know, which any user but root is in a Debian root."""
    with open(os.path.join(root, "etc", name)) as accounts:
        lines = accounts.read().splitlines()
    number = os.getuid() if name == "passwd" else os.getgid()
    if not any(line.split(":")[2:3] == [str(number)] for line in lines):
        lines.append("player:x:%d:%d::/home/player:/bin/sh" % (number, os.getgid())
                     if name == "passwd" else "player:x:%d:" % number)
    copy = os.path.join(work, name)
    with open(copy, "w") as accounts:
        accounts.write("\n".join(lines) + "\n")
    return copy


class ReleaseRoot:
    def __init__(self, root, work, base_converters=False):
        if not os.path.isfile(os.path.join(root, "etc", "debian_version")):
            fail("%s is not a Debian root (scripts/make-debian-root.sh linux-desktop SUITE)"
                 % root)
        self.root = root
        self.gconv = None
        if base_converters:
            self.gconv = os.path.join(work, "gconv")
            base_gconv(root, self.gconv)
        self.home = os.path.join(work, "home")
        self.run = os.path.join(work, "run")
        self.tmp = os.path.join(work, "tmp")
        os.makedirs(self.home)
        os.makedirs(self.run, mode=0o700)
        os.makedirs(self.tmp, mode=0o700)
        self.machine_id = os.path.join(work, "machine-id")
        with open(self.machine_id, "w") as machine_id:
            machine_id.write(os.urandom(16).hex() + "\n")
        self.accounts = {name: with_this_user(root, work, name) for name in ("passwd", "group")}

    def unpack(self, archive):
        """Unpacks the archive into the user's home folder; returns the one
        folder it holds, with a Shift-JIS name added to its weapons."""
        with tarfile.open(archive) as tar:
            tops = {name.split("/")[0] for name in tar.getnames()}
            if len(tops) != 1:
                fail("%s holds %s, not one folder" % (archive, sorted(tops)))
            tar.extractall(self.home, filter="tar") if hasattr(tarfile, "tar_filter") \
                else tar.extractall(self.home)
        folder = os.path.join(self.home, tops.pop())
        with open(os.path.join(folder, "kesp.txt"), "ab") as weapons:
            weapons.write(SHIFT_JIS_LINE)
        return folder

    def command(self, folder, display):
        """The command that starts the folder's kesp inside the root, and its
        environment."""
        inside = os.path.join("/home/player", os.path.relpath(folder, self.home), "kesp")
        # Each start gets buses of its own: no socket of an earlier one left.
        for private in (self.run, self.tmp):
            shutil.rmtree(private)
            os.makedirs(private, mode=0o700)
        command = [
            "bwrap", "--ro-bind", self.root, "/", "--dev", "/dev", "--proc", "/proc",
            "--bind", self.tmp, "/tmp", "--tmpfs", "/run", "--tmpfs", "/home",
            "--bind", "/tmp/.X11-unix", "/tmp/.X11-unix",
            "--bind", self.run, "/run/sovrell", "--bind", self.home, "/home/player",
            "--tmpfs", "/var/lib/dbus", "--ro-bind", self.machine_id, "/var/lib/dbus/machine-id",
            "--ro-bind", self.accounts["passwd"], "/etc/passwd",
            "--ro-bind", self.accounts["group"], "/etc/group",
            *(["--ro-bind", self.gconv, GCONV] if self.gconv else []),
            "--unshare-pid", "--die-with-parent", "--clearenv",
            "--setenv", "PATH", "/usr/bin:/bin", "--setenv", "HOME", "/home/player",
            "--setenv", "LC_ALL", "ja_JP.UTF-8", "--setenv", "DISPLAY", display,
            "--setenv", "XDG_RUNTIME_DIR", "/run/sovrell",
            "/bin/sh", "-c", START, inside]
        return command, dict(os.environ)

    def accessible_names(self):
        """The names that the program shows on the accessibility bus, as a
        screen reader reads them: every object under the application."""
        import dbus  # python3-dbus (scripts/setup.sh --test)
        session = dbus.bus.BusConnection("unix:path=" + os.path.join(self.run, "bus"))
        address = session.get_object("org.a11y.Bus", "/org/a11y/bus").GetAddress(
            dbus_interface="org.a11y.Bus")
        # The bus's socket as seen from outside the root.
        inside = {"/run/sovrell/": self.run + "/", "/tmp/": self.tmp + "/"}
        address = re.sub(r"path=(/run/sovrell/|/tmp/)",
                         lambda match: "path=" + inside[match.group(1)], str(address))
        bus = dbus.bus.BusConnection(address)
        accessible = "org.a11y.atspi.Accessible"

        def children(name, path):
            return bus.get_object(name, path).GetChildren(dbus_interface=accessible)

        def name_of(name, path):
            return str(bus.get_object(name, path).Get(
                accessible, "Name", dbus_interface="org.freedesktop.DBus.Properties"))

        names = []
        for app_name, app_path in children("org.a11y.atspi.Registry",
                                           "/org/a11y/atspi/accessible/root"):
            if name_of(app_name, app_path) != "kesp":
                continue
            waiting = [(app_name, app_path)]
            while waiting and len(names) < 2000:
                here = waiting.pop()
                names.append(name_of(*here))
                waiting.extend((str(n), str(p)) for n, p in children(*here))
        return names

    def check_accessible_weapons(self):
        """The weapons, the Shift-JIS one among them, reach the accessibility
        bus; waits a while for the program to register there."""
        deadline = time.time() + 20
        names = []
        while time.time() < deadline:
            try:
                names = self.accessible_names()
            except Exception as error:  # the bus or the program not there yet
                names = ["(%s)" % error]
            if all(n in names for n in SAMPLE_NAMES + (SHIFT_JIS_NAME,)):
                return
            time.sleep(0.5)
        fail("the accessibility bus does not show the weapons %s; it shows %s"
             % (SAMPLE_NAMES + (SHIFT_JIS_NAME,), names[:60]))
