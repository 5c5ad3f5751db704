"""Reads what the checks of the Windows build need from a 64-bit PE file (an .exe or a .dll):
its headers, its sections and its resources."""
import struct

# DllCharacteristics: the image may be loaded at any address, anywhere in the 64-bit address
# space, and its data is never executed.
HIGH_ENTROPY_VA, DYNAMIC_BASE, NX_COMPAT = 0x0020, 0x0040, 0x0100
# Characteristics: the base relocations were removed, so the image loads at one address only.
RELOCS_STRIPPED = 0x0001
BASE_RELOCATION_DIRECTORY = 5


class Pe:
    def __init__(self, name, data):
        self.path = name
        self.data = data
        pe = struct.unpack_from("<I", self.data, 0x3C)[0]
        if self.data[pe:pe + 4] != b"PE\0\0":
            raise SystemExit(f"{name}: not a PE file")
        (sections, self.symbol_table, self.symbol_count, optional_size,
         self.characteristics) = struct.unpack_from("<2xH4xIIHH", self.data, pe + 4)
        optional = pe + 24
        magic = struct.unpack_from("<H", self.data, optional)[0]
        if magic != 0x20B:
            raise SystemExit(f"{name}: not a 64-bit executable")
        self.subsystem, self.dll_characteristics = struct.unpack_from(
            "<HH", self.data, optional + 68)
        # PE32+: the data directories start at 112, eight bytes each.
        self.directories = [struct.unpack_from("<II", self.data, optional + 112 + 8 * i)
                            for i in range(struct.unpack_from("<I", self.data, optional + 108)[0])]
        self.rsrc_rva = self.directories[2][0] if len(self.directories) > 2 else 0
        self.sections = []
        self.section_names = []
        table = optional + optional_size
        for i in range(sections):
            name, vsize, rva, rawsize, raw = struct.unpack_from("<8sIIII", self.data, table + 40 * i)
            self.sections.append((rva, max(vsize, rawsize), raw))
            self.section_names.append(self.section_name(name.rstrip(b"\0").decode("ascii")))

    def section_name(self, name):
        """A name longer than eight letters is "/OFFSET" into the string table, which follows
        the symbol table (kept by strip for these names even when the symbols are gone)."""
        if not name.startswith("/") or self.symbol_table == 0:
            return name
        at = self.symbol_table + 18 * self.symbol_count + int(name[1:])
        return self.data[at:self.data.index(b"\0", at)].decode("ascii")

    @classmethod
    def read(cls, path):
        with open(path, "rb") as f:
            return cls(path, f.read())

    def has_relocations(self):
        return (not self.characteristics & RELOCS_STRIPPED and
                len(self.directories) > BASE_RELOCATION_DIRECTORY and
                self.directories[BASE_RELOCATION_DIRECTORY][1] > 0)

    def is_stripped(self):
        """No symbols and no debugging sections."""
        return self.symbol_count == 0 and not any(n.startswith(".debug") for n in self.section_names)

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


def hardening_missing(pe):
    """What the image lacks of address randomisation and non-executable data, in words."""
    missing = []
    for flag, what in ((DYNAMIC_BASE, "DYNAMIC_BASE (ASLR)"),
                       (HIGH_ENTROPY_VA, "HIGH_ENTROPY_VA (64-bit ASLR)"),
                       (NX_COMPAT, "NX_COMPAT (DEP)")):
        if not pe.dll_characteristics & flag:
            missing.append(what)
    if not pe.has_relocations():
        missing.append("base relocations, without which ASLR cannot move it")
    return missing


def verdict(failures, passed):
    """Prints each failure, or what passed when nothing failed; the exit status to give."""
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print("PASS:", passed)
    return 1 if failures else 0
