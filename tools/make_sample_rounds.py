#!/usr/bin/env python3
"""Writes the sample round set: data/Resources/Rounds/Sample Set/*.Brixelon and
data/Resources/Round Sets/Sample Set.BrixelonDR, as the level editor writes them;
the main menu's rounds: data/Resources/Main Menu Start.Brixelon and
data/Resources/Rounds/Main Menu Brick Patterns/*.Brixelon; and every round kept
as a pattern file beside this script: tools/rounds/<folder>/<name>.txt becomes
data/Resources/Rounds/<folder>/<name>.Brixelon. The rounds of "Deep Realms" are
the campaign, which data/Resources/Round Sets/Brixelon Deep Realms
Standard.BrixelonDR (the standard set) lists in the order of their names;
twelve of them are also the rounds of data/Resources/Round Sets/Workshop
Sample.BrixelonDR, a user-made set, which carries its rounds in its own file.

    tools/make_sample_rounds.py [root [patterns]]

root is the repository (by default this script's); patterns the folder of
pattern files (by default tools/rounds/).

The sample rounds are tables below: a name, theme, note and bricks. A brick is a
kind, a style sheet, a position and optionally a plug-in tree (text of the
"PlugIns" block). A brick kind or plug-in added to the game is added to a round
here in a line or two; the integration test names every kind that no round uses.

A pattern file is header lines, a legend, character grids and text blocks:

    # a comment
    Display Name: Open Skies
    Theme: Skies/Blue
    Note: one line of the round's notes (up to five)
    Automatic: Big Gun              a power-up given at the round's start (repeatable)
    Disallowed: Safety Bumper       a power-up the round never releases (repeatable)
    Disallow Automatic Power-Ups: 0 (default: 1 unless the round gives some)
    Disallow All Level Breakers: 1  (default: 0)
    Extra Life Chance: 5            (default: 0)
    Legend:
    r = CBrickNormal | Common/Normal
    S = CBrickNormal | Common/Normal | name=Switch | plug=switch
    Grid: left=60 top=80 dx=40 dy=24
    rrrr.rrrr
    .S......o
    Brick: CBrickPathPolygon | Path Polygon | 100 250 | name=Loop | extra=loop
    Text switch:
    <tab>CBrickPlugInSimultaneous
    <tab>{ ...

A legend line maps a character to a kind, a style sheet and options: name= (a
scripting name; a character met several times numbers its bricks), plug= (the
text block holding the brick's "PlugIns" object) and extra= (a text block of
further property lines). A grid's rows follow it up to the next blank or keyed
line; "." and " " are empty cells, cell (c, r) lies at left + dx*c, top + dy*r.
A "Brick:" line places one brick at an exact position. Text blocks are object
text, each line led by one tab. Bricks are written in the order they appear.

The output is the same on every run, and is what the game writes when it saves
the rounds (line ends included). A round the game has given its thumbnail keeps
it while the rest of its file is what the pattern makes; a changed round is
written without one, for the game to take a new picture when it next plays it.
"""

import os
import struct
import sys
import zlib

HEADER = """CBrickLayout
{{
\tDisplay Name={name}
\tAuthor=Brixelon
{notes}\tSource={source}
\tBackground Type={theme}
\tLast Brick ID Assigned={last}
\tAutomatic Power Ups=Array
\t{{
{automatic}\t}}
\tDisallow Automatic Power-Ups={disallow}
\tDisallow All Level Breakers={breakers}
\tDisallowed Power-Ups=Array
\t{{
{disallowed}\t}}
\tAdditional Chance Of Getting Conditional Extra Life={extra_life}
\tBricks=Array
\t{{
"""
FOOTER = """\t}
\tCapture Center=318,240
\tCapture Width=615
\tShow Capture Rect=0
\tAutomatic Thumbnail=1
\tThumbnail Quality=80
"""
# The thumbnail's lines, as the game writes them while it has taken none.
NO_THUMBNAIL = "\tCRCOfLayoutAtTimeOfLastCatupre=0\n\tCompressed Thumbnail=0 bytes of binary in ASCII esc\n}\n"
THUMBNAIL_START = b"\tCRCOfLayoutAtTimeOfLastCatupre="


def indent(text, tabs):
    return "".join("\t" * tabs + line + "\n" if line else "\n" for line in text.strip("\n").split("\n"))


def block(cls, body):
    """A nested object: "cls" then its braced body (text lines, already relative)."""
    return f"{cls}\n{{\n{indent(body, 1) if body.strip() else ''}}}"


def array(name, element, items):
    """An array property of objects, each item (cls, body)."""
    lines = [f"{name}=Array", "{"]
    if len(items) > 1:
        lines.append(f"\tItem Count={len(items)}")
    for cls, body in items:
        lines.append(indent(f"{element}={block(cls, body)}", 1).rstrip("\n"))
    lines.append("}")
    return "\n".join(lines)


def plugins(*items):
    """The brick's "PlugIns" tree: the simultaneous plug-ins given as (cls, body)."""
    return block("CBrickPlugInSimultaneous", array("Simultaneous PlugIns", "Simultaneous PlugIn", list(items)))


def target(name):
    return block("CScriptReferenceToTarget", f"Name={name}")


def sound(name):
    return ("CActionPlaySound", f"Sound={name}")


def sequence(steps, when_done="Stop"):
    return ("CBrickPlugInSequence", array("Steps", "Step", steps) + f"\nWhen Done={when_done}")


def brick(kind, style, x, y, name=None, plug=None, extra=""):
    return {"kind": kind, "style": style, "x": x, "y": y, "name": name, "plug": plug, "extra": extra}


def rows(styles, columns, top, left=60, dx=40, dy=24):
    """Rows of bricks: one style per row (kind, style), columns across."""
    out = []
    for r, (kind, style) in enumerate(styles):
        for c in range(columns):
            out.append(brick(kind, style, left + dx * c, top + dy * r))
    return out


NORMAL = ("CBrickNormal", "Common/Normal")
YELLOW = ("CBrickNormal", "Yellow/Normal")
GOLD = ("CBrickOptional", "Common/Optional")
STEEL = ("CBrickNearlyIndestructible", "Common/Indestructible")
SHREDDER = ("CBrickShredder", "Common/Shredder")
POWER_UP = ("CBrickPowerup", "Common/Power-Up")


def scripted_bricks():
    """A switch that opens a door and shows the welcome page once, a watcher of the door, a ticking brick."""
    switch = plugins(("CBrickPlugInTriggerActionWhenHit", "Action=" + block(
        "CActionSimultaneousActions", array("Action", "Action", [
            ("CAdvanceToNextItemInSequence", "Brick With Sequence=" + target("Door")),
            sound("Bounce.wav"),
            ("CActionDisplayTutialPage", "Tutorial=Tutorials/Welcome")])) + "\nRetrigger Disallow Time=0.5"))
    door = plugins(sequence([("CBrickPlugInWaitXSeconds", "Time To Wait=9999"), ("CBrickPlugInDeleteSelf", "")]))
    watcher = plugins(sequence([("CBrickPlugInWaitForBrickToBeDestroyed", "Trigger Brick=" + target("Door")),
                                ("CBrickPlugInDestroySelf", "")]))
    ticker = plugins(("CBrickPlugInTriggerActionEveryXSeconds",
                      "Time To Wait=1\nAction=" + block("CActionPlaySound", "Sound=Score.wav") + "\nRepeat Limit=3"))
    return [brick(*NORMAL, 300, 200, "Switch", switch), brick(*NORMAL, 300, 100, "Door", door),
            brick(*NORMAL, 400, 100, "Watcher", watcher), brick(*NORMAL, 200, 100, "Ticker", ticker)] + \
        rows([YELLOW], 12, 150, left=80)


def chance_bricks():
    """Bricks whose end plays a random sound, a shuffled pair, or a sequence of actions."""
    random = plugins(("CBrickPlugInTriggerActionWhenDestroyed", "Action=" + block(
        "CActionRandomAction", array("Action", "Action", [sound("Score.wav"), sound("Bounce.wav")]))))
    shuffled = plugins(("CBrickPlugInTriggerActionWhenHit", "Action=" + block(
        "CActionShuffledSequence", array("Action", "Action", [sound("Thrust.wav"), sound("Default Spark.wav")])
        + "\nWhen Done=Repeat Sequence\nNext Action Index=0")
        + "\nRetrigger Disallow Time=0.25"))
    chain = plugins(("CBrickPlugInTriggerActionWhenHit", "Action=" + block(
        "CActionSequence", array("Action", "Action", [sound("Bounce.wav"), sound("Score.wav")])
        + "\nWhen Done=Repeat Sequence\nNext Action Index=0")
        + "\nRetrigger Disallow Time=0.25"))
    out = rows([NORMAL, YELLOW], 8, 80, left=180)
    out[0]["name"], out[0]["plug"] = "Gambler", random
    out[3]["name"], out[3]["plug"] = "Shuffler", shuffled
    out[9]["name"], out[9]["plug"] = "Chain", chain
    return out


def relative(x, y):
    return block("CScriptPositionPointRelativeToBrickStartingPosition", f"Position={x:.6f},{y:.6f}")


def named(name):
    return block("CScriptPositionNamedObject", "Position=" + target(name))


def path_bricks():
    """The script-only bricks (a path polygon and a position marker) and the bricks that move by
    them: along the path, orbiting, blended between the marker and the path, to a point and back
    and forth; a row that leaves when off screen."""
    leave = plugins(("CBrickPlugInDestroySelfIfOffScreen", ""))
    out = rows([NORMAL], 10, 90, left=140)
    for b in out[:3]:
        b["plug"] = leave
    out.append(brick("CBrickPathPolygon", "Path Polygon", 100, 250, "Square Path",
                     extra="m_Polygon=0, 0, 100, 0, 100, 100, 0, 100, 0, 0"))
    out.append(brick("CBrickPositionMarker", "Position Marker", 520, 300, "Centre"))
    moves = [
        ("Looper", 150, 250, ("CBrickPlugInMoveAlongPath", "Path=" + target("Square Path") +
                              "\nTime To Complete One Loop=4")),
        ("Orbiter", 520, 240, ("CBrickPlugInOrbit", "Center=" + named("Centre") + "\nSeconds Per Rotation=3")),
        ("Blender", 330, 280, ("CBrickPlugInBlendPositions", "Point 1=" + named("Centre") + "\nPoint 2=" +
                               named("Square Path") + "\nRotate=1")),
        ("Glider", 60, 420, ("CBrickPlugInMoveToPoint", "End Point=" + relative(200, 0) +
                             "\nTime To Complete=2\nEase InOut=20")),
        ("Shuttle", 400, 360, ("CBrickPlugInMoveBetweenPoints", "Point 1=" + relative(-100, 0) + "\nPoint 2=" +
                               relative(100, 0) + "\nTime To Complete One Leg=2")),
    ]
    for name, x, y, move in moves:
        out.append(brick(*NORMAL, x, y, name, plugins(move)))
    return out


def dense_bricks():
    """15 columns by 21 rows: 315 bricks of every plain look, touching; the
    bottom row, which the ball meets first, holds power-ups. The wall runs from
    the theme's rock wall (x 26 on screen) to the playfield's right wall (x 626):
    a brick's left edge is 14 pixels right of its layout position."""
    looks = [STEEL, NORMAL, YELLOW, GOLD, NORMAL, YELLOW, NORMAL]
    return rows([looks[r % len(looks)] for r in range(20)] + [POWER_UP], 15, 30, left=12, dy=22)


def mechanism_bricks():
    """The bricks that make, steer and move balls, armour, a switch and power-ups."""
    kinds = [
        ("CBrickBallFactory", "Common/Ball Factory", 80, 60), ("CBrickFloatingBall", "Common/Floating Ball", 160, 60),
        ("CBrickTrappedBall", "Common/Trapped Ball", 240, 60), ("CBrickBallDeflector", "Common/Ball Deflector", 320, 60),
        ("CBrickSpeedChange", "Common/Speed Changer", 400, 60), ("CBrickSwitch", "Common/Switch", 480, 60),
        ("CBrickTeleporter", "Common/Teleporter Blue Entrance", 80, 120),
        ("CBrickTeleporter", "Common/Teleporter Blue Exit", 520, 120),
        ("CBrickTeleporter", "Common/Teleporter Green Entrance", 160, 120),
        ("CBrickTeleporter", "Common/Teleporter Green Exit", 440, 120),
        ("CBrickMagnetic", "Common/Magnet North", 240, 160), ("CBrickMagnetic", "Common/Magnet South", 360, 160),
        ("CBrickRail", "Common/Rail", 120, 200), ("CBrickNudge", "Common/Nudge", 480, 200),
    ]
    out = [brick(kind, style, x, y) for kind, style, x, y in kinds]
    return out + rows([("CBrickNHitSide", "Common/Armoured"), POWER_UP], 10, 240, left=140)


def chain_bricks():
    """Bricks that act on their neighbours: exploders, a concussion brick, a detonator, a factory
    and its shutdown, a splitter, a change area, rings, a starfish and its goal."""
    starfish = plugins(("CBrickPlugInStarFish", "Image=Sequences/Starfish1\nType=Actual Starfish"))
    factory = ("Generate Brick Style=Common/Normal\nGenerate Brick Details=" +
               block("CBrickNormal", "Name=\nBrick Position=0.000000,0.000000\nStyle Sheet=Common/Normal") +
               "\nFactory Movement Left Over=0.000000,0.000000\nNumber of bricks to generate=5")
    out = [brick("CBrickExploder", "Common/Exploder", 100 + 40 * c, 80) for c in range(4)]
    out += [brick("CBrickConcussion", "Common/Concussion", 300, 80), brick("CBrickOnOff", "Common/Detonator", 380, 80),
            brick("CBrickFactory", "Common/Factory", 300, 200, extra=factory),
            brick("CBrickFactoryShutdown", "Common/Factory Shutdown", 460, 200),
            brick("CBrickSplitN", "Common/Splitter", 140, 160), brick("CBrickChangeArea", "Common/Change Area", 220, 160),
            brick("CBrickStarfishGoal", "Common/Starfish Goal", 540, 120),
            brick(*NORMAL, 540, 60, "Starfish", starfish)]
    out += [brick("CBrickCoin", "Coin", 120 + 50 * c, 300) for c in range(8)]
    return out + rows([NORMAL, POWER_UP], 10, 240, left=140)


ROUNDS = [
    ("First Light", "Backgrounds/Common", "One row of red bricks to warm up.", rows([NORMAL], 10, 120, left=140)),
    ("Gold Reserve", "Water/Deep Water", "Red bricks guarding gold bonus bricks.",
     rows([GOLD, NORMAL, YELLOW], 8, 80, left=180)),
    ("Steel Rows", "Skies/Blue", "Steel bricks that stand, red bricks that fall.",
     rows([STEEL, NORMAL, NORMAL], 9, 80, left=160)),
    ("Shredders", "Backgrounds/Common", "Shredders among the red bricks: keep the ship clear.",
     rows([NORMAL, SHREDDER, YELLOW], 8, 90, left=180)),
    ("Clockwork", "Water/Deep Water", "A switch, a door, a watcher and a ticking brick.", scripted_bricks()),
    ("Games of Chance", "Skies/Blue", "Bricks that answer hits with random and shuffled sounds.", chance_bricks()),
    ("Paths", "Backgrounds/Common", "A path and a marker for scripted bricks to follow.", path_bricks()),
    ("Yellow Tide", "Water/Deep Water", "Two yellow walls.", rows([YELLOW, YELLOW], 12, 100, left=100)),
    ("Mixed Bag", "Skies/Blue", "Every plain look in one round.", rows([STEEL, NORMAL, GOLD, YELLOW], 7, 70, left=200)),
    ("Playground", "Backgrounds/Common", "Ball makers, steering, rails, magnets, armour and power-ups.",
     mechanism_bricks()),
    ("Chain Reaction", "Skies/Blue", "Exploders, a factory, a splitter, rings and a starfish.", chain_bricks()),
    # The last round is played until the game ends.
    ("The Deep", "Water/Deep Water", "A wall of 315 bricks.", dense_bricks()),
]


# The main menu's rounds, on the theme without scoreboard: the one it opens on
# ("Main Menu Start", at the top of the resources) and the brick patterns its
# buttons ask for by name ("Rounds/Main Menu Brick Patterns/<name>"). Each has
# a teleporter exit for the balls the player launches from the menu, and bricks
# that must be cleared: a pattern without them is over as soon as it is laid,
# and the menu takes the next one at once.
MENU_THEME = "Backgrounds/Menu"
TELEPORTER_EXIT = ("CBrickTeleporter", "Common/Teleporter Blue Exit")


def menu_pattern(styles, columns, top, left, exit_at):
    return rows(styles, columns, top, left=left) + [brick(*TELEPORTER_EXIT, *exit_at)]


MENU_START = ("Main Menu Start", "The bricks behind the main menu as it opens.",
              menu_pattern([NORMAL, YELLOW, GOLD], 18, 40, 40, (380, 200)))
MENU_PATTERNS = [
    ("Start", "Two bands of red and yellow.", menu_pattern([YELLOW, NORMAL], 16, 60, 80, (380, 220))),
    ("Score", "A treasury of gold.", menu_pattern([GOLD, GOLD, YELLOW], 14, 60, 120, (380, 240))),
    ("Options", "Steel over red.", menu_pattern([STEEL, NORMAL], 18, 50, 40, (60, 200))),
    ("Exit", "A red wall to leave by.", menu_pattern([NORMAL] * 4, 17, 60, 60, (700, 200))),
    ("Other Games", "Yellow around steel.", menu_pattern([YELLOW, STEEL, YELLOW], 12, 80, 160, (380, 260))),
    ("Marvokine", "Gold over steel, the maker's colours, on a yellow band low by the logo.",
     menu_pattern([GOLD, STEEL, GOLD, YELLOW], 10, 120, 200, (75, 480))),
]


# Power-ups given at a round's start, for those no round's draw releases.
AUTOMATIC = {"Steel Rows": ["Big Gun"], "Shredders": ["Guns/Laser Guns"], "Mixed Bag": ["Guns/Heavy Guns"]}


# The lines a kind's own properties add to a brick as the game saves it, so that a
# loaded round already reads as its saved form and is never written back.
SAVED_FORM = {
    "CBrickTrappedBall": "Starting Angle=45\nStarting Speed=200",
    "CBrickSpeedChange": "Speed Boost Time=2",
    "CBrickMagnetic": "Move Speed=840\nActivated=0",
    "CBrickRail": "Move Speed=0.35",
    "CBrickNudge": "Nudge Movement Left Over=0.000000,0.000000",
    "CBrickConcussion": "Force Multiplier=1",
    "CBrickOnOff": "Activated=0",
    "CBrickChangeArea": "Change To Brick Style=!None",
}


def round_text(name, theme, note, bricks, settings=None, source=""):
    """A round's text (line ends "\\n") up to its thumbnail's lines; settings: the pattern
    file's power-up settings and further notes (a dict), or None."""
    settings = settings or {}
    body = []
    for i, b in enumerate(bricks):
        lines = [f"Name={b['name'] or f'Brick#{101 + i}'}",
                 f"Brick Position={b['x']:.6f},{b['y']:.6f}",
                 f"Style Sheet={b['style']}"]
        # A setting of the extra lines replaces the kind's saved default in its place.
        extra = b["extra"].split("\n") if b["extra"] else []
        for default in SAVED_FORM.get(b["kind"], "").split("\n") if b["kind"] in SAVED_FORM else []:
            key = default.partition("=")[0] + "="
            given = [line for line in extra if line.startswith(key)]
            lines.append(given[0] if given else default)
            extra = [line for line in extra if not line.startswith(key)]
        if b["plug"]:
            lines.append("PlugIns=" + b["plug"])
        if extra:
            lines.append("\n".join(extra))
        body.append(indent(f"Brick={block(b['kind'], chr(10).join(lines))}", 2))
    automatic = settings.get("automatic", AUTOMATIC.get(name, []))
    items = (f"\t\tItem Count={len(automatic)}\n" if len(automatic) > 1 else "") + \
        "".join(f"\t\tAutomatic={a}\n" for a in automatic)
    disallowed = settings.get("disallowed", [])
    banned = (f"\t\tItem Count={len(disallowed)}\n" if len(disallowed) > 1 else "") + \
        "".join(f"\t\tDisallowed={a}\n" for a in disallowed)
    notes = ([note] + settings.get("notes", []) + [""] * 5)[:5]
    text = HEADER.format(name=settings.get("display", name), theme=theme, last=100 + len(bricks),
                         notes="".join(f"\tNote {n}={line}\n" for n, line in enumerate(notes, 1)),
                         automatic=items, disallow=settings.get("disallow", 0 if automatic else 1),
                         breakers=settings.get("breakers", 0), disallowed=banned,
                         extra_life=settings.get("extra_life", 0), source=source)
    if len(bricks) > 1:
        text += f"\t\tItem Count={len(bricks)}\n"
    return text + "".join(body) + FOOTER


def write_round(path, name, theme, note, bricks, settings=None):
    """settings: the pattern file's power-up settings and further notes (a dict), or None."""
    data = round_text(name, theme, note, bricks, settings).replace("\n", "\r\n").encode("latin-1")
    # The thumbnail the game took of this very round is kept.
    thumbnail = NO_THUMBNAIL.replace("\n", "\r\n").encode("latin-1")
    if os.path.exists(path):
        with open(path, "rb") as old:
            kept = old.read()
        at = kept.find(THUMBNAIL_START)
        if at >= 0 and kept[:at] == data:
            thumbnail = kept[at:]
    with open(path, "wb") as out:
        out.write(data + thumbnail)


# ---- Pattern files ------------------------------------------------------------------------------

PATTERN_KEYS = {"Display Name", "Theme", "Note", "Automatic", "Disallowed", "Disallow Automatic Power-Ups",
                "Disallow All Level Breakers", "Extra Life Chance"}


class PatternError(Exception):
    pass


def read_pattern(path):
    """A pattern file: (display name, theme, first note, bricks, settings)."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    header = {"Note": [], "Automatic": [], "Disallowed": []}
    legend, texts, items = {}, {}, []          # items: ("grid", params, rows) or ("brick", fields)
    i = 0

    def fail(message):
        raise PatternError(f"{path}:{i + 1}: {message}")

    def options(fields):
        out = {}
        for field in fields:
            key, eq, value = field.partition("=")
            if not eq or key not in ("name", "plug", "extra"):
                fail(f"unknown option '{field}'")
            out[key] = value
        return out

    while i < len(lines):
        line = lines[i].rstrip("\r")
        if not line.strip() or line.startswith("#"):
            i += 1
            continue
        key, colon, value = line.partition(":")
        value = value.strip()
        if not colon:
            fail(f"expected a keyed line, found '{line}'")
        if key in ("Note", "Automatic", "Disallowed"):
            header[key].append(value)
        elif key in PATTERN_KEYS:
            header[key] = value
        elif key == "Legend":
            i += 1
            while i < len(lines) and " = " in lines[i]:
                char, _, rest = lines[i].rstrip("\r").partition(" = ")
                fields = [f.strip() for f in rest.split("|")]
                if len(char) != 1 or len(fields) < 2 or char in ". ":
                    fail(f"bad legend line '{lines[i]}'")
                legend[char] = (fields[0], fields[1], options(fields[2:]))
                i += 1
            continue
        elif key == "Grid":
            params = {"left": 60, "top": 60, "dx": 40, "dy": 24}
            for field in value.split():
                name, _, number = field.partition("=")
                if name not in params:
                    fail(f"unknown grid setting '{field}'")
                params[name] = float(number)
            rows = []
            i += 1
            while i < len(lines) and lines[i].rstrip("\r").strip() and ":" not in lines[i] and \
                    not lines[i].startswith("#"):
                rows.append((i, lines[i].rstrip("\r")))
                i += 1
            items.append(("grid", params, rows))
            continue
        elif key == "Brick":
            fields = [f.strip() for f in value.split("|")]
            if len(fields) < 3 or len(fields[2].split()) != 2:
                fail("a brick is 'kind | style | x y | options'")
            items.append(("brick", fields, i))
        elif key.startswith("Text "):
            name = key[5:].strip()
            body = []
            i += 1
            while i < len(lines) and lines[i].startswith("\t"):
                body.append(lines[i].rstrip("\r")[1:])
                i += 1
            texts[name] = "\n".join(body)
            continue
        else:
            fail(f"unknown key '{key}'")
        i += 1

    def text(name, where):
        if name not in texts:
            raise PatternError(f"{path}:{where + 1}: no text block '{name}'")
        return texts[name]

    bricks, counts, seen = [], {}, {}
    for item in items:
        if item[0] == "grid":
            for _, row in item[2]:
                for char in row:
                    counts[char] = counts.get(char, 0) + 1
    for item in items:
        if item[0] == "grid":
            params = item[1]
            for r, (where, row) in enumerate(item[2]):
                for c, char in enumerate(row):
                    if char in ". ":
                        continue
                    if char not in legend:
                        raise PatternError(f"{path}:{where + 1}: '{char}' is not in the legend")
                    kind, style, opts = legend[char]
                    name = opts.get("name")
                    if name and counts[char] > 1:
                        seen[char] = seen.get(char, 0) + 1
                        name = f"{name} {seen[char]}"
                    x = params["left"] + params["dx"] * c
                    y = params["top"] + params["dy"] * r
                    bricks.append(brick(kind, style, x, y, name,
                                        text(opts["plug"], where) if "plug" in opts else None,
                                        text(opts["extra"], where) if "extra" in opts else ""))
        else:
            fields, where = item[1], item[2]
            opts = options(fields[3:])
            x, y = (float(v) for v in fields[2].split())
            bricks.append(brick(fields[0], fields[1], x, y, opts.get("name"),
                                text(opts["plug"], where) if "plug" in opts else None,
                                text(opts["extra"], where) if "extra" in opts else ""))
    if "Display Name" not in header or "Theme" not in header:
        raise PatternError(f"{path}: a round needs a Display Name and a Theme")
    notes = header["Note"] or [""]
    settings = {"display": header["Display Name"], "notes": notes[1:], "automatic": header["Automatic"],
                "disallowed": header["Disallowed"]}
    for key, setting in (("Disallow Automatic Power-Ups", "disallow"), ("Disallow All Level Breakers", "breakers"),
                         ("Extra Life Chance", "extra_life")):
        if key in header:
            settings[setting] = int(header[key])
    return header["Display Name"], header["Theme"], notes[0], bricks, settings


def read_patterns(root, patterns):
    """Every pattern file under the folder, read before anything is written: (output path, round)."""
    out = []
    for folder, _, files in sorted(os.walk(patterns)):
        for file in sorted(files):
            if file.endswith(".txt"):
                relative = os.path.relpath(os.path.join(folder, file), patterns)[:-len(".txt")]
                out.append((os.path.join(root, "data", "Resources", "Rounds", relative + ".Brixelon"),
                            read_pattern(os.path.join(folder, file))))
    return out


STANDARD_SET = "Brixelon Deep Realms Standard"
STANDARD_FOLDER = "Deep Realms"


def write_round_set(path, display, rank, trophy, rounds):
    """A set of separate round files, as the round-set editor writes it."""
    lines = ["CRoundSetSeparateFiles", "{"]
    if display:
        lines.append(f"\tDisplay Name={display}")
    lines += ["\tAuthor=Brixelon", f"\tSort Rank={rank}", f"\tAward Trophy={int(trophy)}",
              "\tRound To Get Image From=0", "\tRound List=Array", "\t{"]
    if len(rounds) > 1:
        lines.append(f"\t\tItem Count={len(rounds)}")
    lines += [f"\t\tRound={r}" for r in rounds] + ["\t}", "}"]
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(("\r\n".join(lines) + "\r\n").encode("latin-1"))


# The sample of a set a designer makes in the game: its rounds live in its own
# file, written as the game saves a user-made set (a compression record of the
# text). Twelve rounds of the campaign's patterns, each with its place in the
# set as its source, as the game gives it to a round that has none.
WORKSHOP_SET = "Workshop Sample"
WORKSHOP_ROUNDS = ["01 First Flight", "03 Cloud Gate", "05 Bell Tower", "07 Steel Frame", "09 Ball Factory",
                   "11 Slate Steps", "15 Pendulum", "17 Games of Chance", "19 Square Dance", "21 Kelp Forest",
                   "23 Undertow", "25 Sunken Vault"]


def compression_record(data):
    """The game's compression record: format 1, the compressed and the plain size, then zlib at level 6."""
    packed = zlib.compress(data, 6)
    return bytes([1]) + struct.pack("<II", len(packed), len(data)) + packed


def kept_thumbnail(path, text):
    """The thumbnail's lines (line ends "\\n") of the round file at path when the rest of
    that file is the round's text, else those of a round without one."""
    if os.path.exists(path):
        with open(path, "rb") as old:
            kept = old.read()
        at = kept.find(THUMBNAIL_START)
        if at >= 0 and kept[:at] == text.replace("\n", "\r\n").encode("latin-1"):
            return kept[at:].decode("latin-1").replace("\r\n", "\n")
    return NO_THUMBNAIL


def write_user_made_set(path, display, rounds):
    """rounds: (round file, (name, theme, note, bricks, settings)) in play order; each round
    keeps the thumbnail the game took of it in its own file."""
    lines = ["CRoundSetUserMade", "{", f"\tDisplay Name={display}", "\tAuthor=Brixelon", "\tSort Rank=100",
             "\tAward Trophy=0", "\tRound To Get Image From=0", "\tRound List=Array", "\t{"]
    if len(rounds) > 1:
        lines.append(f"\t\tItem Count={len(rounds)}")
    for number, (file, (name, theme, note, bricks, settings)) in enumerate(rounds, 1):
        thumbnail = kept_thumbnail(file, round_text(name, theme, note, bricks, settings))
        text = round_text(name, theme, note, bricks, settings, source=f"Brixelon/{display}/{number}") + thumbnail
        block_lines = text.rstrip("\n").split("\n")
        lines.append("\t\tRound=" + block_lines[0])
        lines += ["\t\t" + line for line in block_lines[1:]]
    lines += ["\t}", "}"]
    data = ("\r\n".join(lines) + "\r\n").encode("latin-1")
    with open(path, "wb") as out:
        out.write(compression_record(data))


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    try:
        rounds = read_patterns(root, argv[2] if len(argv) > 2 else
                               os.path.join(os.path.dirname(os.path.abspath(__file__)), "rounds"))
    except PatternError as error:
        print(error, file=sys.stderr)
        return 1
    folder = os.path.join(root, "data", "Resources", "Rounds", "Sample Set")
    os.makedirs(folder, exist_ok=True)
    for number, (name, theme, note, bricks) in enumerate(ROUNDS, 1):
        write_round(os.path.join(folder, f"{number:02d} {name}.Brixelon"), name, theme, note, bricks)
    write_round_set(os.path.join(root, "data", "Resources", "Round Sets", "Sample Set.BrixelonDR"),
                    "Sample Set", 100, False,
                    [f"Rounds/Sample Set/{number:02d} {name}" for number, (name, _, _, _) in enumerate(ROUNDS, 1)])
    resources = os.path.join(root, "data", "Resources")
    name, note, bricks = MENU_START
    write_round(os.path.join(resources, f"{name}.Brixelon"), name, MENU_THEME, note, bricks)
    patterns = os.path.join(resources, "Rounds", "Main Menu Brick Patterns")
    os.makedirs(patterns, exist_ok=True)
    for name, note, bricks in MENU_PATTERNS:
        write_round(os.path.join(patterns, f"{name}.Brixelon"), name, MENU_THEME, note, bricks)
    for path, (name, theme, note, bricks, settings) in rounds:
        os.makedirs(os.path.dirname(path), exist_ok=True)
        write_round(path, name, theme, note, bricks, settings)
    # The standard set, which the statistics choose on first use: the campaign's rounds in order.
    campaign = os.path.join(root, "data", "Resources", "Rounds", STANDARD_FOLDER)
    write_round_set(os.path.join(root, "data", "Resources", "Round Sets", STANDARD_SET + ".BrixelonDR"), None, 1, True,
                    [f"Rounds/{STANDARD_FOLDER}/" + os.path.basename(path)[:-len(".Brixelon")]
                     for path, _ in rounds if os.path.dirname(path) == campaign])
    by_name = {os.path.basename(path)[:-len(".Brixelon")]: (path, round) for path, round in rounds
               if os.path.dirname(path) == campaign}
    # Written from the campaign's own patterns only (another pattern folder leaves it be).
    if all(name in by_name for name in WORKSHOP_ROUNDS):
        write_user_made_set(os.path.join(root, "data", "Resources", "Round Sets", WORKSHOP_SET + ".BrixelonDR"),
                            WORKSHOP_SET, [by_name[name] for name in WORKSHOP_ROUNDS])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
