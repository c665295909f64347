"""The facts that the Python tools share with CMake and the scripts
(cmake/facts.txt): fact(NAME), release_name(SYSTEM) and the shared Wine
prefix."""
import os
import re

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def _read_facts():
    facts = {}
    with open(os.path.join(ROOT, "cmake", "facts.txt"), encoding="utf-8") as lines:
        for line in lines:
            match = re.fullmatch(r"([A-Z_]+)=(.*)", line.rstrip("\n"))
            if match:
                # {NAME} stands for an earlier fact; other placeholders stay.
                facts[match[1]] = re.sub(r"\{([A-Z_]+)\}",
                                         lambda ref: facts.get(ref[1], ref[0]), match[2])
    return facts


FACTS = _read_facts()


def fact(name):
    """The fact NAME."""
    return FACTS[name]


def release_name(system):
    """A release archive's name without .tar.gz or .zip, and its folder's, for
    SYSTEM (linux or windows)."""
    return fact("RELEASE_NAME").replace("{SYSTEM}", system)


def shared_wine_prefix():
    """The Wine prefix that the Windows build's tests and the tools share."""
    return os.path.join(ROOT, fact("WINE_PREFIX"))
