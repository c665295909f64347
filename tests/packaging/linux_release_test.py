"""The Linux release archive as users get it, checked without starting it: its
name, the checksum file beside it, its size and its one folder with exactly
the files a user needs, the guide written for Linux (naming the oldest C
library it runs on), and kesp read back from the file: one program without
its symbols that needs from the system only the C library, no symbol newer
than its floor (GLIBC_FLOOR in cmake/facts.txt), and what every X desktop has (X11 and xcb with their
extensions, xkbcommon, fontconfig, FreeType, the session manager's libSM and
libICE): no Qt, no ICU, no C++ run-time, no HarfBuzz, no GLib.

Usage (from the clone's root):
    python3 -m tests.packaging.linux_release_test ARCHIVE [--max-archive-bytes N]
"""
import argparse
import os
import re
import subprocess
import tarfile

from tests.packaging.release_archive import check, check_archive, end_on_failures, failures
from tests.packaging.qt_notice import check_qt_notice
from tests.support.facts import fact, fact_list, release_name

# The oldest glibc that the release runs on, as numbers.
GLIBC_FLOOR = tuple(int(part) for part in fact("GLIBC_FLOOR").split("."))

# The libraries that kesp may ask the system for.
SYSTEM_LIBRARIES = re.compile(
    r"(libc|libm|libpthread|libdl|librt|ld-linux-x86-64)\.so\.[0-9]+"
    r"|libX11(-xcb)?\.so\.6|libX11-xcb\.so\.1|libxcb(-[a-z0-9-]+)?\.so\.[0-9]+"
    r"|libxkbcommon(-x11)?\.so\.0|libfontconfig\.so\.1|libfreetype\.so\.6"
    r"|libSM\.so\.6|libICE\.so\.6")

FILES = set(fact_list("RELEASE_FILES_LINUX"))


def needed_and_versions(program_path):
    """The libraries the program names (DT_NEEDED) and the symbol versions it
    asks for, as objdump reads them."""
    headers = subprocess.run(["objdump", "-p", program_path], check=True,
                             capture_output=True, text=True).stdout
    needed = re.findall(r"^\s*NEEDED\s+(\S+)$", headers, re.MULTILINE)
    requirements = headers.partition("Version References:")[2]
    versions = set(re.findall(r"\b(GLIBC|GLIBCXX|CXXABI|GCC)_([0-9.]+)\b", requirements))
    return needed, versions


def check_program(program_path):
    with open(program_path, "rb") as program:
        contents = program.read()
    header = contents[:20]
    check(header[:4] == b"\x7fELF" and header[4] == 2 and header[18] == 62,
          "kesp is not a 64-bit x86-64 ELF program")
    # The Debian root that kesp is built against lies in the builder's cache
    # folder: a header's path there (from __FILE__) would name the builder's
    # home, and make the program differ from one builder to the next.
    root_paths = sorted(set(re.findall(rb"[^\0]*/sovrell/root-[^\0/]+/[^\0]*", contents)))
    check(not root_paths, "kesp holds paths in the Debian root it was built against: %s"
          % ", ".join(path.decode("utf-8", "replace") for path in root_paths[:3]))
    symbols = subprocess.run(["objdump", "-h", program_path], check=True,
                             capture_output=True, text=True).stdout
    check(".symtab" not in symbols and ".debug" not in symbols, "kesp carries its symbols")
    needed, versions = needed_and_versions(program_path)
    for library in needed:
        check(SYSTEM_LIBRARIES.fullmatch(library),
              "kesp needs %s, which a desktop system need not have" % library)
    for family, number in sorted(versions):
        if family == "GLIBC":
            check(tuple(int(n) for n in number.split(".")) <= GLIBC_FLOOR,
                  "kesp needs GLIBC_%s, newer than glibc %d.%d" % ((number,) + GLIBC_FLOOR))
        else:
            failures.append("kesp needs %s_%s of the system's C++ run-time" % (family, number))
    return needed


def main():
    parser = argparse.ArgumentParser(description="Checks the Linux release archive without starting it.")
    parser.add_argument("archive", help="the release .tar.gz")
    parser.add_argument("--max-archive-bytes", type=int, help="the most the archive may weigh")
    parser.add_argument("--qt-folder", required=True, help="the static Qt linked in")
    args = parser.parse_args()
    archive = args.archive
    top = release_name("linux")
    check_archive(archive, "linux", args.max_archive_bytes)

    work = os.path.join(os.path.dirname(os.path.abspath(archive)), "linux-release-test")
    subprocess.run(["rm", "-rf", work], check=True)
    os.makedirs(work)
    with tarfile.open(archive) as tar:
        members = tar.getmembers()
        files = {m.name for m in members if m.isfile()}
        tops = {m.name.split("/")[0] for m in members}
        check(tops == {top}, "the archive holds %s, not the one folder %s" % (sorted(tops), top))
        check(files == {top + "/" + name for name in FILES},
              "the folder holds %s, not %s" % (sorted(files), sorted(FILES)))
        modes = {m.name: m.mode for m in members}
        for program in ("kesp", "install-desktop-entry.sh"):
            check(modes.get(top + "/" + program, 0) & 0o111 == 0o111,
                  "%s is not executable for everyone" % program)
        tar.extractall(work)
    folder = os.path.join(work, top)
    if not os.path.isdir(folder):
        subprocess.run(["rm", "-rf", work], check=True)
        end_on_failures()  # nothing more to read without the release's folder
    with open(os.path.join(folder, "README.txt"), "rb") as guide_file:
        guide = guide_file.read()
    check(b"\r\n" not in guide, "README.txt has Windows line ends")
    for text in (b"{windows", b"{linux", b"kesp.exe", b"certutil", b"system's Qt"):
        check(text not in guide, "README.txt holds %r, which is not for the Linux release"
              % text.decode())
    one_line = b" ".join(guide.split())
    for text in (b"./kesp", ("glibc %s" % fact("GLIBC_FLOOR")).encode(), b"with no Qt installed"):
        check(text in one_line, "README.txt does not say %r" % text.decode())

    check_qt_notice(guide, args.qt_folder, fact("QT_VERSION"), fixes_required=False)

    needed = check_program(os.path.join(folder, "kesp"))
    program_bytes = os.path.getsize(os.path.join(folder, "kesp"))
    subprocess.run(["rm", "-rf", work], check=True)
    end_on_failures()
    print("Linux release: kesp %d bytes, the archive %d bytes, needs %s; all checks passed"
          % (program_bytes, os.path.getsize(archive), " ".join(needed)))


if __name__ == "__main__":
    main()
