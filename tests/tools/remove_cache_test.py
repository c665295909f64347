"""scripts/remove-cache.sh: the cache folder's Qts, roots and half-made
folders go, and the folder with them, and nothing else of the cache; a folder
whose lock another run holds stays, is named, and the script fails.

Usage (from the clone's root):
    python3 -m tests.tools.remove_cache_test
"""
import os
import subprocess
import tempfile

from tests.support import facts
from tests.support.failures import check, end_on_failures

FOLDERS = ["qt-6.4.2-linux-static-abc", "root-linux-build-bullseye-def",
           "root-linux-desktop-bookworm-123.partial"]


def make_cache(cache):
    for folder in FOLDERS:
        os.makedirs(os.path.join(cache, "sovrell", folder, "usr", "lib"))
        with open(os.path.join(cache, "sovrell", folder, "usr", "lib", "file"), "w") as file:
            file.write("x")
    open(os.path.join(cache, "sovrell", FOLDERS[0] + ".lock"), "w").close()
    os.makedirs(os.path.join(cache, "another-program"))


def remove(cache):
    return subprocess.run(["bash", "scripts/remove-cache.sh"], cwd=facts.ROOT, capture_output=True,
                          text=True, env=dict(os.environ, XDG_CACHE_HOME=cache))


def main():
    with tempfile.TemporaryDirectory() as cache:
        make_cache(cache)
        done = remove(cache)
        check(done.returncode == 0, "the script fails: %s" % done.stderr.strip())
        check(not os.path.exists(os.path.join(cache, "sovrell")), "the cache folder stays: %s"
              % (os.listdir(os.path.join(cache, "sovrell")) if os.path.isdir(os.path.join(cache, "sovrell"))
                 else ""))
        check(os.path.isdir(os.path.join(cache, "another-program")), "another program's cache went")
        done = remove(cache)
        check(done.returncode == 0 and "Nothing to remove" in done.stdout,
              "with nothing to remove the script says %r (status %d)" % (done.stdout, done.returncode))

    with tempfile.TemporaryDirectory() as cache:
        make_cache(cache)
        held = os.path.join(cache, "sovrell", FOLDERS[1])
        holder = subprocess.Popen(["flock", held + ".lock", "-c", "echo held; read -r _"],
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        try:
            check(holder.stdout.readline() == "held\n", "the other run did not take the lock")
            done = remove(cache)
            check(done.returncode != 0, "the script succeeds with a folder left")
            check(held in done.stderr, "the script does not name the folder left: %r" % done.stderr)
            check(os.path.isfile(os.path.join(held, "usr", "lib", "file")),
                  "the folder that another run is putting together went")
            for folder in (FOLDERS[0], FOLDERS[2]):
                check(not os.path.exists(os.path.join(cache, "sovrell", folder)), "%s stays" % folder)
        finally:
            holder.stdin.close()
            holder.wait()
    end_on_failures()
    print("remove-cache: the cache goes, a folder being made stays")


if __name__ == "__main__":
    main()
