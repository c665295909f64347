"""How long programs take to show their window, and the memory they hold by
then: each program started RUNS times in turn on a private X display (Xvfb),
in a folder of its own with the sample weapons, timed from the start to the
moment its window "Sovrell" can be seen, and its peak resident memory
(VmHWM) read at that moment; the medians are printed. It compares builds of
the same program, such as the Linux release (static Qt) and the release
preset (the system's Qt).

Usage (from the clone's root):
    /usr/bin/python3 -m bench.measure_window_start PROGRAM [PROGRAM...] [--runs N]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import tempfile
import time

from tests.support.facts import ROOT
from tests.support.x_and_wine import display_environment, private_display
from tests.support.x_session import Session


def peak_memory_kib(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


def one_start(program, session, x_display):
    with tempfile.TemporaryDirectory() as folder:
        shutil.copy(program, folder)
        shutil.copy(os.path.join(ROOT, "data", "kesp.txt"), folder)
        env = display_environment(x_display, LC_ALL="C.UTF-8")
        start = time.perf_counter()
        child = subprocess.Popen([os.path.join(folder, os.path.basename(program))], env=env,
                                 cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            session.find_window("Sovrell", timeout=30, interval=0.002)
            seconds = time.perf_counter() - start
            return seconds, peak_memory_kib(child.pid)
        finally:
            child.kill()
            child.wait()


def main():
    parser = argparse.ArgumentParser(description="Times the window's start of programs.")
    parser.add_argument("programs", nargs="+")
    parser.add_argument("--runs", type=int, default=11)
    args = parser.parse_args()
    results = {program: [] for program in args.programs}
    with private_display() as x_display:
        session = Session(x_display)
        for program in args.programs:  # one start each first: the files in the page cache
            one_start(program, session, x_display)
        for _ in range(args.runs):
            for program in args.programs:
                results[program].append(one_start(program, session, x_display))
    for program, runs in results.items():
        print("%-50s %7.1f ms %8.1f MiB  (%d bytes)" % (
            program, 1000 * statistics.median(r[0] for r in runs),
            statistics.median(r[1] for r in runs) / 1024, os.path.getsize(program)))


if __name__ == "__main__":
    main()
