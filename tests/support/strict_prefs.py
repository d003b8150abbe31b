#!/usr/bin/env python3
"""Reads a settings file as Android's strict parser does, with expat.

usage: strict_prefs.py FILE

Prints the entries as one JSON object, {"key": ["int"|"boolean"|"string", value], ...}, and exits 0;
a file that is not well-formed XML 1.0 or not a <map> of entries prints why on stderr and exits 1.
"""
import json
import sys
import xml.parsers.expat


def read(path):
    """The entries of the settings file at PATH; raises ValueError saying what is wrong."""
    entries = {}
    stack = []
    text = []

    def start(name, attrs):
        stack.append((name, attrs))
        text.clear()
        if len(stack) == 1 and name != "map":
            raise ValueError("the root is <%s>, not <map>" % name)

    def end(name):
        _, attrs = stack.pop()
        if len(stack) != 1:
            return
        if "name" not in attrs:
            raise ValueError("<%s> without a name" % name)
        key = attrs["name"]
        if name == "string":
            entries[key] = ["string", "".join(text)]
        elif name == "int":
            entries[key] = ["int", int(attrs["value"])]
        elif name == "boolean":
            if attrs["value"] not in ("true", "false"):
                raise ValueError("bad boolean for %r" % key)
            entries[key] = ["boolean", attrs["value"] == "true"]

    def chars(data):
        text.append(data)

    parser = xml.parsers.expat.ParserCreate("UTF-8")
    parser.StartElementHandler = start
    parser.EndElementHandler = end
    parser.CharacterDataHandler = chars
    with open(path, "rb") as f:
        data = f.read()
    try:
        parser.Parse(data, True)
    except xml.parsers.expat.ExpatError as e:
        raise ValueError("not well-formed: %s" % e) from e
    return entries


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        entries = read(sys.argv[1])
    except (OSError, ValueError) as e:
        print("%s: %s" % (sys.argv[1], e), file=sys.stderr)
        return 1
    json.dump(entries, sys.stdout, ensure_ascii=False)
    print()
    return 0


if __name__ == "__main__":
    sys.exit(main())
