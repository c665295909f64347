"""What the release tests check alike of a release archive before opening
it: its name, its size, and the checksum file beside it as sha256sum writes
it, which the guide tells users to compare. The failures are gathered, each
said at the end (tests/support/failures.py)."""
import hashlib
import os

from tests.support.facts import release_name
from tests.support.failures import check, end_on_failures, failures


# A system's release archive: its extension, and what the messages call it.
ARCHIVES = {"linux": (".tar.gz", "archive"), "windows": (".zip", "zip")}


def check_archive(archive, system, max_bytes=None):
    """Checks the release archive of SYSTEM (linux or windows): the release's
    name, at most MAX_BYTES (when given), and ARCHIVE.sha256 beside it holding
    the archive's SHA-256 and name as sha256sum writes them. Ends the test when
    there is no archive to read further."""
    extension, called = ARCHIVES[system]
    name = os.path.basename(archive)
    expected_name = release_name(system) + extension
    check(name == expected_name, "the %s is named %s, not %s" % (called, name, expected_name))
    if not os.path.isfile(archive):
        failures.append("there is no %s %s" % (called, archive))
        end_on_failures()
    with open(archive, "rb") as packed:
        archive_bytes = packed.read()
    if max_bytes is not None:
        check(len(archive_bytes) <= max_bytes,
              "the %s has %d bytes, more than %d" % (called, len(archive_bytes), max_bytes))
    checksum_file = archive + ".sha256"
    if not os.path.isfile(checksum_file):
        failures.append("no %s beside the %s" % (os.path.basename(checksum_file), called))
    else:
        with open(checksum_file, "rb") as checksum:
            line = checksum.read()
        expected = ("%s  %s\n" % (hashlib.sha256(archive_bytes).hexdigest(), name)).encode()
        check(line == expected, "%s holds %r, not %r" % (checksum_file, line, expected))
