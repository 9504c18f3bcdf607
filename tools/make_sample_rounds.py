#!/usr/bin/env python3
"""Writes the sample round set: data/Resources/Rounds/Sample Set/*.Brixelon and
data/Resources/Round Sets/Sample Set.BrixelonDR, as the level editor writes them;
and the main menu's rounds: data/Resources/Main Menu Start.Brixelon and
data/Resources/Rounds/Main Menu Brick Patterns/*.Brixelon.

    tools/make_sample_rounds.py [root]

Each round is a table below: its name, theme, note and bricks. A brick is a
kind, a style sheet, a position and optionally a plug-in tree (text of the
"PlugIns" block). A brick kind or plug-in added to the game is added to a round
here in a line or two; the integration test names every kind that no round uses.
The output is the same on every run, and is what the game writes when it saves
the rounds (line ends included).
"""

import os
import sys

HEADER = """CBrickLayout
{{
\tDisplay Name={name}
\tAuthor=Brixelon
\tNote 1={note}
\tNote 2=
\tNote 3=
\tNote 4=
\tNote 5=
\tSource=
\tBackground Type={theme}
\tLast Brick ID Assigned={last}
\tAutomatic Power Ups=Array
\t{{
{automatic}\t}}
\tDisallow Automatic Power-Ups={disallow}
\tDisallow All Level Breakers=0
\tDisallowed Power-Ups=Array
\t{{
\t}}
\tAdditional Chance Of Getting Conditional Extra Life=0
\tBricks=Array
\t{{
"""
FOOTER = """\t}
\tCapture Center=318,240
\tCapture Width=615
\tShow Capture Rect=0
\tAutomatic Thumbnail=1
\tThumbnail Quality=80
\tCRCOfLayoutAtTimeOfLastCatupre=0
\tCompressed Thumbnail=0 bytes of binary in ASCII esc
}
"""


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
# a teleporter exit for the balls the player launches from the menu.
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
    ("Marvokine", "Gold over steel, the maker's colours, low by the logo.",
     menu_pattern([GOLD, STEEL, GOLD, STEEL], 10, 120, 200, (75, 480))),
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


def write_round(path, name, theme, note, bricks):
    body = []
    for i, b in enumerate(bricks):
        lines = [f"Name={b['name'] or f'Brick#{101 + i}'}",
                 f"Brick Position={b['x']:.6f},{b['y']:.6f}",
                 f"Style Sheet={b['style']}"]
        if b["kind"] in SAVED_FORM:
            lines.append(SAVED_FORM[b["kind"]])
        if b["plug"]:
            lines.append("PlugIns=" + b["plug"])
        if b["extra"]:
            lines.append(b["extra"])
        body.append(indent(f"Brick={block(b['kind'], chr(10).join(lines))}", 2))
    automatic = AUTOMATIC.get(name, [])
    items = (f"\t\tItem Count={len(automatic)}\n" if len(automatic) > 1 else "") + \
        "".join(f"\t\tAutomatic={a}\n" for a in automatic)
    text = HEADER.format(name=name, note=note, theme=theme, last=100 + len(bricks), automatic=items,
                         disallow=0 if automatic else 1)
    if len(bricks) > 1:
        text += f"\t\tItem Count={len(bricks)}\n"
    text += "".join(body) + FOOTER
    with open(path, "w", newline="\r\n") as out:
        out.write(text)


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    folder = os.path.join(root, "data", "Resources", "Rounds", "Sample Set")
    os.makedirs(folder, exist_ok=True)
    for number, (name, theme, note, bricks) in enumerate(ROUNDS, 1):
        write_round(os.path.join(folder, f"{number:02d} {name}.Brixelon"), name, theme, note, bricks)
    with open(os.path.join(root, "data", "Resources", "Round Sets", "Sample Set.BrixelonDR"), "w", newline="\r\n") as out:
        out.write("CRoundSetSeparateFiles\n{\n\tAward Trophy=0\n}\n")
    resources = os.path.join(root, "data", "Resources")
    name, note, bricks = MENU_START
    write_round(os.path.join(resources, f"{name}.Brixelon"), name, MENU_THEME, note, bricks)
    patterns = os.path.join(resources, "Rounds", "Main Menu Brick Patterns")
    os.makedirs(patterns, exist_ok=True)
    for name, note, bricks in MENU_PATTERNS:
        write_round(os.path.join(patterns, f"{name}.Brixelon"), name, MENU_THEME, note, bricks)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
