"""The reviewed import list's rules (tests/packaging/reviewed_imports.py),
without a kesp.exe: a use named after a function raises the Windows it
needs, and the floor check counts it; a line of another shape stops the
reading; and the project's own list reads, with the uses that the program's
calls make (ToUnicodeEx's flag 0x4, Windows 10 version 1607).

Usage (from the clone's root):
    python3 -m tests.packaging.reviewed_imports_test
"""
import os
import tempfile

from tests.packaging import reviewed_imports
from tests.packaging.reviewed_imports import check_imports, read_reviewed_imports, windows_10
from tests.support import failures
from tests.support.failures import check, end_on_failures

LIST = """# a remark
user32.dll  Plain       7
USER32.dll  Raised      7        10-1709  flag 0x8 (a later flag)   # a remark
user32.dll  Newer       10-1803
"""
IMPORTS = [("user32.dll", "Plain"), ("user32.dll", "Raised"), ("user32.dll", "Newer")]

# (case, the floor, the words that the failure must hold, or None for none)
FLOORS = [
    ("below the raised use", "1703", ["Raised", "Windows 10 version 1709", "flag 0x8 (a later flag)",
                                      "Newer"]),
    ("at the raised use", "1709", ["Newer"]),
    ("at the newest", "1803", None),
]

# (case, a line that the reading refuses)
REFUSED = [
    ("a use without its words", "user32.dll  Raised  7  10-1709\n"),
    ("a use no later than the function", "user32.dll  Raised  10-1709  10-1607  flag 0x4\n"),
    ("two words", "user32.dll  Raised\n"),
]


def write(folder, text):
    path = os.path.join(folder, "imports.txt")
    with open(path, "w", encoding="utf-8") as file:
        file.write(text)
    return path


def found_failures(floor, reviewed):
    before = list(failures.failures)
    check_imports(IMPORTS, windows_10(floor), "the floor", reviewed)
    said = failures.failures[len(before):]
    del failures.failures[len(before):]
    return said


def main():
    with tempfile.TemporaryDirectory() as folder:
        reviewed = read_reviewed_imports(write(folder, LIST))
        check(reviewed[("user32.dll", "Raised")] == (windows_10("1709"), "flag 0x8 (a later flag)"),
              "a raised use reads as %r" % (reviewed.get(("user32.dll", "Raised")),))
        for case, floor, words in FLOORS:
            said = found_failures(floor, reviewed)
            if words is None:
                check(not said, "%s: the check fails: %s" % (case, said))
                continue
            check(len(said) == 1, "%s: the check says %s, not one failure" % (case, said))
            for word in words:
                check(any(word in line for line in said), "%s: the failure does not name %r: %s"
                      % (case, word, said))
        check(not any("Plain" in line for line in found_failures("1703", reviewed)),
              "a function of Windows 7 fails a floor of Windows 10")
        for case, line in REFUSED:
            try:
                read_reviewed_imports(write(folder, LIST + line))
                check(False, "%s: the line is read: %r" % (case, line))
            except ValueError:
                pass

    project = read_reviewed_imports(reviewed_imports.REVIEWED_IMPORTS)
    check(project.get(("user32.dll", "ToUnicodeEx"), (None,))[0] == windows_10("1607"),
          "the project's list does not count ToUnicodeEx's flag 0x4 from Windows 10 version 1607")
    end_on_failures()
    print("reviewed imports: uses that raise a function counted; %d functions in the project's list"
          % len(project))


if __name__ == "__main__":
    main()
