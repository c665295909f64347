"""The Windows release zip as users get it, checked without starting it: its
name, the checksum file beside it, its size and contents, the guide written for
Windows, and kesp.exe's own header and resources read back from the file: its
size without symbols, no time stamp, the version resource (what Explorer's
Properties show), the application manifest that Windows reads at start, and
the functions it imports, none of which may be newer than the oldest Windows
that the guide says it runs on (the manifest lists no older one).

Usage (from the clone's root):
    python3 -m tests.packaging.windows_release_test ZIP LICENSE [--max-program-bytes N]
        [--max-zip-bytes N]
"""
import argparse
import os
import re
import struct
import xml.etree.ElementTree as ElementTree
import zipfile

from tests.packaging.release_archive import check, check_archive, end_on_failures, failures
from tests.support.facts import fact, release_name

RT_VERSION = 16
RT_MANIFEST = 24

# Windows versions as (major, minor, build): the build counts within Windows 10.
WINDOWS_7 = (6, 1, 0)
WINDOWS_8 = (6, 2, 0)
WINDOWS_8_1 = (6, 3, 0)
WINDOWS_10_BUILDS = {"1507": 10240, "1511": 10586, "1607": 14393, "1703": 15063,
                     "1709": 16299, "1803": 17134, "1809": 17763, "1903": 18362,
                     "1909": 18363, "2004": 19041}


def windows_10(version):
    return (10, 0, WINDOWS_10_BUILDS[version])


# The manifest's supportedOS identifiers, each for the systems of one family.
SUPPORTED_OS_FAMILIES = [
    ("{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", (6, 1), "Windows 7"),
    ("{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", (6, 2), "Windows 8"),
    ("{1f676c76-80e1-4239-95bb-83d0f6d0da78}", (6, 3), "Windows 8.1"),
    ("{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}", (10, 0), "Windows 10 and 11"),
]

# Libraries, and functions of the system's libraries, that Windows 7 lacks,
# with the version that brought them: those that Qt and the program may
# import. A function not listed counts as one that Windows 7 has; one that a
# new Qt starts to import belongs here with its version from Microsoft's
# documentation.
NEWER_LIBRARIES = {
    "shcore.dll": WINDOWS_8_1,
    "api-ms-win-core-synch-l1-2-0.dll": WINDOWS_8,
    "api-ms-win-core-winrt-l1-1-0.dll": WINDOWS_8,
    "api-ms-win-core-winrt-string-l1-1-0.dll": WINDOWS_8,
}
NEWER_FUNCTIONS = {
    # Windows 8
    "WaitOnAddress": WINDOWS_8, "WakeByAddressAll": WINDOWS_8,
    "WakeByAddressSingle": WINDOWS_8, "RoGetActivationFactory": WINDOWS_8,
    "RoInitialize": WINDOWS_8, "WindowsCreateString": WINDOWS_8,
    "WindowsCreateStringReference": WINDOWS_8, "WindowsDeleteString": WINDOWS_8,
    "WindowsGetStringRawBuffer": WINDOWS_8,
    "GetPointerType": WINDOWS_8, "GetPointerInfo": WINDOWS_8,
    "GetPointerFrameTouchInfo": WINDOWS_8, "GetPointerFrameTouchInfoHistory": WINDOWS_8,
    "GetPointerPenInfo": WINDOWS_8, "GetPointerPenInfoHistory": WINDOWS_8,
    "GetPointerDeviceRects": WINDOWS_8, "GetPointerDevices": WINDOWS_8,
    "SkipPointerFrameMessages": WINDOWS_8, "EnableMouseInPointer": WINDOWS_8,
    "SetCoalescableTimer": WINDOWS_8, "GetDisplayAutoRotationPreferences": WINDOWS_8,
    "SetDisplayAutoRotationPreferences": WINDOWS_8, "GetSystemTimePreciseAsFileTime": WINDOWS_8,
    "CreateFile2": WINDOWS_8, "GetCurrentThreadStackLimits": WINDOWS_8,
    "PrefetchVirtualMemory": WINDOWS_8, "CopyFile2": WINDOWS_8,
    # Windows 8.1
    "GetDpiForMonitor": WINDOWS_8_1, "GetProcessDpiAwareness": WINDOWS_8_1,
    "SetProcessDpiAwareness": WINDOWS_8_1, "GetScaleFactorForMonitor": WINDOWS_8_1,
    "CreateDXGIFactory2": WINDOWS_8_1, "LogicalToPhysicalPointForPerMonitorDPI": WINDOWS_8_1,
    "PhysicalToLogicalPointForPerMonitorDPI": WINDOWS_8_1,
    # Windows 10
    "SetThreadDescription": windows_10("1607"), "GetThreadDescription": windows_10("1607"),
    "GetDpiForWindow": windows_10("1607"), "GetDpiForSystem": windows_10("1607"),
    "GetSystemMetricsForDpi": windows_10("1607"), "AdjustWindowRectExForDpi": windows_10("1607"),
    "EnableNonClientDpiScaling": windows_10("1607"),
    "SystemParametersInfoForDpi": windows_10("1607"),
    "GetWindowDpiAwarenessContext": windows_10("1607"),
    "GetThreadDpiAwarenessContext": windows_10("1607"),
    "SetThreadDpiAwarenessContext": windows_10("1607"),
    "GetAwarenessFromDpiAwarenessContext": windows_10("1607"),
    "AreDpiAwarenessContextsEqual": windows_10("1607"),
    "IsValidDpiAwarenessContext": windows_10("1607"),
    "SetProcessDpiAwarenessContext": windows_10("1703"),
    "GetDpiFromDpiAwarenessContext": windows_10("1803"),
    "GetSystemDpiForProcess": windows_10("1803"),
    "GetDpiAwarenessContextForProcess": windows_10("1803"),
    "SetThreadDpiHostingBehavior": windows_10("1803"),
    "GetWindowDpiHostingBehavior": windows_10("1803"),
}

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

    def imports(self):
        """[(library, function)] of the imports, delayed ones too; a function
        imported by number is named "#<number>"."""
        found = []
        optional = struct.unpack_from("<I", self.data, 0x3C)[0] + 24
        for index, size in ((1, 20), (13, 32)):
            rva, _ = struct.unpack_from("<II", self.data, optional + 112 + 8 * index)
            if not rva:
                continue
            entry = self.offset(rva)
            while True:
                fields = struct.unpack_from("<%dI" % (size // 4), self.data, entry)
                if not any(fields):
                    break
                if index == 1:
                    name_rva, thunks = fields[3], fields[0] or fields[4]
                else:
                    name_rva, thunks = fields[1], fields[4]
                library = self.string(name_rva)
                thunk = self.offset(thunks)
                while True:
                    value = struct.unpack_from("<Q", self.data, thunk)[0]
                    if value == 0:
                        break
                    if value & (1 << 63):
                        found.append((library, "#%d" % (value & 0xFFFF)))
                    else:
                        found.append((library, self.string(value + 2)))
                    thunk += 8
                entry += size
        return found

    def string(self, rva):
        start = self.offset(rva)
        return self.data[start:self.data.index(b"\0", start)].decode("ascii", "replace")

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


def version_name(version):
    for name, build in WINDOWS_10_BUILDS.items():
        if version == (10, 0, build):
            return "Windows 10 version " + name
    return {WINDOWS_7: "Windows 7", WINDOWS_8: "Windows 8", WINDOWS_8_1: "Windows 8.1"}[version]


def newer_imports(imports, floor):
    """The imports that the floor lacks, as "library!function (version)"."""
    newer = []
    for library, function in imports:
        since = max(NEWER_LIBRARIES.get(library.lower(), WINDOWS_7),
                    NEWER_FUNCTIONS.get(function, WINDOWS_7))
        if since > floor:
            newer.append("%s!%s (%s)" % (library, function, version_name(since)))
    return sorted(set(newer))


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

    floor = stated_floor(guide)
    check(floor is not None, "README.txt does not say which Windows it runs on (\"runs on "
          "Windows ... or later\")")
    floor_version = floor[0] if floor else WINDOWS_7

    executable = PortableExecutable(program)
    imports = executable.imports()
    check(len(imports) > 0, "kesp.exe imports nothing: its import table was not read")
    newer = newer_imports(imports, floor_version)
    check(not newer, "kesp.exe imports what %s lacks, which its guide says it runs on: %s"
          % (floor[1] if floor else "Windows 7", ", ".join(newer)))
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
        check_manifest(resources[(RT_MANIFEST, 1)], version, floor_version)

    end_on_failures()
    print("Windows release: kesp.exe %d bytes, the zip %d bytes; all checks passed"
          % (len(program), os.path.getsize(archive)))


if __name__ == "__main__":
    main()
