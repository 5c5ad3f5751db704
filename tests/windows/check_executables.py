#!/usr/bin/env python3
"""Reads back from the built Windows executables what the design gives them: the window program
a GUI one with the icon MAINICON and the version resource, the command-line programs console
ones, each of them movable in the whole address space (ASLR) with its data not executable (DEP).
Usage: check_executables.py vialwright.exe CONSOLE_PROGRAM.exe..."""
import struct
import sys

from pe import Pe, hardening_missing, verdict

GUI, CONSOLE = 2, 3
RT_ICON, RT_GROUP_ICON, RT_VERSION = 3, 14, 16
VS_FF_PRERELEASE = 0x2

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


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
    window, consoles = Pe.read(paths[0]), [Pe.read(p) for p in paths[1:]]
    check(window.subsystem == GUI, f"{window.path}: GUI subsystem, not {window.subsystem}")
    check_icon(window)
    check_version(window)
    for pe in consoles:
        check(pe.subsystem == CONSOLE, f"{pe.path}: console subsystem, not {pe.subsystem}")
    for pe in [window] + consoles:
        missing = hardening_missing(pe)
        check(not missing, f"{pe.path} lacks {', '.join(missing)}")
    return verdict(failures, f"{len(paths)} executables")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
