"""The facts of cmake/facts.txt, and those of a sample file written to trip
the readers up, read through all three readers, CMake's (cmake/Facts.cmake),
the shell's (scripts/facts.sh) and Python's (tests/support/facts.py): every
value, every list's items and the names filled in for each system and preset
must come out the same; and CMakePresets.json must build where BUILD_FOLDER
says. Each reader, asked for a fact that the file does not hold, fails and
names it, where asking for one that it holds gives its value. Every
difference is reported.

Usage (from the clone's root):
    python3 -m tests.tools.facts_test [CMAKE]
"""
import json
import os
import subprocess
import sys

from tests.support import facts

SAMPLE = os.path.join(facts.ROOT, "tests", "tools", "facts_sample.txt")
SYSTEMS = ("linux", "windows")
PRESETS = ("dev", "windows", "windows-release", "linux-release")


def python_lines(path):
    """What the Python reader gives, in the form that the other two print."""
    read = facts.read_facts(path)
    lines = ["%s=%s" % item for item in read.items()]
    for name, value in read.items():
        lines += ["%s[]=%s" % (name, item) for item in facts.split_list(value)]
    fill = {"RELEASE_NAME": ("release_name", "SYSTEM", SYSTEMS),
            "BUILD_FOLDER": ("build_folder", "PRESET", PRESETS)}
    for name, (function, placeholder, values) in fill.items():
        for value in values:
            filled = read.get(name, "").replace("{%s}" % placeholder, value)
            lines.append("%s(%s)=%s" % (function, value, filled))
    return lines


def reader_lines(command, env):
    done = subprocess.run(command, cwd=facts.ROOT, env=env, capture_output=True, text=True)
    if done.returncode != 0:
        return None, done.stderr
    # CMake's message() writes to the standard error.
    return (done.stdout + done.stderr).splitlines(), ""


def compare(path, cmake, failures):
    env = dict(os.environ, SOVRELL_FACTS_FILE=path)
    expected = python_lines(path)
    readers = {
        "cmake/Facts.cmake": [cmake, "-DSOVRELL_FACTS_FILE=" + path, "-P",
                              os.path.join("cmake", "PrintFacts.cmake")],
        "scripts/facts.sh": ["bash", "-c", "source scripts/facts.sh && print_facts"],
    }
    for reader, command in readers.items():
        lines, error = reader_lines(command, env)
        if lines is None:
            failures.append("%s: %s fails: %s" % (os.path.basename(path), reader, error.strip()))
            continue
        for index in range(max(len(lines), len(expected))):
            theirs = lines[index] if index < len(lines) else "(nothing)"
            ours = expected[index] if index < len(expected) else "(nothing)"
            if theirs != ours:
                failures.append("%s: %s gives %r where tests/support/facts.py gives %r"
                                % (os.path.basename(path), reader, theirs, ours))


def check_presets(failures):
    with open(os.path.join(facts.ROOT, "CMakePresets.json"), encoding="utf-8") as presets:
        configure = json.load(presets)["configurePresets"]
    base = [preset for preset in configure if preset["name"] == "base"]
    binary_dir = base[0].get("binaryDir") if base else None
    expected = "${sourceDir}/" + facts.fact("BUILD_FOLDER", PRESET="${presetName}")
    if binary_dir != expected:
        failures.append("CMakePresets.json builds in %r, BUILD_FOLDER says %r" % (binary_dir, expected))


def check_unknown_names(cmake, failures):
    """Each reader refuses a name that is no fact, naming it, and gives a known
    one (which shows that the question itself was well put)."""
    def shell(call):
        return ["bash", "-c", "set -e; source scripts/facts.sh; %s" % call]

    askers = {
        "fact": lambda name: shell("fact %s" % name),
        "fact_list": lambda name: shell("fact_list %s" % name),
        "fact_array": lambda name: shell('fact_array items %s; printf "%%s\\n" "${items[@]}"' % name),
        "sovrell_fact": lambda name: [cmake, "-DSOVRELL_FACT=" + name, "-P",
                                      os.path.join("cmake", "PrintFacts.cmake")],
        "facts.fact": lambda name: [sys.executable, "-c",
                                    "from tests.support.facts import fact; print(fact(%r))" % name],
    }
    for reader, ask in askers.items():
        known = subprocess.run(ask("VERSION"), cwd=facts.ROOT, capture_output=True, text=True)
        if known.returncode != 0 or facts.fact("VERSION") not in known.stdout + known.stderr:
            failures.append("%s does not give the fact VERSION: %s" % (reader, known.stderr.strip()))
        unknown = subprocess.run(ask("NO_SUCH_FACT"), cwd=facts.ROOT, capture_output=True, text=True)
        if unknown.returncode == 0:
            failures.append("%s gives %r for NO_SUCH_FACT and succeeds" % (reader, unknown.stdout))
        elif "no fact NO_SUCH_FACT" not in unknown.stderr:
            failures.append("%s fails for NO_SUCH_FACT without naming it: %s" % (reader, unknown.stderr.strip()))


def main():
    cmake = sys.argv[1] if len(sys.argv) > 1 else "cmake"
    failures = []
    for path in (os.path.join(facts.ROOT, "cmake", "facts.txt"), SAMPLE):
        compare(path, cmake, failures)
    check_presets(failures)
    check_unknown_names(cmake, failures)
    if failures:
        sys.exit("FAIL: " + "\nFAIL: ".join(failures))
    print("facts: the three readers agree on cmake/facts.txt and %s" % os.path.relpath(SAMPLE, facts.ROOT))


if __name__ == "__main__":
    main()
