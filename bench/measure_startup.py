"""Start-up to the first painted window, and peak memory, of Sovrell against
a Qt window of one label and against a plain window of the same controls (Qt's
own classes with nothing of ours), on a real X display (Xvfb), in one run:
medians of several runs each, and their ratios to each of the two. Also
Sovrell with a weapon file of 100,000 lines. Besides the wall time, the
processor time (user and system) of each run: on a busy machine it varies
less, as it leaves out the waits for a processor. On Linux also the
instructions of the main thread from the start of the process to its exit,
counted once by Valgrind's callgrind: the same on every run, however busy the
machine.

With --wine the probes are the Windows ones (.exe), run under Wine in the
Wine prefix that the windows build's tests share (WINE_PREFIX in cmake/facts.txt),
whose server is kept running throughout.

Usage (from the clone's root):
    python3 -m bench.measure_startup BENCH_BUILD_DIR [RUNS] [--wine]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import tempfile
import time

from tests.support.facts import ROOT, shared_wine_prefix
from tests.support.x_and_wine import (display_environment, end_wine, fail, private_display,
                                      set_x11_driver, wine_environment)

PROBES = ("startup_probe_label", "startup_probe_plain", "startup_probe_sovrell")


def run_once(case, env, launcher):
    """Wall time in ms from start to exit (right after the first paint), processor
    time in ms, peak RSS in MiB."""
    program, arguments = case
    started = time.perf_counter()
    child = subprocess.Popen(launcher + [program] + arguments, env=env,
                             cwd=os.path.dirname(program),
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    elapsed = (time.perf_counter() - started) * 1000
    if status != 0:
        raise RuntimeError("%s exited with status %d" % (program, status))
    return elapsed, (usage.ru_utime + usage.ru_stime) * 1000, usage.ru_maxrss / 1024


def count_instructions(case, env, work):
    """Instructions of the program's main thread, start to exit, by callgrind."""
    program, arguments = case
    output = os.path.join(work, "callgrind.out")
    subprocess.run(["valgrind", "--tool=callgrind", "--separate-threads=yes",
                    "--callgrind-out-file=" + output, program] + arguments, env=env,
                   cwd=os.path.dirname(program), check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    total = None
    with open(output + "-01") as counts:  # thread 1, the main thread
        for line in counts:
            if line.startswith("summary:"):
                total = int(line.split()[1])
    for name in os.listdir(work):
        if name.startswith("callgrind.out"):
            os.remove(os.path.join(work, name))
    if total is None:
        raise RuntimeError("callgrind gave no count for %s" % program)
    return total


def probe(bench, name):
    """A probe program of the build: in its bench folder, or where the build
    puts every program (the windows-release preset)."""
    for folder in (os.path.join(bench, "bench"), bench):
        if os.path.isfile(os.path.join(folder, name)):
            return os.path.join(folder, name)
    fail("no %s in %s: build the start-up probes first (scripts/measure-performance.sh)"
         % (name, bench))


def medians(values):
    return [statistics.median(s[i] for s in values) for i in range(3)]


def print_table(samples, instructions, floor_name, runs):
    """Each program's medians and instructions, and their ratios to the floor's."""
    floor = medians(samples[floor_name])
    print("| start-up (%d runs each) | to first paint, median | ratio | processor time, median "
          "| ratio | peak memory, median | ratio |%s" % (runs, " instructions | ratio |"
                                                       if instructions else ""))
    print("| --- | --- | --- | --- | --- | --- | --- |%s" % (" --- | --- |" if instructions else ""))
    for name, values in samples.items():
        ms, cpu, mib = medians(values)
        counted = (" %.1f M | %.2f |" % (instructions[name] / 1e6,
                                          instructions[name] / instructions[floor_name])
                   if instructions else "")
        print("| %s | %.1f ms | %.2f | %.1f ms | %.2f | %.1f MiB | %.2f |%s"
              % (name, ms, ms / floor[0], cpu, cpu / floor[1], mib, mib / floor[2], counted))


def weapon_file(lines):
    return "".join('"Weapon number %d",%d\r\n' % (i, i % 90 + 10) for i in range(lines))


def main():
    parser = argparse.ArgumentParser(description="Start-up and peak memory of the window "
                                     "against a one-label Qt window and against its "
                                     "controls built plainly.")
    parser.add_argument("bench", help="the build folder of the probes")
    parser.add_argument("runs", nargs="?", type=int, default=15, help="runs of each program")
    parser.add_argument("--wine", action="store_true", help="the Windows probes, under Wine")
    args = parser.parse_args()
    bench, runs, wine = args.bench, args.runs, args.wine
    suffix = ".exe" if wine else ""
    probe(bench, "startup_probe_label" + suffix)
    launcher = ["wine"] if wine else []
    with private_display() as x_display:
        if wine:
            env = wine_environment(x_display, shared_wine_prefix(), LC_ALL="C.UTF-8")
        else:
            env = display_environment(x_display)
        measure(bench, runs, wine, suffix, launcher, env)


def measure(bench, runs, wine, suffix, launcher, env):
    work = tempfile.mkdtemp()
    try:
        if wine:
            subprocess.run(["wineboot", "-i"], env=env, check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            # Windows that no window manager manages: with none running, Wine
            # waits 2 s for one to withdraw each managed window as it closes.
            # Set for the probes alone: the tests that share the prefix need
            # their windows managed.
            for name in PROBES:
                set_x11_driver(env, program=name + suffix, Managed="N")
            # The server stays for the whole measurement (if one runs already,
            # it serves, and this does nothing).
            subprocess.run(["wineserver", "-p"], env=env)
        cases = {}
        label = os.path.join(work, "label", "startup_probe_label" + suffix)
        os.makedirs(os.path.dirname(label))
        shutil.copy(probe(bench, "startup_probe_label" + suffix), label)
        cases["one-label Qt window"] = (label, [])
        if wine:
            # Qt (6.4) asks Direct3D for the graphics card when it places a
            # plain window, not a dialog; under Wine that starts OpenGL.
            cases["one-label Qt dialog"] = (label, ["--dialog"])
        plain = os.path.join(work, "plain", "startup_probe_plain" + suffix)
        os.makedirs(os.path.dirname(plain))
        shutil.copy(probe(bench, "startup_probe_plain" + suffix), plain)
        cases["plain window of the same controls"] = (plain, [])
        for name, weapons in (("Sovrell, sample weapon file", None),
                              ("Sovrell, 100,000 weapons", weapon_file(100000))):
            folder = os.path.join(work, str(len(cases)))
            os.makedirs(folder)
            program = os.path.join(folder, "startup_probe_sovrell" + suffix)
            shutil.copy(probe(bench, "startup_probe_sovrell" + suffix), program)
            if weapons is None:
                shutil.copy(os.path.join(ROOT, "data", "kesp.txt"), folder)
            else:
                with open(os.path.join(folder, "kesp.txt"), "w") as out:
                    out.write(weapons)
            # The last weapon selected, as a user who picked it would have it.
            with open(os.path.join(folder, "kesp.ini"), "w") as out:
                out.write("LASTSELECT=Weapon number 99999\r\nPCSTAMINA=120\r\n" if weapons
                          else "LASTSELECT=Shortbow\r\nPCSTAMINA=120\r\n")
            cases[name] = (program, [])

        for case in cases.values():  # warm the file cache
            run_once(case, env, launcher)
        samples = {name: [] for name in cases}
        for _ in range(runs):
            for name, case in cases.items():
                samples[name].append(run_once(case, env, launcher))

        if wine or shutil.which("valgrind") is None:
            instructions = None
        else:
            instructions = {name: count_instructions(case, env, work)
                            for name, case in cases.items()}
        # Under Wine the floor is the dialog: Sovrell's window is one there,
        # and a plain window pays for Qt's graphics card query (Direct3D).
        label_name = "one-label Qt dialog" if wine else "one-label Qt window"
        for floor_name in (label_name, "plain window of the same controls"):
            print("\nRatios to the %s:\n" % floor_name)
            print_table(samples, instructions, floor_name, runs)
    finally:
        if wine:
            end_wine(env, kill=True)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
