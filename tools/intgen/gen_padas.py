#!/usr/bin/env python3
"""Builds the nakshatra pada files of the interpretation library (INT/su-n.txt .. INT/ke-n.txt).

Each file holds 108 sections, one per pada of the zodiac counted from 0 degrees Aries: section p is
the body in nakshatra (p - 1) // 4, pada (p - 1) % 4 + 1, whose navamsa sign is (p - 1) % 12.

The texts are assembled from the authored pieces in tools/intgen/padas/:
  nakshatras.txt   lord, deity, symbol and theme of each nakshatra
  bodies.txt       names and significations of the nine bodies
  <code>-nak.txt   the body in each nakshatra
  <code>-nav.txt   the body in each navamsa sign
  aims.txt         the body in a pada of each of the four aims of life
The facts that follow from the position (degrees, rasi sign, navamsa lord, dignity, vargottama,
gandanta, naming syllable) are worked out here.

Usage: gen_padas.py [--out DIR]   (DIR defaults to the INT folder of the repository)
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCES = os.path.join(HERE, "padas")
REPO = os.path.dirname(os.path.dirname(HERE))

SIGNS = ["Aries", "Taurus", "Gemini", "Cancer", "Leo", "Virgo", "Libra", "Scorpio", "Sagittarius",
         "Capricorn", "Aquarius", "Pisces"]
SIGN_LORD = ["Mars", "Venus", "Mercury", "Moon", "Sun", "Mercury", "Venus", "Mars", "Jupiter",
             "Saturn", "Saturn", "Jupiter"]
ELEMENT = ["fire", "earth", "air", "water"]
QUALITY = ["movable", "fixed", "dual"]
ORDINAL = ["first", "second", "third", "fourth"]

# Nature classes of the nakshatras in zodiacal order: 0 fixed, 1 soft, 2 quick, 3 sharp, 4 movable,
# 5 fierce, 6 mixed.
NATURE_OF = [2, 5, 6, 0, 1, 3, 4, 2, 3, 5, 5, 0, 2, 1, 4, 6, 1, 3, 3, 5, 0, 4, 4, 4, 5, 0, 1]
NATURE = [("fixed", "Dhruva"), ("soft", "Mridu"), ("quick", "Kshipra"), ("sharp", "Tikshna"),
          ("movable", "Chara"), ("fierce", "Ugra"), ("mixed", "Mishra")]

# Traditional first syllables of a name, by pada of the zodiac.
SYLLABLES = ("CHU CHAY CHO LA LE LU LAY LO AA EE U A O VA VE VI VAY VO KA KI KU KHAM JNA CHA KAY KO "
             "HA HI HU HAY HO DA DE DU DAY DO MA ME MU MAY MO TA TI TU TAY TO PA PI PU SHAW NA DHA "
             "PAY PO RO RI RU RAY RO THA THI THU THAY THO NA NI NU NAY NO YA YE YU YAY YO BA BI BU "
             "THHA BHA DHA BAY BO JA JI JU JAY JO GHA GA GI GU GAY GO SA SI SU SAY SO THA THI THU "
             "SYAM CHA THA THAY THO CHA CHI").split()

AIMS = [("dharma", "right purpose"), ("artha", "wealth and worldly means"),
        ("kama", "desire and relationship"), ("moksha", "liberation")]

# Dignities by sign index: exaltation, fall, own signs.  The nodes follow the common view that
# puts Rahu's exaltation in Taurus and Ketu's in Scorpio.
EXALT = {"su": 0, "mo": 1, "ma": 9, "me": 5, "ju": 3, "ve": 11, "sa": 6, "ra": 1, "ke": 7}
FALL = {"su": 6, "mo": 7, "ma": 3, "me": 11, "ju": 9, "ve": 5, "sa": 0, "ra": 7, "ke": 1}
OWN = {"su": {4}, "mo": {3}, "ma": {0, 7}, "me": {2, 5}, "ju": {8, 11}, "ve": {1, 6},
       "sa": {9, 10}, "ra": set(), "ke": set()}
# Natural friendships of the seven planets.
FRIENDS = {"su": {"Moon", "Mars", "Jupiter"}, "mo": {"Sun", "Mercury"},
           "ma": {"Sun", "Moon", "Jupiter"}, "me": {"Sun", "Venus"},
           "ju": {"Sun", "Moon", "Mars"}, "ve": {"Mercury", "Saturn"},
           "sa": {"Mercury", "Venus"}}
ENEMIES = {"su": {"Venus", "Saturn"}, "mo": set(), "ma": {"Mercury"}, "me": {"Moon"},
           "ju": {"Mercury", "Venus"}, "ve": {"Sun", "Moon"}, "sa": {"Sun", "Moon", "Mars"}}

ORDER = ["su", "mo", "ma", "me", "ju", "ve", "sa", "ra", "ke"]


def read_table(name, fields):
    rows = []
    with open(os.path.join(SOURCES, name), encoding="ascii") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            parts = [p.strip() for p in line.split("|")]
            if len(parts) != fields:
                sys.exit(f"{name}: expected {fields} fields in: {line}")
            rows.append(parts)
    return rows


def keyed(name, keys):
    rows = read_table(name, 2)
    table = dict(rows)
    if [r[0] for r in rows] != list(keys):
        sys.exit(f"{name}: entries must be exactly, in order: {', '.join(keys)}")
    return table


def cap(text):
    return text[0].upper() + text[1:]


def article(word):
    return "an" if word[0] in "aeiou" else "a"


def span_of(start, sign):
    """Where a pada lies within its sign, from its start in arc minutes."""
    def dm(minutes):
        d, m = divmod(minutes, 60)
        return f"{d} degrees {m:02d} minutes" if m else f"{d} degrees"
    if start == 0:
        return f"in the first 3 degrees 20 minutes of {sign}"
    if start + 200 == 1800:
        return f"in the last 3 degrees 20 minutes of {sign}"
    return f"between {dm(start)} and {dm(start + 200)} of {sign}"


def the(planet):
    """A planet's name as it stands inside a sentence: the Sun, the Moon, Mars."""
    return "the " + planet if planet in ("Sun", "Moon") else planet


def pick(options, key):
    return options[key % len(options)]


def dignity(code, name, sig, short, nav, raw_lord):
    """One sentence on the body's standing in its navamsa sign."""
    navname = SIGNS[nav]
    node = code in ("ra", "ke")
    if nav == EXALT[code]:
        if node:
            return (f"{navname} is counted the exaltation sign of {name}, so in the navamsa the node "
                    f"is at its most constructive.")
        return (f"{navname} is the sign of {name}'s exaltation, so in the navamsa the planet is at "
                f"its strongest and {sig} are richly supported.")
    if nav == FALL[code]:
        if node:
            return (f"{navname} is counted the sign of {name}'s fall, so the node is unsettled here "
                    f"and needs a careful hand.")
        return (f"{navname} is the sign of {name}'s fall, which weakens the planet in the navamsa: "
                f"{short} is reached late and through humility.")
    if nav in OWN[code]:
        return (f"{navname} is one of {name}'s own signs, which steadies the planet and makes its "
                f"gifts of {sig} reliable.")
    lord = the(raw_lord)
    if node:
        return (f"As a shadow planet {name} gives the results of {lord}, lord of the navamsa, so "
                f"the condition of {lord} in the chart decides much.")
    if raw_lord in FRIENDS[code]:
        return f"{cap(lord)}, lord of the navamsa, is a friend of {name} and supports {short}."
    if raw_lord in ENEMIES[code]:
        return (f"{cap(lord)}, lord of the navamsa, is hostile to {name}, which brings friction to "
                f"{short} until it is consciously handled.")
    return (f"{cap(lord)}, lord of the navamsa, is neutral toward {name}, so {short} depends on how "
            f"well {lord} is placed in the chart.")


def section(p, code, body, nak, texts):
    title_name, name, sig, short = body
    n = (p - 1) // 4
    q = (p - 1) % 4
    nav = (p - 1) % 12
    rasi = (p - 1) // 9
    nakname, raw_naklord, deity, symbol, theme = nak
    naklord = the(raw_naklord)
    rasiname, navname, navlord = SIGNS[rasi], SIGNS[nav], SIGN_LORD[nav]
    span = span_of(((p - 1) % 9) * 200, rasiname)
    kind = f"{QUALITY[rasi % 3]} {ELEMENT[rasi % 4]} sign"
    rasi_lord = the(SIGN_LORD[rasi])
    nature, sanskrit = NATURE[NATURE_OF[n]]
    key = p + 3 * ORDER.index(code)
    what = "node" if code in ("ra", "ke") else "planet"

    openings = [
        f"{cap(name)} in the {ORDINAL[q]} pada of {nakname} stands {span}, in the {navname} "
        f"navamsa; {rasiname} is {article(kind)} {kind} ruled by {rasi_lord}.",
        f"This placement puts {name} in the {ORDINAL[q]} quarter of {nakname}, {span}, "
        f"{article(kind)} {kind} ruled by {rasi_lord}, and in the {navname} navamsa.",
        f"With {name} in {nakname}, pada {q + 1}, the {what} lies {span}, {article(kind)} {kind} "
        f"of {rasi_lord}, and in the {navname} navamsa.",
        f"The {ORDINAL[q]} pada of {nakname}, {span}, holds {name} here; {rasiname} is "
        f"{article(kind)} {kind} ruled by {rasi_lord}, and the navamsa is {navname}.",
    ]
    facts = [
        f"{nakname} is ruled by {naklord} and presided over by {deity}; its symbol is {symbol}, and "
        f"it belongs to the {nature} ({sanskrit}) nakshatras.",
        f"Ruled by {naklord} and presided over by {deity}, {nakname} has {symbol} for its symbol "
        f"and is counted among the {nature} ({sanskrit}) stars.",
        f"{nakname} is one of the {nature} ({sanskrit}) nakshatras; {naklord} is its lord, "
        f"{symbol} its symbol, and it is presided over by {deity}.",
    ]
    para1 = " ".join([pick(openings, key), pick(facts, key + n), theme])

    star = texts["nak"][nakname]
    if raw_naklord == title_name and "own nakshatra" not in star:
        star += (f" Since {name} is itself the lord of {nakname}, it acts here in its own star and "
                 f"gives its results directly.")
    para2 = star

    parts = [texts["nav"][navname], dignity(code, name, sig, short, nav, navlord)]
    if rasi == nav:
        parts.append(pick([
            f"Rasi and navamsa are the same sign: {name} is vargottama, which firms up all that "
            f"the placement promises.",
            f"With rasi and navamsa both {rasiname}, {name} is vargottama and its results are "
            f"consistent and dependable.",
        ], key))
    if q == 3 and n in (8, 17, 26):
        parts.append(f"This last pada of {nakname} is gandanta, the knot where water gives way to "
                     f"fire, and {name} here marks a sensitive passage that tradition would "
                     f"propitiate.")
    if q == 0 and n in (0, 9, 18):
        parts.append(f"This first pada of {nakname} lies in gandanta, just past the knot where "
                     f"water gives way to fire, so {name} begins from an unsettled place and "
                     f"strengthens with awareness.")
    aim, gloss = AIMS[q]
    element = ELEMENT[q]
    intro = pick([
        f"{cap(article(element))} {element} navamsa makes this a pada of {aim}, the aim of {gloss}.",
        f"With its {element} navamsa this is a pada of {aim} ({gloss}).",
    ], key + n)
    parts.append(intro + " " + texts["aims"][(code, aim)][(n // 2) % 2])
    if code == "mo":
        parts.append(f"Its naming syllable is {SYLLABLES[p - 1].capitalize()}.")
    para3 = " ".join(parts)

    header = "#%3d %s in %s, pada %d" % (p, title_name, nakname, q + 1)
    return header + "\n" + "\n\n".join(wrap(x) for x in (para1, para2, para3)) + "\n\n"


def wrap(paragraph, width=100):
    lines, line = [], ""
    for word in paragraph.split():
        if line and len(line) + 1 + len(word) > width:
            lines.append(line)
            line = word
        else:
            line = f"{line} {word}" if line else word
    lines.append(line)
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(REPO, "INT"))
    args = parser.parse_args()

    naks = read_table("nakshatras.txt", 5)
    if len(naks) != 27:
        sys.exit("nakshatras.txt: 27 rows expected")
    nak_names = [r[0] for r in naks]
    bodies = {r[0]: r[1:] for r in read_table("bodies.txt", 5)}
    aims = {}
    for code, aim, text in read_table("aims.txt", 3):
        aims.setdefault((code, aim), []).append(text)

    for code in ORDER:
        texts = {"nak": keyed(f"{code}-nak.txt", nak_names),
                 "nav": keyed(f"{code}-nav.txt", SIGNS),
                 "aims": aims}
        for aim, _ in AIMS:
            if len(aims.get((code, aim), [])) != 2:
                sys.exit(f"aims.txt: two texts expected for {code} {aim}")
        body = bodies[code]
        out = [f"QZ interpretation library: {body[0]} in the 108 padas of the nakshatras.\n\n"]
        for p in range(1, 109):
            out.append(section(p, code, body, naks[(p - 1) // 4], texts))
        text = "".join(out)
        if "#" in text.replace("\n#", "\n") or not text.isascii():
            sys.exit(f"{code}: '#' inside a body or non-ASCII text")
        with open(os.path.join(args.out, f"{code}-n.txt"), "w", encoding="ascii", newline="\n") as f:
            f.write(text)


if __name__ == "__main__":
    main()
