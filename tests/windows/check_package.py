#!/usr/bin/env python3
"""Reads the portable zip as a user downloads it: it stays under its size limit, and every
executable and library in it is stripped of symbols and debugging data, can be moved in the
whole address space (ASLR) and keeps its data not executable (DEP).
Usage: check_package.py PACKAGE.zip LIMIT_IN_MB PROGRAM.exe..."""
import os
import sys
import zipfile

from pe import Pe, hardening_missing, verdict


def main(path, limit_mb, programs):
    if not os.path.isfile(path):
        return verdict([f"no {path}: the target windows-packages makes it"], "")
    failures = []
    size = os.path.getsize(path)
    limit = int(limit_mb) * 1000 * 1000
    if size >= limit:
        failures.append(f"{path} is {size / 1e6:.1f} MB, not under {limit_mb} MB")
    with zipfile.ZipFile(path) as package:
        names = [n for n in package.namelist() if n.lower().endswith((".exe", ".dll"))]
        present = {os.path.basename(n) for n in names}
        for program in programs:
            if program not in present:
                failures.append(f"no {program} in {path}")
        for name in names:
            pe = Pe(name, package.read(name))
            if not pe.is_stripped():
                debugging = [n for n in pe.section_names if n.startswith(".debug")]
                failures.append(f"{name} is not stripped: {pe.symbol_count} symbols, "
                                f"{len(debugging)} debugging sections")
            missing = hardening_missing(pe)
            if missing:
                failures.append(f"{name} lacks {', '.join(missing)}")
    return verdict(failures,
                   f"{size / 1e6:.1f} MB, {len(names)} stripped executables and libraries")


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3:]))
