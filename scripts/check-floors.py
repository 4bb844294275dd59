#!/usr/bin/env python3
"""Fails when a folder under src/ includes a header of a folder on a higher floor, or a header
below floor 11 includes Qt."""
import pathlib
import re
import sys

FLOORS = {
    "platform": 1, "archive": 2, "geometry": 3, "stitches": 4, "properties": 4,
    "fillengine": 5, "generator": 5, "interpreter": 5, "colors": 5, "styles": 6, "objects": 7,
    "nativefile": 8, "formats": 8, "render": 8, "hoops": 8, "sequencing": 8,
    "patterns": 9, "lettering": 9, "artwork": 9, "products": 9.5, "document": 10,
    "designlib": 11, "designdb": 11, "sewing": 11, "tools": 11, "app": 12, "shellext": 12,
}
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
root = pathlib.Path(__file__).resolve().parent.parent / "src"
faults = []
for path in sorted(root.rglob("*")):
    if path.suffix not in {".h", ".hpp", ".cpp", ".c"}:
        continue
    folder = path.relative_to(root).parts[0]
    if folder not in FLOORS:
        faults.append(f"{path.relative_to(root)}: folder '{folder}' has no floor")
        continue
    floor = FLOORS[folder]
    for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        target = match.group(1).split("/")[0]
        where = f"{path.relative_to(root)}:{number}"
        if target in FLOORS and FLOORS[target] > floor:
            faults.append(f"{where}: floor {floor} includes '{match.group(1)}' from floor {FLOORS[target]}")
        if target in FLOORS and FLOORS[target] == floor and target != folder:
            faults.append(f"{where}: '{folder}' includes its neighbour '{match.group(1)}' on the same floor")
        if path.suffix in {".h", ".hpp"} and floor < 11 and re.match(r"Q[A-Za-z]", target):
            faults.append(f"{where}: an engine header includes Qt")
for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
