#!/usr/bin/env python3
"""Prints which source folders include which, following #include "..." folder to folder, and fails
(status 1) when folders include each other, directly or round a loop.

    include_graph.py [--root DIR] [FOLDER ...]   (default: engine game platform)

An include is looked up as the compiler does: beside the including file, then in the include roots
(the repository, and game/ for the game's own "app/..." style paths). Includes that resolve to nothing
under the folders walked (system and library headers) are not edges.
"""
import argparse
import os
import re
import sys

SOURCES = (".h", ".hpp", ".cpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def source_files(root, folders):
    for top in folders:
        for base, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCES):
                    yield os.path.join(base, name)


def resolve(root, including, target, include_roots):
    for base in [os.path.dirname(including)] + include_roots:
        path = os.path.normpath(os.path.join(base, target))
        if os.path.isfile(path):
            return path
    return None


def folder_graph(root, folders):
    root = os.path.abspath(root)
    include_roots = [root, os.path.join(root, "game")]
    walked = [os.path.join(root, f) + os.sep for f in folders]
    graph = {}
    for path in source_files(root, folders):
        here = os.path.relpath(os.path.dirname(path), root)
        edges = graph.setdefault(here, set())
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for target in INCLUDE.findall(text):
            found = resolve(root, path, target, include_roots)
            if not found or not any(found.startswith(w) for w in walked):
                continue
            there = os.path.relpath(os.path.dirname(found), root)
            if there != here:
                edges.add(there)
                graph.setdefault(there, set())
    return graph


def cycles(graph):
    """The strongly connected groups of more than one folder (Tarjan), each sorted."""
    index, low, on_stack, stack, groups = {}, {}, set(), [], []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for nxt in sorted(graph[node]):
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            group = []
            while True:
                top = stack.pop()
                on_stack.discard(top)
                group.append(top)
                if top == node:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    sys.setrecursionlimit(10000)
    for node in sorted(graph):
        if node not in index:
            visit(node)
    return sorted(groups)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    parser.add_argument("folders", nargs="*", default=["engine", "game", "platform"])
    args = parser.parse_args()
    graph = folder_graph(args.root, args.folders)
    for folder in sorted(graph):
        print(f"{folder} -> {', '.join(sorted(graph[folder])) or '(nothing)'}")
    groups = cycles(graph)
    for group in groups:
        print("cycle: " + " <-> ".join(group), file=sys.stderr)
    return 1 if groups else 0


if __name__ == "__main__":
    sys.exit(main())
