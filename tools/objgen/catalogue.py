"""Every folder of the catalogue, in the order the loader reads it (by name)."""

import base
import packs_a
import packs_b
import packs_c
import packs_d
import packs_e
import packs_f
import special
from lib import Template


def _templates(table):
    return [Template(name, fn() if callable(fn) else fn) for name, fn in table.items()]


def folders():
    out = {"Pack00": base.pack00()}
    for module in (packs_a, packs_b, packs_c, packs_d, packs_e, packs_f):
        for folder, table in module.packs().items():
            out[folder] = _templates(table)
    for folder, table in special.folders().items():
        out[folder] = _templates(table)
    for name in out:
        out[name] = sorted(out[name], key=lambda t: t.name)
    return out
