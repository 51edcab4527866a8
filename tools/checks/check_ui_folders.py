#!/usr/bin/env python3
"""Fails when two folders of the window layer include each other, directly or
through others (docs/ui-map.md). Usage: check_ui_folders.py [repository root]"""
import pathlib
import re
import sys

UI_INCLUDE = re.compile(r'^\s*#\s*include\s*"ui/([^"]+)"')


def folder_of(relative):
    parts = pathlib.PurePosixPath(relative).parts
    return parts[0] if len(parts) > 1 else "(top)"


def edges(ui):
    found = {}
    for path in sorted(ui.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        source = folder_of(path.relative_to(ui).as_posix())
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            match = UI_INCLUDE.match(line)
            if not match:
                continue
            target = folder_of(match.group(1))
            if target != source:
                found.setdefault((source, target), f"{path.relative_to(ui.parent.parent)}:{number}")
    return found


def loops(found):
    graph = {}
    for source, target in found:
        graph.setdefault(source, set()).add(target)
    faults = []
    for (source, target), where in sorted(found.items()):
        # Does target reach source again?
        seen, todo = set(), [target]
        while todo:
            folder = todo.pop()
            if folder == source:
                faults.append(f"{where}: ui/{source}/ includes ui/{target}/, which leads back to ui/{source}/")
                break
            if folder not in seen:
                seen.add(folder)
                todo.extend(graph.get(folder, ()))
    return faults


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    faults = loops(edges(root / "src" / "ui"))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
