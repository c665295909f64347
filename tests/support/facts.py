"""The facts that the Python tools share with CMake and the scripts
(cmake/facts.txt): fact(NAME), fact_list(NAME), release_name(SYSTEM),
build_folder(PRESET), the shared Wine prefix and Wine's environment."""
import os
import re

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def read_facts(path=os.path.join(ROOT, "cmake", "facts.txt")):
    """{NAME: value} of the file's facts, in its order, with {NAME} in a value
    replaced by an earlier fact in one pass; other placeholders stay."""
    facts = {}
    with open(path, encoding="utf-8", newline="\n") as lines:
        for line in lines:
            match = re.fullmatch(r"([A-Z_]+)=(.*)", line.rstrip("\n"))
            if match:
                facts[match[1]] = re.sub(r"\{([A-Z_]+)\}",
                                         lambda ref: facts.get(ref[1], ref[0]), match[2])
    return facts


FACTS = read_facts()


def fact(name, **fill):
    """The fact NAME, with each {PLACEHOLDER} given as PLACEHOLDER=value filled in;
    LookupError for a name that is no fact."""
    if name not in FACTS:
        raise LookupError("no fact %s in cmake/facts.txt" % name)
    value = FACTS[name]
    for placeholder, filling in fill.items():
        value = value.replace("{%s}" % placeholder, filling)
    return value


def split_list(value):
    """The items of a list value, which single spaces separate."""
    return re.findall(r"[^ \t]+", value)


def fact_list(name):
    """The items of the list NAME."""
    return split_list(fact(name))


def release_name(system):
    """A release archive's name without .tar.gz or .zip, and its folder's, for
    SYSTEM (linux or windows)."""
    return fact("RELEASE_NAME", SYSTEM=system)


def build_folder(preset):
    """The folder, from the clone, where PRESET builds."""
    return fact("BUILD_FOLDER", PRESET=preset)


def shared_wine_prefix():
    """The Wine prefix that the Windows build's tests and the tools share."""
    return os.path.join(ROOT, fact("WINE_PREFIX"))


def wine_variables():
    """{NAME: value} of the environment that Windows programs run in under Wine."""
    return dict(item.split("=", 1) for item in fact_list("WINE_ENVIRONMENT"))
