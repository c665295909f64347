"""What the release tests share: the failures they gather, each said at the
end, and what they check alike of a release archive before opening it: its
name, its size, and the checksum file beside it as sha256sum writes it, which
the guide tells users to compare."""
import hashlib
import os
import sys

from tests.support.facts import release_name

# The test's failures so far.
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def end_on_failures():
    """Ends the test with its failures, if there are any."""
    if failures:
        sys.exit("FAIL: " + "\nFAIL: ".join(failures))


# A system's release archive: its extension, and what the messages call it.
ARCHIVES = {"linux": (".tar.gz", "archive"), "windows": (".zip", "zip")}


def archive_failures(archive, system, max_bytes=None):
    """What is wrong with the release archive of SYSTEM (linux or windows): a
    name other than the release's, no such file, more than MAX_BYTES (when
    given), no ARCHIVE.sha256 beside it, or one that does not hold the
    archive's SHA-256 and name as sha256sum writes them. An empty list when
    nothing is."""
    extension, called = ARCHIVES[system]
    failures = []
    name = os.path.basename(archive)
    if name != release_name(system) + extension:
        failures.append("the %s is named %s, not %s" % (called, name, release_name(system) + extension))
    if not os.path.isfile(archive):
        return failures + ["there is no %s %s" % (called, archive)]
    with open(archive, "rb") as packed:
        archive_bytes = packed.read()
    if max_bytes is not None and len(archive_bytes) > max_bytes:
        failures.append("the %s has %d bytes, more than %d" % (called, len(archive_bytes), max_bytes))
    checksum_file = archive + ".sha256"
    if not os.path.isfile(checksum_file):
        failures.append("no %s beside the %s" % (os.path.basename(checksum_file), called))
    else:
        with open(checksum_file, "rb") as checksum:
            line = checksum.read()
        expected = ("%s  %s\n" % (hashlib.sha256(archive_bytes).hexdigest(), name)).encode()
        if line != expected:
            failures.append("%s holds %r, not %r" % (checksum_file, line, expected))
    return failures
