#!/usr/bin/env python3
"""Reads back from the built Windows executables what the design gives them: the window program
a GUI one with the icon MAINICON and the version resource, the command-line programs console
ones. Usage: check_executables.py vialwright.exe CONSOLE_PROGRAM.exe..."""
import struct
import sys

GUI, CONSOLE = 2, 3
RT_ICON, RT_GROUP_ICON, RT_VERSION = 3, 14, 16
VS_FF_PRERELEASE = 0x2

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


class Pe:
    def __init__(self, path):
        with open(path, "rb") as f:
            self.data = f.read()
        self.path = path
        pe = struct.unpack_from("<I", self.data, 0x3C)[0]
        if self.data[pe:pe + 4] != b"PE\0\0":
            raise SystemExit(f"{path}: not a PE file")
        sections, optional_size = struct.unpack_from("<2xH12xH", self.data, pe + 4)
        optional = pe + 24
        magic = struct.unpack_from("<H", self.data, optional)[0]
        if magic != 0x20B:
            raise SystemExit(f"{path}: not a 64-bit executable")
        self.subsystem = struct.unpack_from("<H", self.data, optional + 68)[0]
        # PE32+: the data directories start at 112; the resource table is the third.
        self.rsrc_rva = struct.unpack_from("<I", self.data, optional + 112 + 2 * 8)[0]
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            _, vsize, rva, rawsize, raw = struct.unpack_from("<8sIIII", self.data, table + 40 * i)
            self.sections.append((rva, max(vsize, rawsize), raw))

    def offset(self, rva):
        for start, size, raw in self.sections:
            if start <= rva < start + size:
                return raw + rva - start
        raise SystemExit(f"{self.path}: address {rva:#x} in no section")

    def entries(self, directory):
        """(name or id, is_directory, offset) for each entry of a resource directory."""
        base = self.offset(self.rsrc_rva)
        named, numbered = struct.unpack_from("<12xHH", self.data, base + directory)
        for i in range(named + numbered):
            name, target = struct.unpack_from("<II", self.data, base + directory + 16 + 8 * i)
            if name & 0x80000000:
                at = base + (name & 0x7FFFFFFF)
                length = struct.unpack_from("<H", self.data, at)[0]
                name = self.data[at + 2:at + 2 + 2 * length].decode("utf-16-le")
            yield name, bool(target & 0x80000000), target & 0x7FFFFFFF

    def resources(self, kind):
        """{name: [bytes of each language]} for one resource type."""
        if self.rsrc_rva == 0:
            return {}
        base = self.offset(self.rsrc_rva)
        found = {}
        for type_id, _, names in self.entries(0):
            if type_id != kind:
                continue
            for name, _, languages in self.entries(names):
                for _, _, leaf in self.entries(languages):
                    rva, size = struct.unpack_from("<II", self.data, base + leaf)
                    at = self.offset(rva)
                    found.setdefault(name, []).append(self.data[at:at + size])
        return found


def align(at):
    return (at + 3) & ~3


def version_block(data, at):
    """(key, value bytes, children, end) of one block of a version resource."""
    length, value_length, kind = struct.unpack_from("<HHH", data, at)
    end = at + length
    key_end = at + 6
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[at + 6:key_end].decode("utf-16-le")
    value_at = align(key_end + 2)
    value_bytes = value_length * 2 if kind == 1 else value_length
    value = data[value_at:value_at + value_bytes]
    children = []
    child = align(value_at + value_bytes)
    while child < end:
        block = version_block(data, child)
        children.append(block)
        child = align(block[3])
    return key, value, children, end


def text(value):
    return value.decode("utf-16-le").rstrip("\0")


def check_version(pe):
    versions = pe.resources(RT_VERSION)
    check(list(versions) == [1], f"one version resource, VS_VERSION_INFO: {list(versions)}")
    if not versions:
        return
    key, fixed, children, _ = version_block(versions[1][0], 0)
    check(key == "VS_VERSION_INFO", f"version resource key {key!r}")
    (signature, _, file_ms, file_ls, product_ms, product_ls, mask, flags) = struct.unpack_from(
        "<8I", fixed)
    check(signature == 0xFEEF04BD, "fixed file info signature")
    check((file_ms, file_ls) == (0x00010000, 0x0000000A), "file version 1.0.0.10 as numbers")
    check((product_ms, product_ls) == (0x00010000, 0x0000000A),
          "product version 1.0.0.10 as numbers")
    check(flags & mask & VS_FF_PRERELEASE, "the pre-release flag")
    blocks = {child[0]: child for child in children}
    tables = blocks.get("StringFileInfo", (None, None, [], 0))[2]
    check([t[0] for t in tables] == ["040604E4"], f"one string table 040604E4: {[t[0] for t in tables]}")
    strings = {s[0]: text(s[1]) for t in tables for s in t[2]}
    check(strings.get("FileVersion") == "1.0.0.10", f"FileVersion {strings.get('FileVersion')!r}")
    check(strings.get("ProductVersion") == "1.0.0.0",
          f"ProductVersion {strings.get('ProductVersion')!r}")
    others = {k: v for k, v in strings.items() if k not in ("FileVersion", "ProductVersion") and v}
    check(not others, f"every other text empty: {others}")
    variables = blocks.get("VarFileInfo", (None, None, [], 0))[2]
    translation = [v[1] for v in variables if v[0] == "Translation"]
    check(translation == [struct.pack("<HH", 0x0406, 1252)],
          f"translation 0x0406 with code page 1252: {translation}")


def check_icon(pe):
    groups = pe.resources(RT_GROUP_ICON)
    check("MAINICON" in groups, f"icon group MAINICON: {list(groups)}")
    if "MAINICON" not in groups:
        return
    group = groups["MAINICON"][0]
    count = struct.unpack_from("<H", group, 4)[0]
    sizes = []
    icons = pe.resources(RT_ICON)
    for i in range(count):
        width, height, _, _, _, _, _, icon_id = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
        sizes.append(width or 256)
        check(icon_id in icons, f"icon image {icon_id} of MAINICON")
    check(32 in sizes, f"MAINICON has its 32 x 32 image: {sizes}")


def main(paths):
    window, consoles = Pe(paths[0]), [Pe(p) for p in paths[1:]]
    check(window.subsystem == GUI, f"{window.path}: GUI subsystem, not {window.subsystem}")
    check_icon(window)
    check_version(window)
    for pe in consoles:
        check(pe.subsystem == CONSOLE, f"{pe.path}: console subsystem, not {pe.subsystem}")
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print(f"PASS: {len(paths)} executables")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
