# SPDX-License-Identifier: MIT
"""What a screen reader gets from a running program, through AT-SPI.

Usage: atspi.py tree PROGRAM   every accessible object of the program, one a line:
                               depth, role and name, separated by tabs
       atspi.py tip PROGRAM    the names of the labels inside the panel named "Porada"
                               other than its heading: the tip on show
"""
import sys
import time

import pyatspi


def program(name):
    for _ in range(100):
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            application = desktop.getChildAtIndex(index)
            if application is not None and application.name == name:
                return application
        time.sleep(0.1)
    sys.exit(f"no application {name!r} on the accessibility bus")


def walk(node, depth=0):
    yield depth, node
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            yield from walk(child, depth + 1)


def main():
    command, name = sys.argv[1:3]
    nodes = list(walk(program(name)))
    if command == "tree":
        for depth, node in nodes:
            print(f"{depth}\t{node.getRoleName()}\t{node.name}")
    elif command == "tip":
        for _, panel in nodes:
            if panel.name == "Porada":
                for _, node in walk(panel):
                    if node is not panel and node.getRoleName() == "label" and \
                            node.name and node.name != "Czy wiesz że ...":
                        print(node.name)
                return
        sys.exit("no panel named Porada")
    else:
        sys.exit(__doc__)


main()
