#!/usr/bin/python3
"""The Windows release zip as users get it, checked without starting it: the
checksum file beside it, the zip's size and contents, the guide written for
Windows, and kesp.exe's own header and resources read back from the file: its
size without symbols, no time stamp, the version resource (what Explorer's
Properties show) and the application manifest that Windows reads at start.

Usage: windows_release_test.py ZIP LICENSE [--max-program-bytes N] [--max-zip-bytes N]
"""
import argparse
import hashlib
import os
import re
import struct
import sys
import xml.etree.ElementTree as ElementTree
import zipfile

RT_VERSION = 16
RT_MANIFEST = 24

SUPPORTED_OS = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  # Windows 7
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  # Windows 8
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  # Windows 8.1
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  # Windows 10 and 11
}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


class PortableExecutable:
    """The header fields and the resources of a 64-bit PE file."""

    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise ValueError("no MZ header")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        coff = pe + 4
        (_, sections, self.timestamp, self.symbol_table, self.symbols,
         optional_size, _) = struct.unpack_from("<HHIIIHH", data, coff)
        optional = coff + 20
        if struct.unpack_from("<H", data, optional)[0] != 0x20B:
            raise ValueError("not a PE32+ (64-bit) program")
        self.resource_rva, self.resource_size = struct.unpack_from("<II", data, optional + 112 + 2 * 8)
        self.sections = []
        for index in range(sections):
            entry = optional + optional_size + 40 * index
            name = data[entry:entry + 8].rstrip(b"\0").decode("ascii", "replace")
            virtual_size, rva, raw_size, raw_offset = struct.unpack_from("<IIII", data, entry + 8)
            self.sections.append((name, rva, max(virtual_size, raw_size), raw_offset))

    def offset(self, rva):
        for _, start, size, raw in self.sections:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError("address %#x lies in no section" % rva)

    def resources(self):
        """{(type, id): bytes} of the resources named by number."""
        found = {}
        if not self.resource_rva:
            return found
        base = self.offset(self.resource_rva)

        def directory(offset, path):
            named, numbered = struct.unpack_from("<HH", self.data, base + offset + 12)
            for index in range(named + numbered):
                name, target = struct.unpack_from("<II", self.data, base + offset + 16 + 8 * index)
                key = path + (None if name & 0x80000000 else name,)
                if target & 0x80000000:
                    directory(target & 0x7FFFFFFF, key)
                else:
                    rva, size = struct.unpack_from("<II", self.data, base + target)
                    start = self.offset(rva)
                    # type, id; the language is the third level
                    found.setdefault(key[:2], self.data[start:start + size])

        directory(0, ())
        return found


def version_blocks(data, position=0):
    """One block of a VERSIONINFO resource: (key, type, value, children, end)."""
    def aligned(offset):
        return (offset + 3) & ~3

    length, value_length, kind = struct.unpack_from("<HHH", data, position)
    end = position + length
    key_end = position + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[position + 6:key_end].decode("utf-16-le")
    start = aligned(key_end + 2)
    value = data[start:start + (value_length * 2 if kind == 1 else value_length)]
    children = []
    child = aligned(start + len(value))
    while child < end:
        block = version_blocks(data, child)
        children.append(block)
        child = aligned(block[4])
    return key, kind, value, children, end


def check_version(resource, version, company, copyright_line):
    key, _, fixed, children, _ = version_blocks(resource)
    check(key == "VS_VERSION_INFO", "the version resource is %r, not VS_VERSION_INFO" % key)
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", fixed)
    check(signature == 0xFEEF04BD, "the version resource has no fixed file information")
    numbers = [int(part) for part in version.split(".")] + [0]
    expected = ((numbers[0] << 16) | numbers[1], (numbers[2] << 16) | numbers[3])
    check((file_ms, file_ls) == expected, "FILEVERSION is %#x,%#x, not %s.0" % (file_ms, file_ls, version))
    check((product_ms, product_ls) == expected, "PRODUCTVERSION is not %s.0" % version)

    strings = {}
    for block in children:
        if block[0] == "StringFileInfo":
            for table in block[3]:
                for entry in table[3]:
                    strings[entry[0]] = entry[2].decode("utf-16-le").rstrip("\0")
    expected_strings = {
        "ProductName": "Sovrell", "FileDescription": "Sovrell",
        "FileVersion": version, "ProductVersion": version,
        "InternalName": "kesp", "OriginalFilename": "kesp.exe",
        "CompanyName": company, "LegalCopyright": copyright_line,
    }
    for name, value in expected_strings.items():
        check(strings.get(name) == value, "%s is %r, not %r" % (name, strings.get(name), value))


def check_manifest(resource, version):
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
    check(supported == SUPPORTED_OS, "supportedOS lists %s" % sorted(supported))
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
    args = parser.parse_args()
    archive, license_file = args.archive, args.license_file
    match = re.fullmatch(r"(sovrell-([0-9.]+)-windows-x86_64)\.zip", os.path.basename(archive))
    if not match:
        sys.exit("FAIL: %s is not named like a release zip" % archive)
    top, version = match.groups()
    with open(license_file, encoding="utf-8") as license_text:
        copyright_line = next(line.strip() for line in license_text if line.startswith("Copyright"))
    company = re.sub(r"^Copyright \(c\) [0-9, -]+ ", "", copyright_line)

    with open(archive, "rb") as zipped:
        zip_bytes = zipped.read()
    if args.max_zip_bytes is not None:
        check(len(zip_bytes) <= args.max_zip_bytes,
              "the zip has %d bytes, more than %d" % (len(zip_bytes), args.max_zip_bytes))
    checksum_file = archive + ".sha256"
    if not os.path.isfile(checksum_file):
        failures.append("no %s beside the zip" % os.path.basename(checksum_file))
    else:
        with open(checksum_file, "rb") as checksum:
            line = checksum.read()
        expected = ("%s  %s\n" % (hashlib.sha256(zip_bytes).hexdigest(), os.path.basename(archive))).encode()
        check(line == expected, "%s holds %r, not %r" % (checksum_file, line, expected))

    with zipfile.ZipFile(archive) as contents:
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

    executable = PortableExecutable(program)
    check(executable.timestamp == 0, "kesp.exe's header carries a time stamp (%d)" % executable.timestamp)
    check(executable.symbols == 0, "kesp.exe carries its symbols")
    resources = executable.resources()
    if (RT_VERSION, 1) not in resources:
        failures.append("kesp.exe has no version resource")
    else:
        check_version(resources[(RT_VERSION, 1)], version, company, copyright_line)
    if (RT_MANIFEST, 1) not in resources:
        failures.append("kesp.exe has no application manifest (RT_MANIFEST 1)")
    else:
        check_manifest(resources[(RT_MANIFEST, 1)], version)

    if failures:
        sys.exit("FAIL: " + "\nFAIL: ".join(failures))
    print("Windows release: kesp.exe %d bytes, the zip %d bytes; all checks passed"
          % (len(program), len(zip_bytes)))


if __name__ == "__main__":
    main()
