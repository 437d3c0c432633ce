#!/usr/bin/env python3
"""Writes INT/ho-h.txt, INT/zz-a.txt, INT/zz-m.txt and INT/zz-f.txt from the authored texts beside
this script. Run from anywhere: python3 tools/intgen/houses_nakshatras/gen_houses_nakshatras.py
The output is deterministic; running it again rewrites the four files byte for byte."""

import os
import re
import sys
import textwrap

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
INT_DIR = os.path.join(ROOT, "INT")

ORD = ["1st", "2nd", "3rd", "4th", "5th", "6th", "7th", "8th", "9th", "10th", "11th", "12th"]
SIGNS = ["Aries", "Taurus", "Gemini", "Cancer", "Leo", "Virgo", "Libra", "Scorpio", "Sagittarius",
         "Capricorn", "Aquarius", "Pisces"]
SIGN_RULER = ["Mars", "Venus", "Mercury", "the Moon", "the Sun", "Mercury", "Venus", "Mars", "Jupiter",
              "Saturn", "Saturn", "Jupiter"]
SIGN_NATURE = ["a movable fire sign", "a fixed earth sign", "a dual air sign", "a movable water sign",
               "a fixed fire sign", "a dual earth sign", "a movable air sign", "a fixed water sign",
               "a dual fire sign", "a movable earth sign", "a fixed air sign", "a dual water sign"]


# ---- output helpers ---------------------------------------------------------------------------

def wrap(paragraphs):
    """Paragraphs wrapped at 100 columns, one empty line between them and after the last."""
    out = []
    for p in paragraphs:
        p = " ".join(p.split())
        out.append("\n".join(textwrap.wrap(p, width=100, break_long_words=False,
                                           break_on_hyphens=False)))
    return "\n\n".join(out) + "\n\n"


def header(number, title):
    line = "#%3d %s" % (number, title)
    assert len(line) <= 127, line
    return line + "\n"


def write_file(name, comment, sections):
    text = comment + "\n\n" + "".join(header(n, t) + wrap(b) for n, t, b in sections)
    for ch in text:
        assert ch == "\n" or 32 <= ord(ch) < 127, (name, repr(ch))
    assert "@@" not in text
    body_text = text[len(comment):]
    assert body_text.count("#") == len(sections), name
    with open(os.path.join(INT_DIR, name), "w", encoding="ascii", newline="\n") as f:
        f.write(text)


def pick(options, key):
    return options[key % len(options)]


# ---- lords of the houses ----------------------------------------------------------------------

GOVERNS = {
    1: "the self, the body, vitality and the direction of life",
    2: "wealth, family, speech, food and early learning",
    3: "courage, younger siblings, effort, communication and short journeys",
    4: "the mother, the home, land, vehicles, schooling and peace of mind",
    5: "intelligence, children, creativity, mantra and the merit of past lives",
    6: "enemies, debts, disease, service and competition",
    7: "marriage, the spouse, partnerships, trade and dealings with the public",
    8: "longevity, sudden events, inheritance, hidden matters and transformation",
    9: "fortune, dharma, the father, teachers, faith and long journeys",
    10: "career, status, authority and public action",
    11: "gains, income, friends, elder siblings and the fulfilment of desires",
    12: "expenses, losses, foreign lands, sleep, seclusion and liberation",
}
FIELD = {
    1: "the Lagna itself, the house of the body and the personality",
    2: "the house of wealth, family and speech",
    3: "the house of courage, effort and siblings",
    4: "the house of home, mother and inner happiness",
    5: "the house of intelligence, children and past merit",
    6: "the house of enemies, illness and service",
    7: "the house of marriage and partnership",
    8: "the house of longevity, of what is hidden and what comes suddenly",
    9: "the house of fortune, dharma and the father",
    10: "the house of career and public standing",
    11: "the house of gains and friends",
    12: "the house of loss, expense and liberation",
}
KENDRA = {1, 4, 7, 10}
TRIKONA = {1, 5, 9}
DUSTHANA = {6, 8, 12}
UPACHAYA = {3, 6, 10, 11}
WEALTH = {2, 5, 9, 11}
GOOD = KENDRA | TRIKONA

VIPARITA = {
    6: ("Harsha", "health, victory over rivals, a cheerful temper and freedom from fear of enemies"),
    8: ("Sarala", "long life, fearlessness, steadiness of mind and prosperity after trials"),
    12: ("Vimala", "frugality, independence, good conduct and a mind that spends wisely"),
}


def kind(h):
    if h == 1:
        return "the Lagna, both a kendra and a trikona"
    if h in KENDRA:
        return "a kendra"
    if h in TRIKONA:
        return "a trikona"
    if h in DUSTHANA:
        return "a dusthana"
    if h in UPACHAYA:
        return "an upachaya house"
    return "a house of wealth and family"


def opening(d, h):
    D, H = ORD[d - 1], ORD[h - 1]
    if d == h:
        return pick([
            "The lord of the %s house stays in its own house, the %s, which governs %s. A lord at "
            "home protects and strengthens its house." % (D, D, GOVERNS[d]),
            "Here the ruler of the %s house occupies its own seat, so that %s are guarded by their "
            "own lord." % (D, GOVERNS[d]),
        ], d)
    return pick([
        "The lord of the %s house, which governs %s, is placed in the %s house, %s."
        % (D, GOVERNS[d], H, FIELD[h]),
        "With the ruler of the %s house in the %s house, the themes of %s are carried into %s."
        % (D, H, GOVERNS[d], FIELD[h]),
        "When the lord of the %s house sits in the %s house, %s become bound up with %s."
        % (D, H, GOVERNS[d], FIELD[h]),
        "This placement takes the lord of the %s house, the significator of %s, into the %s house, "
        "%s." % (D, GOVERNS[d], H, FIELD[h]),
    ], d * 5 + h)


def relative(d, h):
    """How the lord stands towards its own house: the house it occupies counted from its own."""
    D = ORD[d - 1]
    r = (h - d) % 12 + 1
    if r == 1 and d in DUSTHANA:
        return ("Strong in its own place, the lord keeps the troubles of the %s house within bounds, "
                "and the native learns to master what that house brings." % D)
    if r == 1:
        return ("Strong in its own place, the lord makes the affairs of the %s house the native's own "
                "work: they ripen by personal choice and seldom depend on others." % D)
    return {
        2: "Counted from its own house the lord stands second, the place of upkeep, so the affairs "
           "of the %s house become tied to money, provision and the family's resources." % D,
        3: "Placed third from its own house, the lord asks for initiative: the matters of the %s "
           "house advance through the native's own effort and daring." % D,
        4: "Fourth from its own house, the lord gives the affairs of the %s house a settled base and "
           "lets them bring comfort." % D,
        5: "Fifth from its own house, in trine to its own seat, the lord keeps the affairs of the %s "
           "house in good heart and lets them prosper through intelligence and merit." % D,
        6: "Sixth from its own house, the lord is uneasy towards its own affairs: the matters of the "
           "%s house meet rivalry, debt or strain before they settle." % D,
        7: "From the seventh place the lord casts its full aspect back on its own house, so the %s "
           "house stays guarded even from a distance." % D,
        8: "Eighth from its own house, the lord is hidden from its own affairs, and the matters of "
           "the %s house see interruptions, delays and sudden turns." % D,
        9: "Ninth from its own house, in trine to its own seat, the lord lends luck and protection "
           "to the affairs of the %s house." % D,
        10: "Tenth from its own house, in a kendra from its own seat, the lord keeps the affairs of "
            "the %s house active, visible and well directed." % D,
        11: "Eleventh from its own house, the lord turns the affairs of the %s house into a source of "
            "gain and fulfilled wishes." % D,
        12: "Twelfth from its own house, the lord drains its own affairs: expense, distance or loss "
            "touch the matters of the %s house." % D,
    }[r]


def yoga(d, h):
    """The nature of the combination: raja, dhana and viparita yogas and the dusthana rules."""
    D, H = ORD[d - 1], ORD[h - 1]
    out = []
    if d in DUSTHANA and h in DUSTHANA:
        name, gift = VIPARITA[d]
        if d == h:
            out.append("As the lord of a dusthana kept within its own dusthana, it forms %s yoga, "
                       "one of the viparita raja yogas: the trouble of the house stays contained and "
                       "turns to the native's advantage, giving %s." % (name, gift))
        else:
            out.append("The lord of one dusthana placed in another forms %s yoga, one of the viparita "
                       "raja yogas, in which misfortune destroys misfortune; it promises %s, often "
                       "after a difficult start." % (name, gift))
        return out
    if d == 1:
        if h in GOOD:
            where = "its own house" if h == 1 else kind(h)
            out.append("The Lagna lord in %s is a mark of strength for the whole chart: health, "
                       "confidence and the power to make use of every other promise in the "
                       "horoscope." % where)
        elif h in DUSTHANA:
            out.append("The Lagna lord in a dusthana weakens the body and the will; the native must "
                       "build strength deliberately, and remedies for the lord are worthwhile.")
        elif h in WEALTH:
            out.append("The Lagna lord joined to a house of wealth forms a dhana yoga: the native "
                       "makes money by personal effort.")
        else:
            out.append("The Lagna lord in an upachaya house improves steadily with age; the native's "
                       "strength grows out of struggle.")
        return out
    if d in DUSTHANA:
        if h in GOOD:
            out.append("The lord of a dusthana carries its troubles into %s: the affairs of the %s "
                       "house need protection, though a lord in dignity spoils far less than a weak "
                       "one." % (kind(h), H))
            if h == 1:
                out.append("Placed on the Lagna it touches the body directly, so health habits "
                           "matter.")
            if d == 6 and h in UPACHAYA:
                out.append("Since the 10th is also an upachaya, competition here becomes a ladder "
                           "rather than a wall.")
        elif h in UPACHAYA:
            out.append("A dusthana lord in an upachaya house is less harmful than it seems: "
                       "struggle becomes the means of growth, and results improve with time.")
        else:
            out.append("The lord of a dusthana in a house of wealth and family disturbs the "
                       "resources of the %s house; money and kin need careful handling." % H)
        return out
    if h in DUSTHANA:
        if d in TRIKONA or d in KENDRA:
            out.append("A %s lord fallen into a dusthana loses part of its power to do good: what "
                       "the %s house promises arrives through struggle, hidden ways or loss, unless "
                       "the lord is strong and well aspected."
                       % ("trikona" if d in TRIKONA else "kendra", D))
        else:
            out.append("Placed in a dusthana, the lord of the %s house gives its results with effort "
                       "and delay, and the native must work around obstacles." % D)
        if h == 6 and d in UPACHAYA | {2}:
            out.append("The 6th being an upachaya as well, persistence wins in the end.")
        return out
    if (d in TRIKONA and h in KENDRA) or (d in KENDRA and h in TRIKONA):
        out.append("A %s lord in %s joins the houses of Vishnu and Lakshmi: this is a raja yoga "
                   "that lifts the native in status and gives authority in the lord's periods."
                   % ("trikona" if d in TRIKONA else "kendra", kind(h)))
    elif d in TRIKONA and h in TRIKONA:
        out.append("A trikona lord in another trikona adds fortune to fortune: a yoga of grace, "
                   "learning and prosperity.")
    elif d in KENDRA and h in KENDRA:
        out.append("A kendra lord in a kendra gives stability and concrete results; the native "
                   "builds solidly in the matters of both houses.")
    if d in WEALTH and h in WEALTH:
        out.append("Lords and houses of wealth are linked here (the 2nd, 5th, 9th and 11th), which "
                   "forms a dhana yoga: money comes and stays.")
    elif d in WEALTH and h in KENDRA | TRIKONA:
        out.append("Since the %s is a house of wealth, the placement supports the native's income "
                   "as well." % D)
    if d in (3, 11) and h in GOOD:
        out.append("The lords of the 3rd and 11th are counted mild functional malefics; here they "
                   "bring ambition and appetite into the %s house, which drive success but can "
                   "also unsettle it." % H)
    if h in UPACHAYA and d not in DUSTHANA:
        out.append("In an upachaya house, the results grow with time and effort, so the later "
                   "years are better than the first.")
    if d in (2, 7) and h in (2, 7):
        out.append("Both the 2nd and 7th are maraka houses; in the lord's periods the health "
                   "deserves extra care in later life.")
    if not out:
        out.append("The combination is neutral in itself; the outcome rests on the lord's dignity, "
                   "its natural character as benefic or malefic, and the aspects it receives.")
    return out


CLOSING = [
    "These results ripen most clearly in the dasa and bhukti of the %s lord; an exalted lord, or one in "
    "its own or a friend's sign, fulfils them well, while a debilitated or combust lord gives the "
    "harder side.",
    "Judge the strength of this %s lord by its sign, its navamsa and the aspects it receives: benefic "
    "aspects soften every difficulty named here, malefic ones sharpen it.",
    "The periods of the %s lord bring these themes to the fore; transits of Jupiter and Saturn over "
    "the lord's position often mark the years when they show.",
    "How far this promise is kept depends on the %s lord's dignity: a lord in a friendly sign and a "
    "strong navamsa gives the best of it, an afflicted one only part.",
    "Watch the %s lord's dasa and the years when transiting Jupiter aspects it: then these matters "
    "come to a head, for good or ill according to the lord's condition.",
    "The natural character of the planet that rules the %s colours all of this: a benefic lord gives "
    "the gentler results, a malefic one the more forceful.",
]


def house_lord_sections():
    pairs = {}
    with open(os.path.join(HERE, "house_lords.txt"), encoding="ascii") as f:
        for line in f:
            m = re.match(r"^(\d+) (\d+): (.+)$", line.rstrip("\n"))
            if m:
                pairs[(int(m[1]), int(m[2]))] = m[3]
    sections = []
    for d in range(1, 13):
        for h in range(1, 13):
            first = opening(d, h) + " " + pairs[(d, h)]
            second = relative(d, h) + " " + " ".join(yoga(d, h))
            closing = pick(CLOSING, d + 2 * h) % ORD[d - 1]
            title = "Lord of the %s house in the %s house" % (ORD[d - 1], ORD[h - 1])
            sections.append((12 * (d - 1) + h, title, [first, second, closing]))
    return sections


# ---- nakshatras -------------------------------------------------------------------------------

# name, deity, symbol, gana, nature, yoni animal
NAKSHATRAS = [
    ("Aswini", "the Aswini Kumaras, the twin horsemen and physicians of the gods", "a horse's head",
     "Deva", "quick", "horse"),
    ("Bharani", "Yama, the lord of death and of dharma", "the yoni, the womb", "Manushya", "fierce",
     "elephant"),
    ("Krittika", "Agni, the god of fire", "a razor or a flame", "Rakshasa", "mixed", "sheep"),
    ("Rohini", "Brahma, the creator, as Prajapati", "an ox cart", "Manushya", "fixed", "serpent"),
    ("Mrigasira", "Soma, the god of the Moon and of the sacred nectar", "the head of a deer",
     "Deva", "soft", "serpent"),
    ("Aridra", "Rudra, the god of storms", "a teardrop", "Manushya", "sharp", "dog"),
    ("Punarvasau", "Aditi, the mother of the gods", "a bow and a quiver of arrows", "Deva",
     "movable", "cat"),
    ("Pushyami", "Brihaspati, the teacher of the gods", "the udder of a cow", "Deva", "quick",
     "sheep"),
    ("Aslesha", "the Nagas, the serpent deities", "a coiled serpent", "Rakshasa", "sharp", "cat"),
    ("Makha", "the Pitris, the ancestors", "a royal throne", "Rakshasa", "fierce", "rat"),
    ("Purva Phalguni", "Bhaga, the god of marital happiness and good fortune",
     "the front legs of a bed", "Manushya", "fierce", "rat"),
    ("Uttara Phalguni", "Aryaman, the god of patronage and contracts", "the back legs of a bed",
     "Manushya", "fixed", "cow"),
    ("Hasta", "Savitar, the inspiring Sun", "an open hand", "Deva", "quick", "buffalo"),
    ("Chitra", "Tvashtar, the divine architect", "a bright jewel", "Rakshasa", "soft", "tiger"),
    ("Swati", "Vayu, the god of wind", "a young shoot swaying in the wind", "Deva", "movable",
     "buffalo"),
    ("Visakha", "Indra and Agni together", "a triumphal arch", "Rakshasa", "mixed", "tiger"),
    ("Anuradha", "Mitra, the god of friendship", "a lotus", "Deva", "soft", "deer"),
    ("Jyeshta", "Indra, the king of the gods", "a circular amulet", "Rakshasa", "sharp", "deer"),
    ("Mula", "Nirriti, the goddess of dissolution", "a bunch of roots tied together", "Rakshasa",
     "sharp", "dog"),
    ("Purva Ashadha", "Apas, the divine waters", "a winnowing fan", "Manushya", "fierce", "monkey"),
    ("Uttara Ashadha", "the Vishvadevas, the universal gods", "an elephant's tusk", "Manushya",
     "fixed", "mongoose"),
    ("Sravana", "Vishnu, the preserver", "an ear, or three footprints", "Deva", "movable",
     "monkey"),
    ("Dhanishta", "the eight Vasus, gods of abundance", "a drum", "Rakshasa", "movable", "lion"),
    ("Satabhisha", "Varuna, the god of the cosmic waters", "an empty circle", "Rakshasa", "movable",
     "horse"),
    ("Purva Bhadrapada", "Aja Ekapada, the one-footed goat", "the front of a funeral cot",
     "Manushya", "fierce", "lion"),
    ("Uttara Bhadrapada", "Ahir Budhnya, the serpent of the deep", "the back of a funeral cot",
     "Manushya", "fixed", "cow"),
    ("Revati", "Pushan, the nourisher and guide of travellers", "a fish", "Deva", "soft",
     "elephant"),
]
LORDS = ["Ketu", "Venus", "the Sun", "the Moon", "Mars", "Rahu", "Jupiter", "Saturn", "Mercury"]
DASA_YEARS = [7, 20, 6, 10, 7, 18, 16, 19, 17]
NATURE = {
    "fixed": ("dhruva", "favourable for lasting beginnings: foundations, planting, building and "
              "settling in a new home"),
    "soft": ("mridu", "favourable for friendship, the arts, love, music and gentle work"),
    "quick": ("kshipra", "favourable for swift undertakings: trade, travel, medicine, learning and "
              "work that must be finished fast"),
    "sharp": ("tikshna", "suited to cutting, separating, hard research and decisive, even ruthless, "
              "action"),
    "movable": ("chara", "favourable for travel, change, vehicles and new ventures"),
    "fierce": ("ugra", "suited to bold and forceful acts, contests and confrontations"),
    "mixed": ("mishra", "joining sharp and gentle qualities, good for work with fire and metal and "
              "for the daily round of duties"),
}
GANA = {
    "Deva": ("divine", "gentle, generous and idealistic"),
    "Manushya": ("human", "balanced, worldly and ambitious"),
    "Rakshasa": ("fierce", "forceful, independent and self-protective"),
}
NADI = ["Adi", "Madhya", "Antya", "Antya", "Madhya", "Adi"]
NADI_DOSHA = {"Adi": "vata", "Madhya": "pitta", "Antya": "kapha"}


def angle(minutes):
    d, m = divmod(minutes, 60)
    return "%d degrees" % d if m == 0 else "%d degrees %d minutes" % (d, m)


def signs_of(n):
    """The signs of the four padas of nakshatra n."""
    return [(4 * n + p) // 9 for p in range(4)]


def span(n):
    start, end = 800 * n, 800 * (n + 1)
    s1, s2 = start // 1800, (end - 1) // 1800
    a, b = start - 1800 * s1, end - 1800 * s2
    name = NAKSHATRAS[n][0]
    if s1 == s2:
        where = ("from %s to the end of %s" % (angle(a), SIGNS[s1]) if b == 1800
                 else "from %s to %s of %s" % (angle(a), angle(b), SIGNS[s1]))
        return ("%s spans the zodiac %s, %s ruled by %s." % (name, where, SIGN_NATURE[s1],
                                                           SIGN_RULER[s1]))
    k = signs_of(n).count(s1)
    first = {1: "its first pada lies", 2: "its first two padas lie", 3: "its first three padas lie"}[k]
    rest = {1: "the other three", 2: "the last two", 3: "the last pada"}[k]
    return ("%s spans the zodiac from %s of %s to %s of %s: %s in %s, ruled by %s, and %s in %s, "
            "ruled by %s." % (name, angle(a), SIGNS[s1], angle(b), SIGNS[s2], first, SIGNS[s1],
                              SIGN_RULER[s1], rest, SIGNS[s2], SIGN_RULER[s2]))


def sign_phrase(n):
    s = sorted(set(signs_of(n)))
    if len(s) == 1:
        return "%s, the sign of %s" % (SIGNS[s[0]], SIGN_RULER[s[0]])
    return "%s or %s, ruled by %s and %s" % (SIGNS[s[0]], SIGNS[s[1]], SIGN_RULER[s[0]],
                                             SIGN_RULER[s[1]])


def read_blocks():
    blocks = {}
    for name in sorted(os.listdir(HERE)):
        if not re.match(r"nakshatras_\d+\.txt$", name):
            continue
        key = None
        with open(os.path.join(HERE, name), encoding="ascii") as f:
            for line in f:
                m = re.match(r"^== (\d+) (\w+)\s*$", line)
                if m:
                    key = (int(m[1]), m[2])
                    assert key not in blocks, key
                    blocks[key] = ""
                elif key:
                    blocks[key] += line
    out = {}
    for key, text in blocks.items():
        paras = [p for p in re.split(r"\n\s*\n", text) if p.strip()]
        out[key] = paras
    for n in range(27):
        for k in ("general", "lagna", "moon", "man", "woman"):
            assert (n, k) in out, (n, k)
    return out


def nakshatra_sections():
    texts = read_blocks()
    zz_a, zz_m, zz_f = [], [], []
    for n, (name, deity, symbol, gana, nature, yoni) in enumerate(NAKSHATRAS):
        lord = LORDS[n % 9]
        Lord = lord[0].upper() + lord[1:]
        sk, use = NATURE[nature]
        nadi = NADI[n % 6]
        facts = ("%s Its lord in the Vimsottari scheme is %s, its deity %s, and its symbol %s. It "
                 "belongs to the %s gana, the %s temperament, %s. As a %s (%s) nakshatra it is %s."
                 % (span(n), lord, deity, symbol, gana, GANA[gana][0], GANA[gana][1], nature, sk,
                    use))
        zz_a.append((3 * n + 1, "The nakshatra %s" % name, [facts] + texts[(n, "general")]))

        lagna_lead = pick([
            "With the Lagna in %s the rising degree lies in %s, and %s, as lord of the nakshatra, "
            "shapes the body and the bearing together with the sign ruler." % (name, sign_phrase(n), lord),
            "The ascendant in %s places the body under %s, lord of the nakshatra, and under the "
            "ruler of the rising sign, %s." % (name, lord, sign_phrase(n)),
            "When %s rises, in %s, the physical make-up follows %s and the %s gana: %s."
            % (name, sign_phrase(n), lord, gana, GANA[gana][1]),
        ], n)
        zz_a.append((3 * n + 2, "Lagna in %s" % name, [lagna_lead] + texts[(n, "lagna")]))

        moon_lead = pick([
            "The Moon in %s makes %s the janma nakshatra, the birth star by which muhurtas and "
            "marriage matching are judged. Life begins in the dasa of %s, whose full period is %d "
            "years; how much of it remains at birth depends on how far the Moon has gone through the "
            "nakshatra." % (name, name, lord, DASA_YEARS[n % 9]),
            "With the Moon in %s, under %s, the first dasa of life is that of %s, %d years in full, "
            "of which the part still to run depends on the Moon's exact degree." % (
                name, deity.split(",")[0], lord, DASA_YEARS[n % 9]),
            "%s, the janma nakshatra here, starts the Vimsottari sequence with the period of %s (%d "
            "years in full), and the mind takes the colour of its deity, %s." % (
                name, lord, DASA_YEARS[n % 9], deity.split(",")[0]),
        ], n)
        zz_a.append((3 * n + 3, "Moon in %s" % name, [moon_lead] + texts[(n, "moon")]))

        for person, store, pronoun in (("man", zz_m, "his"), ("woman", zz_f, "her")):
            lead = pick([
                "For a %s born in %s the nakshatra lord %s sets the tone, and in marriage matching "
                "%s marks are the %s gana, the %s as yoni animal and the %s nadi (%s)."
                % (person, name, lord, pronoun, gana, yoni, nadi, NADI_DOSHA[nadi]),
                "Born in %s, whose symbol is %s, %s is marked by %s and by %s; for matching, %s yoni is the %s and "
                "%s nadi %s." % (name, symbol, "he" if person == "man" else "she", lord,
                                  deity.split(",")[0], pronoun, yoni, pronoun, nadi),
                "A %s of %s, under %s and the %s gana, counts the %s as %s yoni animal and belongs "
                "to the %s nadi; these marks count when charts are matched for marriage."
                % (person, name, lord, gana, yoni, pronoun, nadi),
            ], n + (person == "woman"))
            store.append((n + 1, "A %s born in %s" % (person, name), [lead] + texts[(n, person)]))
    return zz_a, zz_m, zz_f


def main():
    write_file("ho-h.txt", "QZ interpretation library: the lord of each house in each house",
               house_lord_sections())
    zz_a, zz_m, zz_f = nakshatra_sections()
    write_file("zz-a.txt", "QZ interpretation library: the nakshatras, the Lagna and the Moon in each",
               zz_a)
    write_file("zz-m.txt", "QZ interpretation library: a man born in each nakshatra", zz_m)
    write_file("zz-f.txt", "QZ interpretation library: a woman born in each nakshatra", zz_f)


if __name__ == "__main__":
    sys.exit(main())
