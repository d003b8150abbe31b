"""The title screen's spoken greetings: one as it comes in, one when the child touches the title."""
import sounds


def build(ctx):
    sounds.speech(ctx.output("sounds/welcome.mp3"), "Welcome to Puppy Salon!")
    sounds.speech(ctx.output("welcome.mp3"), "Hello! Let's make the puppy pretty!")
