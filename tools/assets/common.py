"""Sounds several screens play, each made once through Context.shared: whichever screen asks first makes
it, from the one recipe here, so the file is the same whatever order the screens are built in."""
import sounds

TOOL_VOICE_LINES = ["Wow!", "So pretty!", "Great job!", "Yay!", "Looking good!", "Super!", "I love it!",
                    "Amazing!", "Hooray!"]
EXPRESSIONS = ["Great!", "Wonderful!", "Nice one!", "Awesome!", "Fantastic!", "Well done!", "Beautiful!",
               "Cool!", "Perfect!"]


def completion(ctx):
    """"sounds/completion.mp3": the chime at the end of a step."""
    ctx.shared("sounds/completion.mp3", lambda path: sounds.chime(path, ["C6", "E6", "G6", "C7"], 0.09, 5))


def expressions(ctx):
    """"sounds/expressions/0.mp3" to "8.mp3": the nine cheers after a step."""
    for n, line in enumerate(EXPRESSIONS):
        ctx.shared(f"sounds/expressions/{n}.mp3", lambda path, line=line: sounds.speech(path, line))


def tool_expressions(ctx):
    """"sounds/tool/expressions/0.mp3" to "8.mp3": the nine cheers after a tool's work."""
    for n, line in enumerate(TOOL_VOICE_LINES):
        ctx.shared(f"sounds/tool/expressions/{n}.mp3", lambda path, line=line: sounds.speech(path, line))


def spray(ctx):
    """"sounds/tool/spray.mp3": two soft hisses of a spray can, looping."""
    ctx.shared("sounds/tool/spray.mp3",
               lambda path: sounds.pieces(path, sounds.swishes((3000, 9000), 2, 0.36, 0.16)))


def congratulation(ctx):
    """"sounds/congratulation.mp3": a bright little fanfare, three rising notes and a held chord."""
    def fanfare(path):
        brass = sounds.Instrument("sawtooth", attack=0.02, release=0.25, gain=-14, extra=["lowpass", "2600"])
        bell = sounds.Instrument("sine", attack=0.004, release=0.5, gain=-6)
        melody = [("G4", 1), ("C5", 1), ("E5", 1), (["C5", "E5", "G5"], 5)]
        sparkle = [(None, 3), (["C6", "G6"], 5)]
        sounds.tune(path, 0.14, [(brass, melody), (bell, sparkle)])
    ctx.shared("sounds/congratulation.mp3", fanfare)
