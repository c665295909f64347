"""The Windows release zip as users get it, checked without starting it: its
name, the checksum file beside it, its size and contents, the guide written for
Windows, and kesp.exe's own header and resources read back from the file (with
pefile): its size without symbols, no time stamp, the version resource (what
Explorer's Properties show), the application manifest that Windows reads at
start, and the functions it imports: each one in the reviewed list
tests/packaging/kesp_imports.txt, with the Windows that brought it, none newer
than the oldest Windows that the guide says it runs on (WINDOWS_FLOOR in
cmake/facts.txt; the manifest lists no older one). An import that is not in
the list fails until someone looks it up and adds it.

Usage (from the clone's root, with the system's Python, which has pefile):
    python3 -m tests.packaging.windows_release_test ZIP LICENSE [--max-program-bytes N]
        [--max-zip-bytes N]
"""
import argparse
import os
import re
import xml.etree.ElementTree as ElementTree
import zipfile

import pefile

from tests.packaging.release_archive import check_archive
from tests.packaging.reviewed_imports import (WINDOWS_7, WINDOWS_8, WINDOWS_8_1, WINDOWS_10_BUILDS,
                                              check_imports, read_reviewed_imports, version_name,
                                              windows_10)
from tests.packaging.qt_notice import check_qt_notice
from tests.support.facts import fact, release_name
from tests.support.failures import check, end_on_failures, failures

RT_VERSION = 16
RT_MANIFEST = 24
# The manifest's supportedOS identifiers, each for the systems of one family.
SUPPORTED_OS_FAMILIES = [
    ("{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", (6, 1), "Windows 7"),
    ("{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", (6, 2), "Windows 8"),
    ("{1f676c76-80e1-4239-95bb-83d0f6d0da78}", (6, 3), "Windows 8.1"),
    ("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}", (10, 0), "Windows 10 and 11"),
]


def program_imports(executable):
    """[(library, function)] of the imports, delayed ones too, libraries in
    lower case; a function imported by number is named "#<number>"."""
    found = []
    for attribute in ("DIRECTORY_ENTRY_IMPORT", "DIRECTORY_ENTRY_DELAY_IMPORT"):
        for library in getattr(executable, attribute, []):
            for function in library.imports:
                name = function.name.decode("ascii") if function.name else "#%d" % function.ordinal
                found.append((library.dll.decode("ascii").lower(), name))
    return found


def program_resources(executable):
    """{(type, id): bytes} of the resources named by number (the first
    language of each)."""
    found = {}
    if not hasattr(executable, "DIRECTORY_ENTRY_RESOURCE"):
        return found
    for kind in executable.DIRECTORY_ENTRY_RESOURCE.entries:
        for item in kind.directory.entries:
            if kind.name is not None or item.name is not None:
                continue
            language = item.directory.entries[0]
            found[(kind.id, item.id)] = executable.get_data(language.data.struct.OffsetToData,
                                                           language.data.struct.Size)
    return found


def text(value):
    return value.decode("utf-8", "replace") if isinstance(value, bytes) else value


def check_version(executable, version, company, copyright_line):
    """The version resource as pefile reads it: the numbers and the strings."""
    info = getattr(executable, "VS_VERSIONINFO", [])
    fixed = getattr(executable, "VS_FIXEDFILEINFO", [])
    if not info or not fixed:
        failures.append("pefile finds no version information in kesp.exe's version resource")
        return
    check(text(info[0].Key) == "VS_VERSION_INFO",
          "the version resource is %r, not VS_VERSION_INFO" % text(info[0].Key))
    fixed = fixed[0]
    check(fixed.Signature == 0xFEEF04BD, "the version resource has no fixed file information")
    numbers = [int(part) for part in version.split(".")] + [0]
    expected = ((numbers[0] << 16) | numbers[1], (numbers[2] << 16) | numbers[3])
    check((fixed.FileVersionMS, fixed.FileVersionLS) == expected,
          "FILEVERSION is %#x,%#x, not %s.0" % (fixed.FileVersionMS, fixed.FileVersionLS, version))
    check((fixed.ProductVersionMS, fixed.ProductVersionLS) == expected,
          "PRODUCTVERSION is not %s.0" % version)

    strings = {}
    for group in getattr(executable, "FileInfo", []):
        for block in group:
            if text(block.Key) == "StringFileInfo":
                for table in block.StringTable:
                    strings.update({text(key): text(value) for key, value in table.entries.items()})
    expected_strings = {
        "ProductName": "Sovrell", "FileDescription": "Sovrell",
        "FileVersion": version, "ProductVersion": version,
        "InternalName": "kesp", "OriginalFilename": "kesp.exe",
        "CompanyName": company, "LegalCopyright": copyright_line,
    }
    for name, value in expected_strings.items():
        check(strings.get(name) == value, "%s is %r, not %r" % (name, strings.get(name), value))


def stated_floor(guide):
    """The oldest Windows that the guide says the program runs on, as
    (version, its name); None when it names none."""
    text = " ".join(guide.decode("utf-8", "replace").split())
    match = re.search(r"runs on Windows (10 version ([0-9]{4})|8\.1|8|7)\b[^.]* or later", text)
    if not match:
        return None
    if match.group(2):
        if match.group(2) not in WINDOWS_10_BUILDS:
            return None
        return windows_10(match.group(2)), "Windows " + match.group(1)
    return {"8.1": WINDOWS_8_1, "8": WINDOWS_8, "7": WINDOWS_7}[match.group(1)], \
        "Windows " + match.group(1)


def supported_os(floor):
    """The manifest's supportedOS identifiers for the floor and everything
    newer."""
    return {guid for guid, family, _ in SUPPORTED_OS_FAMILIES if family >= floor[:2]}


def check_manifest(resource, version, floor):
    try:
        root = ElementTree.fromstring(resource)
    except ElementTree.ParseError as error:
        failures.append("the manifest is not XML: %s" % error)
        return
    elements = {}
    for element in root.iter():
        elements.setdefault(element.tag.split("}")[-1], []).append(element)

    def text(tag):
        return [(element.text or "").strip() for element in elements.get(tag, [])]

    identity = elements.get("assemblyIdentity", [])
    check(len(identity) == 1 and identity[0].get("version") == version + ".0",
          "the manifest's assemblyIdentity is not version %s.0" % version)
    levels = [element.get("level") for element in elements.get("requestedExecutionLevel", [])]
    check(levels == ["asInvoker"], "requestedExecutionLevel is %s, not asInvoker" % levels)
    supported = {element.get("Id", "").lower() for element in elements.get("supportedOS", [])}
    names = {guid: name for guid, _, name in SUPPORTED_OS_FAMILIES}
    check(supported == supported_os(floor), "supportedOS lists %s, not %s (what it runs on)"
          % (sorted(names.get(guid, guid) for guid in supported),
             sorted(names[guid] for guid in supported_os(floor))))
    awareness = text("dpiAwareness")
    check(len(awareness) == 1 and [part.strip() for part in awareness[0].split(",")]
          == ["PerMonitorV2", "PerMonitor"],
          "dpiAwareness is %s, not PerMonitorV2 with PerMonitor to fall back on" % awareness)
    check(text("dpiAware") == ["true/pm"], "dpiAware is %s, not true/pm" % text("dpiAware"))
    check(text("longPathAware") == ["true"], "longPathAware is %s" % text("longPathAware"))
    # The program reads the names of kesp.txt in the system's ANSI code page.
    check("activeCodePage" not in elements, "the manifest sets an activeCodePage")


def main():
    parser = argparse.ArgumentParser(description="Checks the Windows release zip without starting it.")
    parser.add_argument("archive", help="the release zip")
    parser.add_argument("license_file", help="LICENSE, whose copyright line the resource must hold")
    parser.add_argument("--max-program-bytes", type=int, help="the most kesp.exe may weigh")
    parser.add_argument("--max-zip-bytes", type=int, help="the most the zip may weigh")
    parser.add_argument("--qt-folder", required=True,
                        help="the static Qt linked in, which must carry Debian's fixes")
    args = parser.parse_args()
    archive, license_file = args.archive, args.license_file
    top, version = release_name("windows"), fact("VERSION")
    with open(license_file, encoding="utf-8") as license_text:
        copyright_line = next(line.strip() for line in license_text if line.startswith("Copyright"))
    company = re.sub(r"^Copyright \(c\) [0-9, -]+ ", "", copyright_line)

    check_archive(archive, "windows", args.max_zip_bytes)

    with zipfile.ZipFile(archive) as contents:
        names = set(contents.namelist())
        for file in ("kesp.exe", "README.txt"):
            check(top + "/" + file in names, "the zip holds no %s/%s" % (top, file))
        end_on_failures()  # nothing more to read without them
        program = contents.read(top + "/kesp.exe")
        guide = contents.read(top + "/README.txt")
    if args.max_program_bytes is not None:
        check(len(program) <= args.max_program_bytes,
              "kesp.exe has %d bytes, more than %d" % (len(program), args.max_program_bytes))
    check(guide.count(b"\r\n") == guide.count(b"\n") > 0, "README.txt does not have Windows line ends")
    for text in (b"{windows}", b"{linux}", b"install-desktop-entry", b"sha256sum", b"./kesp"):
        check(text not in guide, "README.txt holds %r, which is not for Windows" % text.decode())
    for text in (b"kesp.exe", b"certutil -hashfile " + top.encode() + b".zip SHA256", b"Get-FileHash"):
        check(text in guide, "README.txt does not say %r" % text.decode())

    check_qt_notice(guide, args.qt_folder, fact("QT_VERSION"), fixes_required=True)

    floor = windows_10(fact("WINDOWS_FLOOR"))
    floor_name = version_name(floor)
    stated = stated_floor(guide)
    check(stated is not None and stated[0] == floor,
          "README.txt says it runs on %s or later, not %s (WINDOWS_FLOOR in cmake/facts.txt)"
          % (stated[1] if stated else "no Windows (\"runs on Windows ... or later\")", floor_name))

    try:
        executable = pefile.PE(data=program)
    except pefile.PEFormatError as error:
        failures.append("kesp.exe is no PE file: %s" % error)
        end_on_failures()
    check(executable.OPTIONAL_HEADER.Magic == pefile.OPTIONAL_HEADER_MAGIC_PE_PLUS,
          "kesp.exe is not a PE32+ (64-bit) program")
    check_imports(program_imports(executable), floor, floor_name, read_reviewed_imports())
    timestamp = executable.FILE_HEADER.TimeDateStamp
    check(timestamp == 0, "kesp.exe's header carries a time stamp (%d)" % timestamp)
    check(executable.FILE_HEADER.NumberOfSymbols == 0, "kesp.exe carries its symbols")
    resources = program_resources(executable)
    if (RT_VERSION, 1) not in resources:
        failures.append("kesp.exe has no version resource")
    else:
        check_version(executable, version, company, copyright_line)
    if (RT_MANIFEST, 1) not in resources:
        failures.append("kesp.exe has no application manifest (RT_MANIFEST 1)")
    else:
        check_manifest(resources[(RT_MANIFEST, 1)], version, floor)

    end_on_failures()
    print("Windows release: kesp.exe %d bytes, the zip %d bytes; all checks passed"
          % (len(program), os.path.getsize(archive)))


if __name__ == "__main__":
    main()
