"""How scripts/qt-cache.sh changes Qt's source (patch_qt_source): the text
replaced where it stands once; a stop, naming the change and leaving the file
as it was, where the text is missing, stands twice, or the file is missing;
and nothing done where the change was made already (a kept work folder).

Usage (from the clone's root):
    python3 -m tests.tools.qt_source_patch_test
"""
import os
import subprocess
import tempfile

from tests.support import facts
from tests.support.failures import check, end_on_failures

OLD = "set(KIND REQUIRED)"
NEW = "set(KIND OPTIONAL)"

# (case, the file's text or None for no file, whether the script goes on,
# the file's text after, words of the message)
CASES = [
    ("the text once", "a\n%s\nb\n" % OLD, True, "a\n%s\nb\n" % NEW, ["made in"]),
    ("the text at the very end, no line end", "a\n" + OLD, True, "a\n" + NEW, ["made in"]),
    ("the change made already", "a\n%s\n" % NEW, True, "a\n%s\n" % NEW, ["made already"]),
    ("the text missing", "a\nset(KIND  REQUIRED)\n", False, "a\nset(KIND  REQUIRED)\n",
     ["does not hold the text", OLD]),
    ("the text twice", "%s\n%s\n" % (OLD, OLD), False, "%s\n%s\n" % (OLD, OLD), ["more than once"]),
    ("the text and the change both", "%s\n%s\n" % (OLD, NEW), True, "%s\n%s\n" % (NEW, NEW),
     ["made in"]),
    ("no such file", None, False, None, ["there is no"]),
]


def main():
    for case, text, goes_on, after, words in CASES:
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "configure.cmake")
            if text is not None:
                with open(path, "w", encoding="utf-8", newline="") as file:
                    file.write(text)
            # The change is made in a script that goes on to say so, as
            # scripts/build-qt-*.sh go on to configure Qt.
            done = subprocess.run(
                ["bash", "-c", 'set -euo pipefail; source scripts/qt-cache.sh; '
                 'patch_qt_source "the test change" "$@"; echo "went on"', "-", path, OLD, NEW],
                cwd=facts.ROOT, capture_output=True, text=True)
            went_on = done.returncode == 0 and done.stdout == "went on\n"
            check(went_on == goes_on, "%s: the script %s (status %d): %s"
                  % (case, "went on" if went_on else "stopped", done.returncode, done.stderr.strip()))
            for word in words + ["the test change"]:
                check(word in done.stderr, "%s: the message does not say %r: %r"
                      % (case, word, done.stderr.strip()))
            if after is not None:
                with open(path, encoding="utf-8", newline="") as file:
                    check(file.read() == after, "%s: the file is not as it should be after" % case)
    end_on_failures()
    print("Qt source changes: %d cases as they should be" % len(CASES))


if __name__ == "__main__":
    main()
