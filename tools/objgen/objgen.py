#!/usr/bin/env python3
"""Writes the object catalogue: one recipe per template under assets/objects/<Folder>/<Name>.json.

    python3 tools/objgen/objgen.py [--out DIR] [--check]

Deterministic (no randomness, fixed order); re-running replaces every folder it owns, so a template
removed here disappears from the assets too. --check only validates the catalogue.

Rules it enforces before writing anything:
  * names are unique across the whole catalogue and are valid file names;
  * each folder has its minimum number of templates;
  * within a themed pack, the dominant colours of two templates are clearly apart.
"""

import argparse
import os
import re
import sys

sys.dont_write_bytecode = True  # keep the source tree clean of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from lib import color_distance, dumps  # noqa: E402
import catalogue  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# A folder's templates meet in one level, so they must differ in colour, not only in shape. The base
# catalogue is larger than the palette; there a colour may repeat on a clearly different shape.
MIN_COLOUR_DISTANCE = 18.0
LARGE_FOLDERS = {"Pack00"}


def folder_rules():
    rules = {"Pack00": 60, "Butterflies": 8, "PackEggs": 8, "PackHalloween": 8, "PackChristmas": 8,
             "SpecialPack0": 12, "SpecialPack1": 12, "SpecialPack2": 12, "SpecialPack3": 12, "SpecialPack4": 12,
             "SpecialPack5": 1, "Tutorial": 4}
    for i in range(1, 76):
        rules["Pack%02d" % i] = 8
    return rules


def validate(folders):
    errors = []
    rules = folder_rules()
    for name, minimum in rules.items():
        count = len(folders.get(name, []))
        if count < minimum:
            errors.append("%s has %d templates, needs %d" % (name, count, minimum))
        # A new pack is mixed into levels only when it holds exactly eight templates.
        if re.fullmatch(r"Pack\d\d", name) and name != "Pack00" and count > 8:
            errors.append("%s has %d templates, a pack holds exactly 8" % (name, count))
    for name in folders:
        if name not in rules:
            errors.append("unexpected folder %s" % name)
    seen = {}
    for folder, templates in folders.items():
        for t in templates:
            if not re.fullmatch(r"[A-Z][A-Za-z0-9]*", t.name):
                errors.append("%s/%s: names are PascalCase letters and digits" % (folder, t.name))
            if t.name in seen:
                errors.append("%s/%s repeats a name of %s" % (folder, t.name, seen[t.name]))
            seen[t.name] = folder
    for folder, templates in folders.items():
        if folder not in LARGE_FOLDERS:
            for i, a in enumerate(templates):
                for b in templates[i + 1:]:
                    d = color_distance(a.dominant(), b.dominant())
                    if d < MIN_COLOUR_DISTANCE:
                        errors.append("%s: %s and %s share a dominant colour (%s vs %s, distance %.1f)"
                                      % (folder, a.name, b.name, a.dominant(), b.dominant(), d))
    if folders.get("SpecialPack5") and folders["SpecialPack5"][0].name != "Heart":
        errors.append("SpecialPack5 must start with the heart")
    return errors


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(ROOT, "assets", "objects"))
    ap.add_argument("--check", action="store_true")
    ap.add_argument("--partial", action="store_true", help="skip the folder counts (while authoring)")
    args = ap.parse_args()

    folders = catalogue.folders()
    errors = validate(folders)
    if args.partial:
        errors = [e for e in errors if " templates, needs " not in e]
    for e in errors:
        print("objgen: " + e, file=sys.stderr)
    if errors:
        return 1
    total = sum(len(t) for t in folders.values())
    if args.check:
        print("objgen: %d folders, %d templates, all rules hold" % (len(folders), total))
        return 0

    os.makedirs(args.out, exist_ok=True)
    for folder, templates in folders.items():
        path = os.path.join(args.out, folder)
        os.makedirs(path, exist_ok=True)
        keep = set()
        for t in templates:
            file_name = t.name + ".json"
            keep.add(file_name)
            text = dumps(t.recipe())
            target = os.path.join(path, file_name)
            old = None
            if os.path.exists(target):
                with open(target, encoding="utf-8") as f:
                    old = f.read()
            if old != text:
                with open(target, "w", encoding="utf-8", newline="\n") as f:
                    f.write(text)
        for stale in os.listdir(path):
            if stale.endswith(".json") and stale not in keep:
                os.remove(os.path.join(path, stale))
    print("objgen: wrote %d templates in %d folders to %s" % (total, len(folders), args.out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
