"""Runs a Windows test program under Wine as an ordinary user, for whom the
folders and files it makes read-only really refuse to be written.

    wine_unprivileged.py [--wine WINE] PROGRAM [ARGUMENT...]

Run by anyone but root, the program runs as that user in the Wine prefix that
the environment names (the windows test preset names the build's). Run as
root (as in CI), where Wine would be refused nothing, it runs as the user and
group 65534 ("nobody"), which every Debian system has, as the Linux tests
drop to the same user: in a Wine prefix of its own, made afresh in a private
folder under /tmp that the user owns (Wine uses only a prefix that its user
owns, and the build folder may lie where that user cannot reach, such as
root's home), with a copy of the program there. The folder, and Wine's server
for it, are gone when the program has ended. The exit status is the
program's. Wine runs in the environment given, which the windows preset's
tests set (cmake/WineTest.cmake)."""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

# Run by path, not as a module: the clone's root, two folders up, holds the
# user it becomes (tests/support/unprivileged.py).
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
from tests.support.unprivileged import become_unprivileged, hand_over  # noqa: E402


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine", default="wine")
    parser.add_argument("program")
    parser.add_argument("arguments", nargs=argparse.REMAINDER)
    options = parser.parse_args()

    # Wine's environment (cmake/facts.txt) is the test's, which
    # cmake/WineTest.cmake sets.
    env = dict(os.environ)
    if os.geteuid() != 0:
        return subprocess.run([options.wine, options.program, *options.arguments],
                              env=env).returncode

    home = tempfile.mkdtemp(prefix="sovrell-wine-unprivileged-", dir="/tmp")
    try:
        program = os.path.join(home, os.path.basename(options.program))
        shutil.copyfile(options.program, program)
        os.chmod(program, 0o755)
        hand_over(home)
        env.update(HOME=home, WINEPREFIX=os.path.join(home, "wineprefix"),
                   USER="nobody", LOGNAME="nobody")
        env.pop("XDG_RUNTIME_DIR", None)
        result = subprocess.run([options.wine, program, *options.arguments], env=env, cwd=home,
                                preexec_fn=become_unprivileged)
        subprocess.run(["wineserver", "-k"], env=env, cwd=home, preexec_fn=become_unprivileged,
                       stderr=subprocess.DEVNULL)
        return result.returncode
    finally:
        shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
