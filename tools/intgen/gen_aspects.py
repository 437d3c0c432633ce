#!/usr/bin/env python3
"""Builds the aspect files of the interpretation library: INT/su-za.txt, mo-za.txt, ma-za.txt,
me-za.txt, ju-za.txt, ve-za.txt and sa-za.txt.

Each file holds 162 sections. Section 6 * N + k is the body in nakshatra N (0..26) receiving a full
aspect from the k-th (1..6) of the six other planets, taken in the order Sun, Moon, Mars, Mercury,
Jupiter, Venus, Saturn with the body itself left out.

A section is woven from the authored pieces in aspects/:
  nakshatras.txt  lord, deity, symbol, gana, nature and themes of each star;
  places.txt      for each body and star, the strength and the weakness of that placement;
  pairs.txt       for each body and aspecting planet, what the aspect does.
The script adds the sign (or signs) the star covers with the body's dignity there, the relation
between the aspecting planet and the star's lord, and the periods in which the result shows.

Run from anywhere: python3 tools/intgen/gen_aspects.py [--check]. The output is deterministic;
--check writes nothing and exits with status 1 when a file on disk differs from what would be built.
"""

import os
import re
import sys
import textwrap

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, "aspects")
INT_DIR = os.path.normpath(os.path.join(HERE, "..", "..", "INT"))

PLANETS = ["Sun", "Moon", "Mars", "Mercury", "Jupiter", "Venus", "Saturn"]
PREFIX = {"Sun": "su", "Moon": "mo", "Mars": "ma", "Mercury": "me", "Jupiter": "ju",
          "Venus": "ve", "Saturn": "sa"}
SIGNS = ["Aries", "Taurus", "Gemini", "Cancer", "Leo", "Virgo", "Libra", "Scorpio",
         "Sagittarius", "Capricorn", "Aquarius", "Pisces"]
SIGN_LORD = ["Mars", "Venus", "Mercury", "Moon", "Sun", "Mercury", "Venus", "Mars", "Jupiter",
             "Saturn", "Saturn", "Jupiter"]
EXALTATION = {"Sun": 0, "Moon": 1, "Mars": 9, "Mercury": 5, "Jupiter": 3, "Venus": 11, "Saturn": 6}
OWN_SIGNS = {p: [s for s in range(12) if SIGN_LORD[s] == p] for p in PLANETS}

# Natural friendships: how each planet regards the others.
FRIENDS = {
    "Sun": {"Moon", "Mars", "Jupiter"},
    "Moon": {"Sun", "Mercury"},
    "Mars": {"Sun", "Moon", "Jupiter"},
    "Mercury": {"Sun", "Venus"},
    "Jupiter": {"Sun", "Moon", "Mars"},
    "Venus": {"Mercury", "Saturn"},
    "Saturn": {"Mercury", "Venus"},
}
ENEMIES = {
    "Sun": {"Venus", "Saturn"},
    "Moon": set(),
    "Mars": {"Mercury"},
    "Mercury": {"Moon"},
    "Jupiter": {"Mercury", "Venus"},
    "Venus": {"Sun", "Moon"},
    "Saturn": {"Sun", "Moon", "Mars"},
}
# The nodes give the results of these planets.
NODE_LIKE = {"Rahu": "Saturn", "Ketu": "Mars"}
BENEFICS = {"Moon", "Mercury", "Jupiter", "Venus"}

SIGNIFICATIONS = {
    "Sun": ["self-respect, vitality, the father and dealings with authority",
            "the sense of purpose, health and public standing"],
    "Moon": ["the mind, the moods, the mother and the wish to belong",
             "feeling, memory and the need to be nourished"],
    "Mars": ["courage, energy, brothers, land and the will to fight",
             "drive, technical skill and the power to act"],
    "Mercury": ["intellect, speech, trade and learning",
                "reasoning, writing, humour and skill with detail"],
    "Jupiter": ["wisdom, faith, children, teachers and fortune",
                "judgement, dharma, growth and good counsel"],
    "Venus": ["love, marriage, beauty, art and comfort",
              "the partner, the pleasures, refinement and taste"],
    "Saturn": ["duty, endurance, labour, age and the long view",
               "discipline, patience, service and the lessons of time"],
}
VIRTUE = {
    "Sun": "truthfulness and respect for the father",
    "Moon": "care for the mother and a quiet mind",
    "Mars": "disciplined courage and loyalty to brothers",
    "Mercury": "honest speech and steady study",
    "Jupiter": "reverence for teachers and generous giving",
    "Venus": "kindness in love and respect for women",
    "Saturn": "patient service to the poor and the old",
}
GANA = {
    "deva": "the deva gana, gentle, generous and idealistic",
    "manushya": "the manushya gana, the human temperament of ambition and balance",
    "rakshasa": "the rakshasa gana, forceful, independent and self-protective",
}
PADA_WORDS = ["first", "second", "third", "fourth"]


def prose(name):
    """The name as it stands inside a sentence."""
    return "the " + name if name in ("Sun", "Moon") else name


def poss(name):
    return prose(name) + "'s"


# ---- source texts ------------------------------------------------------------------------------

def read_lines(name):
    with open(os.path.join(SOURCE, name), encoding="ascii") as f:
        return f.read().split("\n")


def load_nakshatras():
    stars = []
    for line in read_lines("nakshatras.txt"):
        fields = [f.strip() for f in line.split("|")]
        if len(fields) != 8 or line.startswith(";") or fields[0] == "name":
            continue
        name, lord, deity, deity_desc, symbol, gana, nature, themes = fields
        stars.append(dict(name=name, lord=lord, deity=deity, deity_desc=deity_desc, symbol=symbol,
                          gana=gana, nature=nature, themes=themes))
    if len(stars) != 27:
        sys.exit("nakshatras.txt: expected 27 stars, found %d" % len(stars))
    return stars


def load_places(stars):
    places, body = {}, None
    for line in read_lines("places.txt"):
        m = re.match(r"^\[(\w+)\]$", line.strip())
        if m:
            body = m.group(1)
            continue
        fields = [f.strip() for f in line.split("|")]
        if body is None or len(fields) != 3 or line.startswith(";"):
            continue
        places[(body, fields[0])] = (fields[1], fields[2])
    for p in PLANETS:
        for s in stars:
            if (p, s["name"]) not in places:
                sys.exit("places.txt: no piece for %s in %s" % (p, s["name"]))
    return places


def load_pairs():
    pairs, key, text = {}, None, []

    def flush():
        if key is not None:
            pairs[key[:2]] = (" ".join(" ".join(text).split()), key[2])

    for line in read_lines("pairs.txt"):
        if line.startswith(";"):
            continue
        if line.startswith("@"):
            flush()
            fields = [f.strip() for f in line[1:].split("|")]
            key = (fields[0], fields[1], len(fields) > 2 and fields[2] == "never")
            text = []
        elif key is not None:
            text.append(line.strip())
    flush()
    for b in PLANETS:
        for p in PLANETS:
            if b != p and (b, p) not in pairs:
                sys.exit("pairs.txt: no piece for %s aspected by %s" % (b, p))
    return pairs


# ---- facts worked out here ---------------------------------------------------------------------

def regard(a, b):
    """+1 when a counts b a friend, -1 an enemy, 0 neutral."""
    if b in FRIENDS[a]:
        return 1
    if b in ENEMIES[a]:
        return -1
    return 0


def dignity_phrase(body, sign):
    lord = SIGN_LORD[sign]
    exalted = EXALTATION[body] == sign
    debilitated = (EXALTATION[body] + 6) % 12 == sign
    own = sign in OWN_SIGNS[body]
    if exalted and own:
        return "at once the own sign and the exaltation of %s" % prose(body)
    if exalted:
        return "the sign of %s exaltation" % poss(body)
    if debilitated:
        return "the sign where %s is debilitated" % prose(body)
    if own:
        return "%s own sign" % poss(body)
    r = regard(body, lord)
    if r > 0:
        return "a sign of %s, %s friend" % (prose(lord), poss(body))
    if r < 0:
        return "a sign of %s, %s enemy" % (prose(lord), poss(body))
    return "a sign of %s, whom %s holds neutral" % (prose(lord), prose(body))


def sign_sentence(body, n, variant):
    """Where the star lies in the zodiac and how the body fares there."""
    first = (4 * n) // 9
    last = (4 * n + 3) // 9
    star = STARS[n]["name"]
    if first == last:
        forms = ["The whole of %s lies in %s, %s." % (star, SIGNS[first], dignity_phrase(body, first)),
                 "%s falls entirely within %s, %s." % (star, SIGNS[first], dignity_phrase(body, first))]
        return forms[variant % 2]
    in_first = 9 * (first + 1) - 4 * n  # padas of the star inside the first sign
    if in_first == 1:
        head = "Its first pada lies in %s" % SIGNS[first]
        tail = "the other three in %s" % SIGNS[last]
    elif in_first == 2:
        head = "Its first two padas lie in %s" % SIGNS[first]
        tail = "the last two in %s" % SIGNS[last]
    else:
        head = "Its first three padas lie in %s" % SIGNS[first]
        tail = "the fourth in %s" % SIGNS[last]
    if dignity_phrase(body, first) == dignity_phrase(body, last):
        both = dignity_phrase(body, first).replace("own sign", "own signs").replace(
            "a sign of", "signs of")
        return "%s and %s, both of them %s." % (head, tail, both)
    forms = ["%s, %s, and %s, %s." % (head, dignity_phrase(body, first), tail,
                                      dignity_phrase(body, last)),
             "%s, %s; %s, %s." % (head.replace("Its", "The star's"), dignity_phrase(body, first),
                                  tail, dignity_phrase(body, last))]
    return forms[variant % 2]


# ---- sentence patterns -------------------------------------------------------------------------

OPENERS = [
    "{B} in {N} takes the colour of a star presided over by {deity_desc}, whose symbol is {symbol}.",
    "{N} is a {nature} star of {gana_desc}, and {B} placed in it expresses {sig} through {themes}.",
    "The symbol of {N} is {symbol} and its deity {deity}: with {B} here, {sig} turn toward {themes}.",
    "With {B} in {N}, {sig} are shaped by a star of {themes}, watched over by {deity_desc}.",
    "{B} stands here in {N}, a star of {gana_desc}, {nature} in nature and marked by {symbol}.",
    "{N}, the star of {deity}, gives {B} a field of {themes}; its nature is {nature} and its emblem "
    "{symbol}.",
    "Placed in {N}, {B} answers to {deity_desc}, and {sig} take on the star's themes of {themes}.",
]

GIFT_FRAMES = [
    "{P} looks on this placement with goodwill and brings its best to the fore.",
    "Under the glance of {P} the promise of {N} ripens.",
    "The aspect of {P} supports what {B} does well in {N}.",
    "With {P} aspecting, the gifts of this star come readily to {B}.",
    "{P} strengthens the bright side of {B} in {N}.",
    "What {P} encourages here is the better nature of the star.",
]
RISK_FRAMES = [
    "{P} presses on this placement, and its weaker side needs watching.",
    "Under the hard glance of {P} the shadow of {N} shows more plainly.",
    "The aspect of {P} tests {B} in {N} where it is least secure.",
    "With {P} aspecting, the difficulties of this star reach {B} early and often.",
    "{P} brings out the harder face of {B} in {N}.",
    "What {P} stirs here is the more troubled nature of the star.",
]
NEAR_GIFT_FRAMES = [
    "Though {P} cannot aspect {B} fully, its nearness still favours the better side of {N}.",
    "What {P} can give {B} here, by closeness rather than by aspect, is the best of {N}.",
]
NEAR_RISK_FRAMES = [
    "The nearness of {P}, not its aspect, is what tests {B} in {N}.",
    "Close to {P}, {B} in {N} shows the weaker side of the star.",
]

SAME_LORD = [
    "{P} is itself the lord of {N}, so it rules the star that holds {B} and looks at {B} as well: "
    "its influence is doubled, and its periods bring the matters of {themes} to a head.",
    "Because {N} belongs to {P}, the aspect comes from the master of the house {B} is staying in, "
    "and whatever {P} promises, for good or ill, it delivers in full.",
    "{P} owns {N}, and an aspect from a star's own lord is strong and direct: {B} is held on both "
    "sides by {P}, and {themes} become the centre of the native's experience.",
]
# {rel} is a clause stating exactly how the aspecting planet and the star's lord regard each other.
FRIENDLY = [
    "{rel}: with {L} ruling {N}, the aspect works with the grain of the star, and its themes of "
    "{themes} unfold with support.",
    "The lord of {N} is {L}, and {rel}; the aspect and the star pull in one direction, and help "
    "arrives in matters of {themes}.",
    "{rel}, and since {L} rules {N}, the star welcomes the aspect.",
]
HOSTILE = [
    "The lord of {N} is {L}, and {rel}; the aspect works against the grain of the star, and matters "
    "of {themes} bring friction before they bring results.",
    "{rel}, and since {L} rules {N}, the native is pulled between what the star asks and what {P} "
    "demands.",
    "With {L} ruling {N}, the aspect meets resistance, for {rel}; effort is needed to reconcile "
    "{themes} with the demands of {P}.",
]
MIXED = [
    "The lord of {N} is {L}, and {rel}: the aspect helps some matters of {themes} and hinders "
    "others.",
    "{rel}; with {L} ruling {N}, the native must learn where the aspect can be leaned on.",
]
NEUTRAL = [
    "The lord of {N} is {L}, and {rel}, so the aspect acts on its own terms, neither helped nor "
    "hindered by the star.",
    "With {L} ruling {N}, there is neither friendship nor enmity between star and aspect, and the "
    "aspect is judged by the strength and dignity of {P} itself.",
]
NODE_NATURE = {"Rahu": "the shadow planet of craving and of things foreign and new",
               "Ketu": "the shadow planet of detachment and of sudden insight"}
NODE_FRIENDLY = [
    "{N} is ruled by {L}, {node}, which gives the results of {like}; {rel}, so the aspect works "
    "with the grain of the star and its themes of {themes} unfold with support.",
    "The lord of {N} is {L}, {node}, and it acts like {like}; {rel}, and help arrives in matters of "
    "{themes}.",
]
NODE_HOSTILE = [
    "{N} is ruled by {L}, {node}, which gives the results of {like}; {rel}, so the aspect chafes "
    "against the star, and matters of {themes} bring friction first.",
    "The lord of {N} is {L}, {node}, and it acts like {like}; {rel}, and the native is pulled "
    "between what the star asks and what {P} demands.",
]
NODE_MIXED = [
    "{N} is ruled by {L}, {node}, which acts like {like}; {rel}, so the aspect helps some matters "
    "of {themes} and hinders others.",
    "The lord of {N} is {L}, {node}, acting like {like}, and {rel}: the aspect can be leaned on "
    "only in part.",
]
NODE_NEUTRAL = [
    "{N} is ruled by {L}, {node}, which acts like {like}, and {rel}: the aspect works on its own "
    "terms, judged by the strength of {P}.",
    "The lord of {N} is {L}, {node}, acting like {like}, with which {P} is neither friend nor "
    "enemy; the aspect is weighed by its own dignity.",
]
# The star belongs to the aspected body itself (or to a node acting like it); {home} says which.
OWN_FRIENDLY = [
    "{home}, so {P} comes as a welcome guest to a host at ease, and matters of {themes} gain from "
    "the visit.",
    "{home}: {B} receives {P} on its own ground and on good terms, and the star's themes of {themes} "
    "are served by both.",
]
OWN_HOSTILE = [
    "{home}, so {P} looks on {B} in its own house, and the host resists the guest: matters of "
    "{themes} are defended against its influence.",
    "{home}: {B} receives {P} on its own ground but on cool terms, and matters of {themes} become a "
    "field of give and take.",
]
OWN_NEUTRAL = [
    "{home}, so {B} meets the aspect of {P} on its own ground and keeps control of {themes}, taking "
    "from {P} only what it chooses.",
    "{home}: {B} is master here, and the aspect of {P} adds to the star's themes of {themes} without "
    "taking them over.",
]
NODE_SAME = [
    "{N} is ruled by {L}, {node}, which gives the results of {P}, so {B} stands in a star of "
    "{P_poss} own kind, and the aspect acts sharply and in full.",
    "{L}, the lord of {N}, acts like {P}, and the aspect of {P} therefore falls in familiar ground: "
    "its results are quick, strong and hard to ignore.",
]

TIMING = [
    "These results are felt most in the dasa and antardasa periods of {P} and of {L}, lord of the "
    "star.",
    "The effect ripens in the periods of {P} and of {L}, and honouring {deity} helps to steady it.",
    "Expect it to show in the mahadasa or antardasa of {P}, and again when {L}, ruler of {N}, takes "
    "its turn.",
    "The tradition asks the native to honour {deity}, the deity of {N}, and to meet {P} with its own "
    "virtue: {virtue}.",
    "It comes to the surface in the periods of {P}, and of {B} itself, when the native is asked to "
    "answer with {virtue}.",
]
TIMING_SAME = [
    "These results are felt most in the dasa and antardasa of {P}, which rules both star and "
    "aspect.",
    "The periods of {P} bring all this forward; honouring {deity} and cultivating {virtue} keep it "
    "sound.",
]
NEAR_CLOSING = [
    "When {P} stands close to {B} in {N}, the star's lord {L} and its themes of {themes} decide "
    "whether that nearness is a help or a burden.",
    "So with {B} in {N} the reading looks to the closeness of {P}, judged through {L}, lord of the "
    "star, and through the star's themes of {themes}.",
]


def relation_clause(p, other):
    """How p and other regard each other, stated in the direction that is true."""
    pl, lp = regard(p, other), regard(other, p)
    P, O = prose(p), prose(other)
    word = {1: "a friend", -1: "an enemy"}
    if pl == lp:
        return "%s and %s are %s" % (P, O, {1: "friends", -1: "enemies", 0: "neutral to each other"}[pl])
    if pl == 0:
        return "%s counts %s %s, while %s holds %s neutral" % (O, P, word[lp], P, O)
    if lp == 0:
        return "%s counts %s %s, while %s holds %s neutral" % (P, O, word[pl], O, P)
    return "%s counts %s %s, but %s counts %s %s" % (P, O, word[pl], O, P, word[lp])


def relation_sentence(body, p, star, variant):
    lord = star["lord"]
    like = NODE_LIKE.get(lord, lord)
    node = lord in NODE_LIKE
    if lord == p:
        return pick(SAME_LORD, variant)
    if node and like == p:
        return pick(NODE_SAME, variant)
    pl, lp = regard(p, like), regard(like, p)
    if like == body:
        home = ("{N} is ruled by {L}, {node}, which acts like {B} itself" if node
                else "{N} is the own star of {B}")
        options = OWN_FRIENDLY if pl + lp > 0 else OWN_HOSTILE if pl + lp < 0 else OWN_NEUTRAL
        return pick(options, variant).replace("{home}", home)
    if pl + lp > 0:
        options = NODE_FRIENDLY if node else FRIENDLY
    elif pl + lp < 0:
        options = NODE_HOSTILE if node else HOSTILE
    elif pl == 0:
        options = NODE_NEUTRAL if node else NEUTRAL
    else:
        options = NODE_MIXED if node else MIXED
    return pick(options, variant).replace("{rel}", relation_clause(p, like))


def pick(options, index):
    return options[index % len(options)]


def fill(template, values):
    text = template
    for key, value in values.items():
        text = text.replace("{" + key + "}", value)
    if "{" in text or "}" in text:
        sys.exit("unfilled pattern: " + text)
    return text


def capitalise_sentences(text):
    text = text[:1].upper() + text[1:]
    return re.sub(r"([.!?] )([a-z])", lambda m: m.group(1) + m.group(2).upper(), text)


def wrap(paragraph):
    return "\n".join(textwrap.wrap(paragraph, width=100, break_long_words=False,
                                   break_on_hyphens=False))


def words(text):
    return len(re.findall(r"[A-Za-z0-9]+(?:['-][A-Za-z0-9]+)*", text))


# ---- sections ----------------------------------------------------------------------------------

def build_section(body, n, k, aspecting):
    """The two paragraphs of one section: the placement in the star, then the aspect."""
    star = STARS[n]
    b_index = PLANETS.index(body)
    gift, risk = PLACES[(body, star["name"])]
    pair, never = PAIRS[(body, aspecting)]
    values = {
        "B": prose(body), "P": prose(aspecting), "P_poss": poss(aspecting), "N": star["name"], "L": prose(star["lord"]),
        "deity": star["deity"], "deity_desc": star["deity_desc"], "symbol": star["symbol"],
        "gana_desc": GANA[star["gana"]], "nature": star["nature"], "themes": star["themes"],
        "sig": SIGNIFICATIONS[body][(n + k) % 2], "virtue": VIRTUE[aspecting],
        "like": prose(NODE_LIKE.get(star["lord"], star["lord"])),
        "node": NODE_NATURE.get(star["lord"], ""),
    }
    benign = aspecting in BENEFICS
    signs = sign_sentence(body, n, n + k)
    if never:
        frame = pick(NEAR_GIFT_FRAMES if benign else NEAR_RISK_FRAMES, n + b_index)
    else:
        frame = pick(GIFT_FRAMES if benign else RISK_FRAMES, n + k + 3 * b_index)
    rest_of_first = [signs, fill(frame, values), gift if benign else risk]

    parts = [pair]
    if never:
        parts.append(fill(pick(NEAR_CLOSING, n + k), values))
        closing = None
    else:
        parts.append(fill(relation_sentence(body, aspecting, star, n + k + b_index), values))
        timing = TIMING_SAME if star["lord"] == aspecting else TIMING
        closing = fill(pick(timing, n + 2 * k + b_index), values)
    second = " ".join(parts)

    # The opener rotates so that the six aspects of one placement open differently; a section that
    # would run past 200 words drops its closing sentence and, if still too long, takes the next
    # opener that fits.
    for extra in range(len(OPENERS)):
        opener = fill(pick(OPENERS, n + k + b_index + extra), values)
        first = " ".join([opener] + rest_of_first)
        if words(first) + words(second) <= 200:
            break
    if closing and words(first) + words(second) + words(closing) <= 200:
        second += " " + closing
    return capitalise_sentences(first), capitalise_sentences(second)


def build_file(body):
    others = [p for p in PLANETS if p != body]
    out = ["QZ interpretation library: full aspects received by %s, for each nakshatra it occupies."
           % prose(body),
           "Section 6 * N + k: nakshatra N (0 for Aswini .. 26 for Revati), aspecting planet",
           "k = 1 .. 6 in the order %s." % ", ".join(others),
           "Built by tools/intgen/gen_aspects.py from the texts in tools/intgen/aspects/.", ""]
    for n, star in enumerate(STARS):
        for k, aspecting in enumerate(others, start=1):
            title = "%s in %s aspected by %s" % (body, star["name"], aspecting)
            first, second = build_section(body, n, k, aspecting)
            out.append("#%3d %s" % (6 * n + k, title))
            out.append(wrap(first))
            out.append("")
            out.append(wrap(second))
            out.append("")
    return "\n".join(out) + "\n"


STARS = load_nakshatras()
PLACES = load_places(STARS)
PAIRS = load_pairs()


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for body in PLANETS:
        path = os.path.join(INT_DIR, PREFIX[body] + "-za.txt")
        text = build_file(body)
        text.encode("ascii")
        if "#" in text.replace("\n#", "\n"):
            sys.exit("a '#' inside a section of " + path)
        if check:
            try:
                with open(path, encoding="ascii", newline="") as f:
                    if f.read() != text:
                        stale.append(path)
            except OSError:
                stale.append(path)
        else:
            with open(path, "w", encoding="ascii", newline="\n") as f:
                f.write(text)
    if stale:
        print("out of date: " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
