"""The reviewed list of what kesp.exe imports from Windows
(tests/packaging/kesp_imports.txt) and the check of an import table against
it and against the oldest Windows the release runs on. A line is

    library  function  since  [use-since  the use]

where since is the Windows that brought the function (7, 8, 8.1 or 10-YYMM)
and, when the program uses it in a way that a later Windows brought (a flag,
a value of an argument), use-since is that Windows and the rest of the line
names the use: the function then counts from the later of the two."""
import os

from tests.support.facts import ROOT
from tests.support.failures import check

REVIEWED_IMPORTS = os.path.join(ROOT, "tests", "packaging", "kesp_imports.txt")

# Windows versions as (major, minor, build): the build counts within Windows 10.
WINDOWS_7 = (6, 1, 0)
WINDOWS_8 = (6, 2, 0)
WINDOWS_8_1 = (6, 3, 0)
WINDOWS_10_BUILDS = {"1507": 10240, "1511": 10586, "1607": 14393, "1703": 15063,
                     "1709": 16299, "1803": 17134, "1809": 17763, "1903": 18362,
                     "1909": 18363, "2004": 19041}


def windows_10(version):
    return (10, 0, WINDOWS_10_BUILDS[version])


def windows_version(name):
    """The version of a Windows named as the reviewed list names them: 7, 8,
    8.1 or 10-YYMM."""
    if name.startswith("10-"):
        return windows_10(name[3:])
    return {"7": WINDOWS_7, "8": WINDOWS_8, "8.1": WINDOWS_8_1}[name]


def version_name(version):
    for name, build in WINDOWS_10_BUILDS.items():
        if version == (10, 0, build):
            return "Windows 10 version " + name
    return {WINDOWS_7: "Windows 7", WINDOWS_8: "Windows 8", WINDOWS_8_1: "Windows 8.1"}[version]


def read_reviewed_imports(path=REVIEWED_IMPORTS):
    """{(library, function): (the Windows it needs, why)} of the reviewed
    list, where why names the use that raises it, or is empty; # begins a
    remark. Libraries are compared in lower case."""
    reviewed = {}
    with open(path, encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            if len(words) < 3 or len(words) == 4:
                raise ValueError("%s:%d: not \"library function since [use-since the use]\": %r"
                                 % (path, number, line))
            library, function, since = words[:3]
            needs, why = windows_version(since), ""
            if len(words) >= 5:
                use_since = windows_version(words[3])
                if use_since <= needs:
                    raise ValueError("%s:%d: the use does not come after the function: %r"
                                     % (path, number, line))
                needs, why = use_since, " ".join(words[4:])
            reviewed[(library.lower(), function)] = (needs, why)
    return reviewed


def check_imports(imports, floor, floor_name, reviewed):
    """Each import reviewed, none newer than the floor, counting the uses that
    raise a function; the list holds no import that kesp.exe no longer has,
    so that it stays the program's."""
    list_name = os.path.relpath(REVIEWED_IMPORTS, ROOT)
    check(len(imports) > 0, "kesp.exe imports nothing: its import table was not read")
    unreviewed = sorted(set(imports) - set(reviewed))
    check(not unreviewed, "kesp.exe imports what no one has reviewed: look up the Windows that "
          "brought each and add it to %s: %s"
          % (list_name, ", ".join("%s!%s" % item for item in unreviewed)))
    gone = sorted(set(reviewed) - set(imports))
    check(not gone, "%s lists what kesp.exe no longer imports: %s"
          % (list_name, ", ".join("%s!%s" % item for item in gone)))
    newer = []
    for library, function in sorted(set(imports) & set(reviewed)):
        needs, why = reviewed[(library, function)]
        if needs > floor:
            newer.append("%s!%s (%s%s)" % (library, function, version_name(needs),
                                           ", for " + why if why else ""))
    check(not newer, "kesp.exe imports what %s lacks, which its guide says it runs on: %s"
          % (floor_name, ", ".join(newer)))
