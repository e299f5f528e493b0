#!/usr/bin/env python3
"""Writes the object catalogue: one recipe per template under assets/objects/<Folder>/<Name>.json.

    python3 tools/objgen/objgen.py [--out DIR] [--check]

Deterministic (no randomness, fixed order); re-running replaces every folder it owns, so a template
removed here disappears from the assets too. --check only validates the catalogue.

Rules it enforces before writing anything:
  * names are unique across the whole catalogue and are valid file names;
  * each folder has its minimum number of templates;
  * within a themed pack, the dominant colours of two templates are clearly apart;
  * readability on the board at 540x960 (see readability.py): every template is large enough on
    screen, every part that shows against the floor is thick enough to see, its dominant colour
    stands apart from the floor, two templates that can meet in one level never share both a hue
    family and a silhouette, and no level's draw leans to one hue family (least of all the floor's).
"""

import argparse
import math
import multiprocessing
import os
import re
import sys

sys.dont_write_bytecode = True  # keep the source tree clean of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from lib import Template, color_distance, dumps  # noqa: E402
import catalogue  # noqa: E402
import readability as rd  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# A folder's templates meet in one level, so they must differ in colour, not only in shape. The base
# catalogue is larger than the palette; there a colour may repeat on a clearly different shape.
MIN_COLOUR_DISTANCE = 18.0
LARGE_FOLDERS = {"Pack00"}


# The order the loader adds the packs to the catalogue (NewPackController::packNames: pack 24
# unlocks before pack 23); the seasonal packs join it at the end once their event is over.
PACK_ORDER = ["Pack%02d" % i for i in range(1, 76)]
PACK_ORDER[22], PACK_ORDER[23] = PACK_ORDER[23], PACK_ORDER[22]
SEASONAL = ["PackHalloween", "PackChristmas"]
SPECIAL = ["SpecialPack%d" % i for i in range(6)]
HEART = ("SpecialPack5", "Heart")  # its pair may join any level

# A level draws a run of consecutive templates of the catalogue (LevelManager's pair counts: 63 is
# the most common from level 11 on), and in the levels after an unlock the new pack's eight take
# the first pair indices, the rest coming from anywhere in the catalogue before it.
LEVEL_PAIRS = 63
MAX_PAIRS = 90
NEW_PACK_SIZE = 8
MAX_FAMILY_SHARE = 0.2        # of one level's templates in one hue family
MAX_FLOOR_FAMILY_SHARE = 0.08  # ... in the floor's own hue family, which sinks into the board


def folder_rules():
    rules = {"Pack00": 60, "Butterflies": 8, "PackEggs": 8, "PackHalloween": 8, "PackChristmas": 8,
             "SpecialPack0": 12, "SpecialPack1": 12, "SpecialPack2": 12, "SpecialPack3": 12, "SpecialPack4": 12,
             "SpecialPack5": 1, "Tutorial": 4}
    for i in range(1, 76):
        rules["Pack%02d" % i] = 8
    return rules


def _measure(job):
    name, parts, size, lay = job
    t = Template(name, parts, size, lay)
    fp = t.footprint()
    fp.silhouette()
    return t.recipe(), fp


def measure_all(folders, jobs=6):
    """Builds every template's recipe and footprint, on a few processes (the results do not depend
    on how many)."""
    templates = [t for ts in folders.values() for t in ts]
    work = [(t.name, t.parts, t.size, t.lay) for t in templates]
    try:
        with multiprocessing.Pool(jobs) as pool:
            results = pool.map(_measure, work, chunksize=8)
    except OSError:
        results = [_measure(w) for w in work]
    for t, (recipe, fp) in zip(templates, results):
        t._recipe, t._footprint = recipe, fp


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
    errors += readability_errors(folders)
    return errors


def catalogue_order(folders):
    """The main catalogue in the loader's order: the base folder, the packs in unlock order, then
    the seasonal packs (taken to join after the last pack)."""
    return [(f, t) for f in ["Pack00"] + PACK_ORDER + SEASONAL for t in folders.get(f, [])]


def meetings(folders):
    """Pairs of templates that can meet in one level, as (where, [(folder, template), ...], meet)
    where meet(i, j) says whether members i < j can meet. In the main catalogue a level draws a run
    of up to MAX_PAIRS consecutive templates, wrapping round the end of the catalogue as it stood
    (so a pack, while it is the last one, meets the start of the base folder); templates of one
    folder meet too. Each special pack is drawn on its own; the heart pair may join any level."""
    heart = [(HEART[0], t) for t in folders.get(HEART[0], []) if t.name == HEART[1]]
    order = catalogue_order(folders)
    end = {}  # where the catalogue ended when each template's folder joined it
    i = 0
    for f in ["Pack00"] + PACK_ORDER + [SEASONAL]:
        names = f if isinstance(f, list) else [f]
        count = sum(len(folders.get(g, [])) for g in names)
        for k in range(i, i + count):
            end[k] = i + count
        i += count
    folder_of = [f for f, _ in order]

    def meet_main(a, b):
        if a >= len(order) or b >= len(order):
            return True  # the heart
        return b - a < MAX_PAIRS or a < MAX_PAIRS - (end[b] - b) or folder_of[a] == folder_of[b]
    out = [("the main catalogue", order + heart, meet_main)]
    for f in SPECIAL:
        members = [(f, t) for t in folders.get(f, [])] + ([] if f == HEART[0] else heart)
        out.append((f, members, lambda a, b: True))
    out.append(("Tutorial", [("Tutorial", t) for t in folders.get("Tutorial", [])], lambda a, b: True))
    return out


def level_draws(folders):
    """(where, templates) for the runs of templates a level can draw from the main catalogue:
    every run of LEVEL_PAIRS in the catalogue as it grows pack by pack (wrapping round its end),
    and a new pack's eight with every run of the catalogue before it."""
    base = folders.get("Pack00", [])
    packs = [folders.get(f, []) for f in PACK_ORDER]
    catalogues = [list(base)]
    for pack in packs:
        catalogues.append(catalogues[-1] + list(pack))
    catalogues.append(catalogues[-1] + [t for f in SEASONAL for t in folders.get(f, [])])
    for k, cat in enumerate(catalogues):
        yield "a level drawing from the catalogue of %d templates" % len(cat), [], cat, LEVEL_PAIRS
        if 0 < k <= len(packs) and len(packs[k - 1]) == NEW_PACK_SIZE:
            yield ("a level of the new %s" % PACK_ORDER[k - 1], list(packs[k - 1]), catalogues[k - 1],
                   LEVEL_PAIRS - NEW_PACK_SIZE)


def worst_leans(folders, family_of):
    """Per hue family, the most of its templates any level draws, as (count, size, where, names)."""
    floor_family = rd.hue_family(rd.FLOOR, by_hue=True)
    worst = {}
    for where, fixed, cat, run in level_draws(folders):
        n = len(cat)
        if n == 0:
            continue
        run = min(run, n)
        fams = [family_of(t) for t in cat]
        counts = {}
        for t in fixed:
            counts[family_of(t)] = counts.get(family_of(t), 0) + 1
        for i in range(run):
            counts[fams[i]] = counts.get(fams[i], 0) + 1
        size = len(fixed) + run
        for start in range(n):
            if start:
                # Slide the run by one template.
                counts[fams[start - 1]] -= 1
                f_in = fams[(start + run - 1) % n]
                counts[f_in] = counts.get(f_in, 0) + 1
            for f, c in counts.items():
                limit = MAX_FLOOR_FAMILY_SHARE if f == floor_family else MAX_FAMILY_SHARE
                if c > limit * size and c > worst.get(f, (0,))[0]:
                    draw = list(fixed) + [cat[(start + i) % n] for i in range(run)]
                    worst[f] = (c, size, "%s, from its template %d" % (where, start),
                                sorted(t.name for t in draw if family_of(t) == f))
    return worst


def readability_errors(folders):
    errors = []
    for folder, templates in folders.items():
        for t in templates:
            fp = t.footprint()
            w, h = fp.extent()
            if max(w, h) < rd.MIN_ACROSS_PX:
                errors.append("%s/%s: %d px across on screen, needs %d" % (folder, t.name, max(w, h), rd.MIN_ACROSS_PX))
            bulk = rd.bulk(fp)
            if bulk < rd.MIN_BULK_PX:
                errors.append("%s/%s: covers a %.0f px disc's worth of screen, needs %d (too thin overall)"
                              % (folder, t.name, bulk, rd.MIN_BULK_PX))
            for i, pp in enumerate(fp.parts):
                if rd.shows_thin(pp):
                    errors.append("%s/%s: part %d (%s) shows against the floor %.1f px thick, needs %d"
                                  % (folder, t.name, i, t.recipe()["parts"][i]["shape"], pp.thickness, rd.MIN_PART_PX))
            dom = fp.dominant()
            d = rd.floor_distance(dom)
            if d < rd.MIN_BOARD_DISTANCE:
                errors.append("%s/%s: its colour %s sinks into the floor (distance %.1f, needs %d)"
                              % (folder, t.name, dom, d, rd.MIN_BOARD_DISTANCE))
    for where, members, meet in meetings(folders):
        info = [(k, f, t, rd.hue_family(t.footprint().dominant()), t.footprint().silhouette())
                for k, (f, t) in enumerate(members)]
        by_family = {}
        for item in info:
            by_family.setdefault(item[3], []).append(item)
        for family, items in sorted(by_family.items()):
            for i, (ka, fa, a, _, sa) in enumerate(items):
                for kb, fb, b, _, sb in items[i + 1:]:
                    if not meet(ka, kb):
                        continue
                    overlap = rd.silhouette_overlap(sa, sb)
                    if overlap >= rd.GENERATOR_SAME_SILHOUETTE:
                        errors.append("%s: %s/%s and %s/%s are both %s with one silhouette (overlap %.2f)"
                                      % (where, fa, a.name, fb, b.name, family, overlap))
    family = {}

    def family_of(t):
        if id(t) not in family:
            family[id(t)] = rd.hue_family(t.footprint().dominant())
        return family[id(t)]
    for f, (c, n, where, names) in sorted(worst_leans(folders, family_of).items()):
        errors.append("%s leans %s: %d of its %d templates (%s)" % (where, f, c, n, ", ".join(names)))
    return errors


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default=os.path.join(ROOT, "assets", "objects"))
    ap.add_argument("--check", action="store_true")
    ap.add_argument("--partial", action="store_true", help="skip the folder counts (while authoring)")
    args = ap.parse_args()

    folders = catalogue.folders()
    measure_all(folders)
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
