"""Which mirror a Debian root is fetched from (scripts/debian-mirror.sh): a
suite's address as its fact gives it, or, for "system", the first Debian
mirror of the computer's package sources, in either of apt's formats; a stop
that names the fact to set where there is none.

Usage (from the clone's root):
    python3 -m tests.tools.debian_mirror_test
"""
import os
import subprocess
import tempfile

from tests.support import facts
from tests.support.failures import check, end_on_failures

FACTS = """\
ROOT_MIRROR_OLD=http://archive.example/debian
ROOT_MIRROR_NEW=system
"""

SECURITY = """\
Types: deb
URIs: http://mirror.example/debian-security
Suites: new-security
Components: main
"""

# (case, suite, the files of the apt folder, the mirror printed or None for a
# stop, words of the message)
CASES = [
    ("an address as the fact gives it", "old",
     {"sources.list.d/debian.sources": SECURITY + "\nTypes: deb\nURIs: http://mirror.example/debian\n"},
     "http://archive.example/debian", []),
    ("the mirror after the security archive, in a .sources file", "new",
     {"sources.list.d/debian.sources":
      "# Types: deb\n# URIs: http://commented.example/debian\n\n"
      + SECURITY + "\nTypes: deb\nURIs: http://mirror.example/debian\nSuites: new\n"},
     "http://mirror.example/debian", []),
    ("a source switched off, and one of source packages only, are passed over", "new",
     {"sources.list.d/a.sources":
      "Types: deb\nEnabled: no\nURIs: http://off.example/debian\n\n"
      "Types: deb-src\nURIs: http://src.example/debian\n\n"
      "Types: deb-src deb\nURIs: http://one.example/ports http://two.example/debian\n"},
     "http://two.example/debian", []),
    ("a one-line source with options, after a remark, its end slash dropped", "new",
     {"sources.list": "# deb http://commented.example/debian new main\n"
      "deb-src http://src.example/debian new main\n"
      "deb [signed-by=/usr/share/keyrings/k.gpg arch=amd64] http://line.example/debian/ new main\n"},
     "http://line.example/debian", []),
    ("no Debian mirror among the sources", "new",
     {"sources.list.d/debian.sources": SECURITY, "sources.list": "deb http://other.example/ubuntu new main\n"},
     None, ["No Debian mirror", "ROOT_MIRROR_NEW"]),
    ("a suite with no mirror of its own", "gone", {}, None, ["ROOT_MIRROR_GONE"]),
]


def main():
    for case, suite, files, mirror, words in CASES:
        with tempfile.TemporaryDirectory() as folder:
            facts_file = os.path.join(folder, "facts.txt")
            with open(facts_file, "w", encoding="utf-8") as file:
                file.write(FACTS)
            apt_folder = os.path.join(folder, "apt")
            os.makedirs(os.path.join(apt_folder, "sources.list.d"))
            for name, text in files.items():
                with open(os.path.join(apt_folder, name), "w", encoding="utf-8") as file:
                    file.write(text)
            done = subprocess.run(
                ["bash", "-c", 'set -euo pipefail; source scripts/facts.sh; '
                 'source scripts/debian-mirror.sh; mirror=$(debian_mirror "$@"); echo "$mirror"',
                 "-", suite, apt_folder],
                cwd=facts.ROOT, capture_output=True, text=True,
                env=dict(os.environ, SOVRELL_FACTS_FILE=facts_file))
            if mirror is None:
                check(done.returncode != 0, "%s: no stop, but %r" % (case, done.stdout))
            else:
                check(done.returncode == 0 and done.stdout == mirror + "\n",
                      "%s: %r (status %d, %s), not %r"
                      % (case, done.stdout, done.returncode, done.stderr.strip(), mirror))
            for word in words:
                check(word in done.stderr, "%s: the message does not say %r: %r"
                      % (case, word, done.stderr.strip()))
    end_on_failures()
    print("Debian mirrors: %d cases as they should be" % len(CASES))


if __name__ == "__main__":
    main()
