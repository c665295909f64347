"""How scripts/qt-cache.sh makes Debian's fixes in Qt's source
(apply_debian_fixes): the patches of Debian's series named after a CVE, in
the series' order, and no other; nothing done twice in a kept work folder; a
stop that names the patch where one does not apply or is missing, or where
there is no series.

Usage (from the clone's root):
    python3 -m tests.tools.qt_debian_fixes_test
"""
import os
import subprocess
import tempfile

from tests.support import facts
from tests.support.failures import check, end_on_failures

ORIGINAL = "one\ntwo\nthree\n"


def patch_text(old, new):
    """A patch of qtbase/file.txt that changes the line OLD to NEW."""
    lines = ORIGINAL.splitlines()
    at = lines.index(old)
    return ("--- a/file.txt\n+++ b/file.txt\n@@ -%d +%d @@\n-%s\n+%s\n"
            % (at + 1, at + 1, old, new))


PATCHES = {
    "cve-2023-1111.diff": patch_text("one", "ONE"),
    "CVE-2024-22.patch": patch_text("three", "THREE"),
    "upstream_feature.patch": patch_text("two", "TWO"),
    "cve-2023-3333.diff": "--- a/file.txt\n+++ b/file.txt\n@@ -2 +2 @@\n-no such line\n+x\n",
}

# (case, the series' text or None for none, the fixes made (their CVEs) or
# None for a stop, the file's text after, words of the message)
CASES = [
    ("the fixes in the series' order, no other patch",
     "# fixed upstream\nCVE-2024-22.patch\nupstream_feature.patch\ncve-2023-1111.diff -p1\n"
     "# cve-2023-3333.diff\n",
     ["CVE-2024-22", "CVE-2023-1111"], "ONE\ntwo\nTHREE\n", ["CVE-2024-22.patch: made"]),
    ("a fix that does not apply", "cve-2023-1111.diff\ncve-2023-3333.diff\n", None, "ONE\ntwo\nthree\n",
     ["cve-2023-3333.diff does not apply"]),
    ("a fix that the series names and the folder lacks", "cve-2023-4444.diff\n", None, ORIGINAL,
     ["cve-2023-4444.diff: there is no"]),
    ("no series", None, None, ORIGINAL, ["there is no"]),
    ("no fix in the series", "upstream_feature.patch\n", [], ORIGINAL, []),
]


def apply(source):
    return subprocess.run(
        ["bash", "-c", 'set -euo pipefail; source scripts/qt-cache.sh; apply_debian_fixes "$1"; '
         'printf "%s\\n" "${qt_debian_fixes[@]}"', "-", source],
        cwd=facts.ROOT, capture_output=True, text=True)


def main():
    for case, series, fixes, after, words in CASES:
        with tempfile.TemporaryDirectory() as work:
            source = os.path.join(work, "source", "qtbase-everywhere-src-6.4.2")
            patches = os.path.join(work, "source", "debian", "patches")
            os.makedirs(source)
            os.makedirs(patches)
            with open(os.path.join(source, "file.txt"), "w") as file:
                file.write(ORIGINAL)
            for name, text in PATCHES.items():
                with open(os.path.join(patches, name), "w") as file:
                    file.write(text)
            if series is not None:
                with open(os.path.join(patches, "series"), "w") as file:
                    file.write(series)
            runs = [apply(source)]
            if fixes is not None:
                # Again, as in a kept work folder: made already, the same fixes.
                runs.append(apply(source))
            for run, done in enumerate(runs):
                what = "%s (run %d)" % (case, run + 1)
                if fixes is None:
                    check(done.returncode != 0, "%s: no stop" % what)
                else:
                    made = done.stdout.split()
                    check(done.returncode == 0 and made == fixes, "%s: made %s (status %d: %s),"
                          " not %s" % (what, made, done.returncode, done.stderr.strip(), fixes))
                for word in words if run == 0 else (["made already"] if fixes else []):
                    check(word in done.stderr, "%s: the message does not say %r: %r"
                          % (what, word, done.stderr.strip()))
            if after is not None:
                with open(os.path.join(source, "file.txt")) as file:
                    check(file.read() == after, "%s: the source is not as it should be after" % case)
    end_on_failures()
    print("Debian's fixes: %d cases as they should be" % len(CASES))


if __name__ == "__main__":
    main()
