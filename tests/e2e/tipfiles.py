#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks for the end-to-end scripts, on the bytes the real editor wrote and the pixels
it showed, by rules written here again rather than taken from the programs' code.

  tipfiles.py imported SAVED SAMPLE AFTER FILE...
      SAVED holds SAMPLE's tips with the fortune FILEs' entries brought in one file after
      the other behind tip number AFTER (from 1), each entry whole and one tip with its
      lines, less those the list held already.
  tipfiles.py turned SAVED BEFORE COUNT
      SAVED holds BEFORE's tips with its first COUNT taken to the end.
  tipfiles.py contrast PICTURE GEOMETRY
      Prints the number of inks of the text in that part of the picture and the least
      contrast of one with the ground (WCAG), e.g. "2 8.41".
"""
import re
import subprocess
import sys


def records(path):
    """The tips of a tip file: each in double quotes, which no tip holds."""
    with open(path, "rb") as file:
        return re.findall(r'"([^"]*)"', file.read().decode("cp1250"))


def entries(path):
    """A fortune file's entries, each line without the spaces around it, the lines of an
    entry joined as a tip's (CR LF), the empty ones around it dropped."""
    with open(path, encoding="utf-8") as file:
        lines = file.read().replace("\r\n", "\n").replace("\r", "\n").split("\n")
    found, entry = [], []
    for line in [line.strip() for line in lines] + ["%"]:
        if line == "%":
            while entry and not entry[-1]:
                entry.pop()
            if entry:
                found.append("\r\n".join(entry))
            entry = []
        elif line or entry:
            entry.append(line)
    return found


def stored(tip):
    """A tip as the tip file holds it: tabs as spaces, straight quotes as „ and ” in turn."""
    tip = tip.replace("\t", " ")
    out, opening = [], True
    for character in tip:
        if character == '"':
            out.append("„" if opening else "”")
            opening = not opening
        else:
            out.append(character)
    return "".join(out)


def imported(saved, sample, after, files):
    tips = records(sample)
    at = int(after)
    for path in files:
        held = set(tips)
        brought = [tip for tip in map(stored, entries(path)) if tip not in held]
        tips[at:at] = brought
        at += len(brought)
    got = records(saved)
    if got == tips:
        lines = sum(tip.count("\r\n") + 1 for tip in got)
        print(f"{len(got)} tips on {lines} lines")
        return 0
    first = next((i for i, (a, b) in enumerate(zip(got, tips)) if a != b), min(len(got), len(tips)))
    print(f"{len(got)} tips saved, {len(tips)} expected; first difference at tip {first + 1}:"
          f" {got[first:first + 1]!r} against {tips[first:first + 1]!r}")
    return 1


def turned(saved, before, count):
    tips = records(before)
    count = int(count)
    if records(saved) == tips[count:] + tips[:count]:
        return 0
    print(f"the tips are not those of {before} with the first {count} at the end")
    return 1


def luminance(pixel):
    def linear(channel):
        c = channel / 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    red, green, blue = pixel
    return 0.2126 * linear(red) + 0.7152 * linear(green) + 0.0722 * linear(blue)

def contrast_of(one, other):
    a, b = luminance(one), luminance(other)
    return (max(a, b) + 0.05) / (min(a, b) + 0.05)


def contrast(picture, geometry):
    """The ground is the most common colour; smoothed edges lie between it and their ink,
    so the pixels are grouped by their direction from the ground, and each group's ink is
    the pixel farthest from it."""
    width, height = map(int, re.match(r"(\d+)x(\d+)", geometry).groups())
    raw = subprocess.run(["convert", picture, "-crop", geometry, "+repage", "-depth", "8", "rgb:-"],
                         check=True, capture_output=True).stdout
    pixels = [tuple(raw[i:i + 3]) for i in range(0, width * height * 3, 3)]
    frequency = {}
    for pixel in pixels:
        frequency[pixel] = frequency.get(pixel, 0) + 1
    ground = max(frequency, key=frequency.get)
    inks = {}
    for pixel, count in frequency.items():
        offset = [pixel[k] - ground[k] for k in range(3)]
        distance = sum(d * d for d in offset) ** 0.5
        if distance < 60:
            continue
        direction = tuple(round(4 * d / distance) for d in offset)
        ink = inks.setdefault(direction, [pixel, 0.0, 0])
        ink[2] += count
        if distance > ink[1]:
            ink[0], ink[1] = pixel, distance
    found = [ink for ink in inks.values() if ink[2] >= 15]
    least = min((contrast_of(ink[0], ground) for ink in found), default=0)
    print(f"{len(found)} {least:.2f}")
    return 0


if __name__ == "__main__":
    command, arguments = sys.argv[1], sys.argv[2:]
    if command == "imported":
        sys.exit(imported(arguments[0], arguments[1], arguments[2], arguments[3:]))
    if command == "turned":
        sys.exit(turned(*arguments))
    if command == "contrast":
        sys.exit(contrast(*arguments))
    sys.exit(f"unknown command {command}")
