#!/usr/bin/env python3
"""Start-up to the first painted window, and peak memory, of Sovrell against
a Qt window of one label, on a real X display (Xvfb), in one run: medians of
several runs each, and their ratios. Also Sovrell with a weapon file of
100,000 lines. Besides the wall time, the processor time (user and system) of
each run: on a busy machine it varies less, as it leaves out the waits for a
processor.

Usage: measure_startup.py BENCH_BUILD_DIR [RUNS]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "support"))
from xvfb_display import start_xvfb  # noqa: E402


def run_once(program, env):
    """Wall time in ms from start to exit (right after the first paint), processor
    time in ms, peak RSS in MiB."""
    started = time.perf_counter()
    child = subprocess.Popen([program], env=env, cwd=os.path.dirname(program),
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    elapsed = (time.perf_counter() - started) * 1000
    if status != 0:
        raise RuntimeError("%s exited with status %d" % (program, status))
    return elapsed, (usage.ru_utime + usage.ru_stime) * 1000, usage.ru_maxrss / 1024


def weapon_file(lines):
    return "".join('"Weapon number %d",%d\r\n' % (i, i % 90 + 10) for i in range(lines))


def main():
    bench = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    work = tempfile.mkdtemp()
    server, x_display = start_xvfb()
    try:
        env = dict(os.environ, DISPLAY=x_display)
        env.pop("QT_QPA_PLATFORM", None)
        cases = {}
        label = os.path.join(work, "label", "startup_probe_label")
        os.makedirs(os.path.dirname(label))
        shutil.copy(os.path.join(bench, "bench", "startup_probe_label"), label)
        cases["one-label Qt window"] = label
        source = os.path.dirname(os.path.abspath(__file__))
        for name, weapons in (("Sovrell, sample weapon file", None),
                              ("Sovrell, 100,000 weapons", weapon_file(100000))):
            folder = os.path.join(work, str(len(cases)))
            os.makedirs(folder)
            program = os.path.join(folder, "startup_probe_sovrell")
            shutil.copy(os.path.join(bench, "bench", "startup_probe_sovrell"), program)
            if weapons is None:
                shutil.copy(os.path.join(source, "..", "data", "kesp.txt"), folder)
            else:
                with open(os.path.join(folder, "kesp.txt"), "w") as out:
                    out.write(weapons)
            # The last weapon selected, as a user who picked it would have it.
            with open(os.path.join(folder, "kesp.ini"), "w") as out:
                out.write("LASTSELECT=Weapon number 99999\r\nPCSTAMINA=120\r\n" if weapons
                          else "LASTSELECT=Shortbow\r\nPCSTAMINA=120\r\n")
            cases[name] = program

        for program in cases.values():  # warm the file cache
            run_once(program, env)
        samples = {name: [] for name in cases}
        for _ in range(runs):
            for name, program in cases.items():
                samples[name].append(run_once(program, env))

        def medians(values):
            return [statistics.median(s[i] for s in values) for i in range(3)]

        floor = medians(samples["one-label Qt window"])
        print("| start-up (%d runs each) | to first paint, median | ratio | processor time, median "
              "| ratio | peak memory, median | ratio |" % runs)
        print("| --- | --- | --- | --- | --- | --- | --- |")
        for name, values in samples.items():
            ms, cpu, mib = medians(values)
            print("| %s | %.1f ms | %.2f | %.1f ms | %.2f | %.1f MiB | %.2f |"
                  % (name, ms, ms / floor[0], cpu, cpu / floor[1], mib, mib / floor[2]))
    finally:
        server.terminate()
        server.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
