"""What the release tests check alike of a release archive before opening
it: its name, its size, the checksum file beside it as sha256sum writes
it, which the guide tells users to compare, and the owner and modes that it
gives its files. The failures are gathered, each said at the end
(tests/support/failures.py)."""
import hashlib
import io
import os
import struct
import tarfile
import zipfile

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
    entries = archive_entries(archive_bytes, system)
    writable = sorted(name for name, mode, _ in entries if mode & 0o022)
    check(not writable, "the %s lets others than the owner change %s" % (called, ", ".join(writable)))
    owners = sorted({owner for _, _, owner in entries if owner is not None} - {(0, 0)})
    check(not owners,
          "the %s gives its files to user and group %s, not to root (0:0): unpacked by root"
          " (tar, unzip), they would belong to that user of the computer, who could then"
          " change a program that root starts" % (called, ", ".join("%d:%d" % o for o in owners)))


def archive_entries(archive_bytes, system):
    """The (name, Unix mode, (user ID, group ID)) of each entry of the
    archive: a tar header's own; or for a zip, the upper half of the entry's
    external attributes and its Unix extra field (Info-ZIP's "ux", 0x7875,
    which unzip run by root restores), the owner None where it has none."""
    if system == "linux":
        with tarfile.open(fileobj=io.BytesIO(archive_bytes)) as tar:
            return [(member.name, member.mode, (member.uid, member.gid))
                    for member in tar.getmembers()]
    entries = []
    with zipfile.ZipFile(io.BytesIO(archive_bytes)) as contents:
        for info in contents.infolist():
            owner, extra = None, info.extra
            while len(extra) >= 4:
                tag, size = struct.unpack_from("<HH", extra)
                field, extra = extra[4:4 + size], extra[4 + size:]
                if tag == 0x7875 and len(field) >= 2 and field[0] == 1:
                    uid_size = field[1]
                    uid = int.from_bytes(field[2:2 + uid_size], "little")
                    gid_size = field[2 + uid_size]
                    gid = int.from_bytes(field[3 + uid_size:3 + uid_size + gid_size], "little")
                    owner = (uid, gid)
            entries.append((info.filename, info.external_attr >> 16, owner))
    return entries
