"""What scripts/test.sh leaves running: nothing. Its background job (the
Linux release's Qt and roots) and every process the job started end with the
run, whether a later step fails, the run is interrupted (Ctrl+C, to the whole
process group: the job's shell ends and leaves its steps to init) or the run
alone is told to stop. The script runs in a copy of the clone whose set-up
and build steps are stand-ins: the Qt build starts a child and waits. Then scripts/cache-folder.sh's lock:
a second run waits, and says so, while the first holds a cache folder.

Usage (from the clone's root):
    python3 -m tests.tools.test_run_stop_test
"""
import os
import shutil
import signal
import subprocess
import tempfile
import time

from tests.support import facts
from tests.support.failures import check, end_on_failures

COPIED = ["scripts/test.sh", "scripts/facts.sh", "cmake/facts.txt"]

# The stand-ins: the Linux Qt's build records itself and a child and waits;
# the Windows Qt's fails once the Linux one is running.
STAND_INS = {
    "scripts/setup.sh": "exit 0\n",
    "scripts/make-debian-root.sh": "exit 0\n",
    "scripts/build-qt-linux.sh":
        'sleep 300 &\necho $! >"$MARKS/child.part"\necho $$ >"$MARKS/build.part"\n'
        'mv "$MARKS/child.part" "$MARKS/child"\nmv "$MARKS/build.part" "$MARKS/build"\nwait\n',
    "scripts/build-qt-windows.sh":
        'for _ in $(seq 200); do [ -e "$MARKS/build" ] && exit 1; sleep 0.05; done\nexit 1\n',
}

# (case, the stages asked for, the signal sent once the build is running, or
# None, and whether to the run's whole process group, as a terminal's Ctrl+C
# does, or to the run alone, as a time limit does)
CASES = [
    ("a later step fails", ["windows", "linux-release"], None, False),
    ("interrupted (Ctrl+C)", ["linux-release"], signal.SIGINT, True),
    ("told to stop", ["linux-release"], signal.SIGTERM, False),
]


def make_clone(folder):
    for path in COPIED:
        os.makedirs(os.path.join(folder, os.path.dirname(path)), exist_ok=True)
        shutil.copy(os.path.join(facts.ROOT, path), os.path.join(folder, path))
    for path, body in STAND_INS.items():
        with open(os.path.join(folder, path), "w", encoding="utf-8") as script:
            script.write("#!/usr/bin/env bash\n" + body)
        os.chmod(os.path.join(folder, path), 0o755)


def wait_for(condition, seconds=20):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if condition():
            return True
        time.sleep(0.05)
    return condition()


def running(pid):
    try:
        with open("/proc/%d/stat" % pid, encoding="utf-8") as stat:
            return stat.read().rsplit(")", 1)[1].split()[0] != "Z"
    except FileNotFoundError:
        return False


def check_case(case, stages, sent, to_group):
    with tempfile.TemporaryDirectory() as folder:
        clone = os.path.join(folder, "clone")
        marks = os.path.join(folder, "marks")
        os.makedirs(marks)
        make_clone(clone)
        # A session of its own, as a terminal gives the run a foreground group.
        run = subprocess.Popen(["bash", os.path.join(clone, "scripts", "test.sh")] + stages,
                               env=dict(os.environ, MARKS=marks, TMPDIR=folder),
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                               start_new_session=True)
        pids = []
        try:
            started = wait_for(lambda: os.path.exists(os.path.join(marks, "build")))
            check(started, "%s: the stand-in Qt build never started" % case)
            for name in ("build", "child"):
                if os.path.exists(os.path.join(marks, name)):
                    with open(os.path.join(marks, name), encoding="utf-8") as mark:
                        pids.append(int(mark.read()))
            if sent is not None and started:
                (os.killpg if to_group else os.kill)(run.pid, sent)
            status = run.wait(timeout=60)
            check(status != 0, "%s: the run succeeded" % case)
            for pid in pids:
                check(wait_for(lambda: not running(pid), 10),
                      "%s: process %d that the run started is still running" % (case, pid))
            left = [name for name in os.listdir(folder) if name.startswith("sovrell-linux")]
            check(not left, "%s: the run left its log %s" % (case, left))
        finally:
            for pid in pids:
                if running(pid):
                    os.kill(pid, signal.SIGKILL)
            if run.poll() is None:
                os.killpg(run.pid, signal.SIGKILL)
                run.wait()


def check_cache_lock():
    """A second holder of a cache folder's lock waits, saying so, until the
    first ends."""
    with tempfile.TemporaryDirectory() as folder:
        target = os.path.join(folder, "cache", "qt")
        hold = 'source scripts/cache-folder.sh; hold_cache_lock "$1"; echo held; '
        first = subprocess.Popen(["bash", "-c", hold + 'read -r _', "-", target], cwd=facts.ROOT,
                                 stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        second = None
        try:
            check(first.stdout.readline() == "held\n", "the first run did not take the lock")
            with open(os.path.join(folder, "second.err"), "w+", encoding="utf-8") as errors:
                second = subprocess.Popen(["bash", "-c", hold, "-", target], cwd=facts.ROOT,
                                          stdout=subprocess.PIPE, stderr=errors, text=True)
                said = wait_for(lambda: "waiting" in open(errors.name, encoding="utf-8").read())
                check(said, "the second run does not say that it waits for the first")
                check(second.poll() is None, "the second run went on while the first held the lock")
                first.stdin.close()
                first.wait(timeout=10)
                out, _ = second.communicate(timeout=10)
                check(out == "held\n", "the second run did not take the lock after the first")
        finally:
            for process in (first, second):
                if process is not None and process.poll() is None:
                    process.kill()
                    process.wait()


def main():
    for case, stages, sent, to_group in CASES:
        check_case(case, stages, sent, to_group)
    check_cache_lock()
    end_on_failures()
    print("test.sh: nothing left running in %d cases; a cache folder's lock waits" % len(CASES))


if __name__ == "__main__":
    main()
