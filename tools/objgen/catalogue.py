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


# Round and boxy toys are many, and hue families few: two that can meet in one level (see
# objgen.meetings) and share a family tell apart by size instead, as a player sees it. Longest side in
# units; the rest keep lib.Template's 1.15.
SIZES = {
    "AlphabetBlock": 1.0, "Apricot": 1.3, "Basketball": 0.88, "Battery": 0.88, "BeachBall": 0.88, "Bee": 0.88,
    "Beehive": 1.0, "Bell": 1.0, "BerryBasket": 1.0, "Bib": 0.88, "BingoBall": 0.88, "Birdhouse": 1.0,
    "BlackHole": 0.88, "BoardPawn": 1.0, "Burger": 1.3, "Calendar": 1.0, "CamperVan": 1.0, "Cat": 0.88,
    "CementMixer": 1.0, "ChefHat": 1.3, "Chestnut": 0.88, "Chick": 1.0, "ChocMuffin": 1.0, "CinnamonRoll": 1.3,
    "Clam": 0.88, "CoffeeBean": 1.0, "CoffeeCup": 0.88, "CoinPurse": 0.88, "Compass": 0.88, "Cookie": 0.88,
    "Corn": 0.88, "Crayon": 1.0, "Crib": 1.0, "Cupcake": 1.0, "CuttingBoard": 0.88, "Dice": 1.3,
    "DinoEgg": 0.88, "Diploma": 1.0, "Donut": 1.0, "Earth": 0.88, "EggCup": 1.0, "FaceMask": 1.0, "Fossil": 1.0,
    "FriedEgg": 0.88, "Garlic": 0.88, "GiftBox": 1.3, "Goblet": 0.88, "Gorilla": 0.88, "Hourglass": 0.88,
    "JackOLantern": 1.0, "Jelly": 0.88, "KeyCard": 0.88, "KnightShield": 1.3, "Ladybug": 1.0, "Laptop": 0.88,
    "Lychee": 0.88, "Mango": 1.0, "Meringue": 1.3, "MessageBottle": 1.0, "MossyRock": 0.88, "Nebula": 1.0,
    "Olives": 1.0, "Owl": 1.0, "PaperLantern": 1.0, "Peach": 1.0, "Pearl": 1.0, "Penguin": 1.3,
    "Peppermint": 1.0, "PianoKeys": 1.0, "Pig": 1.3, "PiggyBank": 1.0, "Pincushion": 1.0, "PizzaSlice": 0.88,
    "PlayingCard": 0.88, "PocketWatch": 1.0, "PoliceCar": 1.0, "Pomegranate": 0.88, "Potato": 0.88,
    "Potion": 1.3, "PresentBox": 1.0, "PumpkinSeed": 1.0, "PuzzlePiece": 0.88, "Pyramid": 1.0, "Radio": 0.88,
    "Raft": 1.0, "Raspberry": 0.88, "Ravioli": 1.0, "Robot": 1.0, "Ruby": 0.88, "Ruler": 0.88,
    "SalmonNigiri": 0.88, "SaltShaker": 1.0, "SandBucket": 1.0, "SandDollar": 1.3, "Sandcastle": 1.0,
    "Sapphire": 0.88, "SchoolBus": 1.0, "Seashell": 1.0, "SleepingBag": 1.0, "Slinky": 0.88, "SoccerBall": 1.0,
    "SodaCan": 1.0, "Speaker": 0.88, "SpellBook": 1.0, "SpinningTop": 1.0, "SportsHelmet": 1.0,
    "Stopwatch": 1.0, "Strawberry": 0.88, "Tambourine": 1.3, "Teardrop": 0.88, "TennisBall": 1.0,
    "Thermos": 1.0, "Tomato": 1.3, "Tombstone": 1.0, "Toolbox": 1.0, "Tooth": 0.88, "TreasureMap": 0.88,
    "Truffle": 0.88, "Venus": 1.3, "WallClock": 1.0, "Walnut": 1.3, "Walrus": 1.0,
}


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
        for t in out[name]:
            t.size = SIZES.get(t.name, t.size)
    return out
