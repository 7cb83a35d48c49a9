#!/usr/bin/python3
"""Replays what a program wrote to a terminal on a terminal model that does
not reflow its lines when the window changes size (pyte), as xterm and the
Linux console do not, and prints the screen that it ends with.

Usage: screen_without_reflow.py OUTPUT SIZES

OUTPUT holds the bytes written to the terminal. SIZES holds one line
"OFFSET COLUMNS ROWS" for each size the window had: from byte OFFSET of the
output on, the window is COLUMNS wide and ROWS high (the first line, at
offset 0, is the size it started with).

Prints the cursor's row and column (from 1) on the first line, then each row
of the screen, trailing blanks dropped.
"""
import sys

import pyte


def main(output_path, sizes_path):
    with open(output_path, "rb") as output_file:
        output = output_file.read()
    sizes = []
    with open(sizes_path) as sizes_file:
        for line in sizes_file:
            offset, columns, rows = (int(word) for word in line.split())
            sizes.append((offset, columns, rows))
    _, columns, rows = sizes[0]
    screen = pyte.Screen(columns, rows)
    stream = pyte.ByteStream(screen)
    done = 0
    for offset, columns, rows in sizes[1:]:
        stream.feed(output[done:offset])
        done = offset
        screen.resize(rows, columns)
    stream.feed(output[done:])
    print(screen.cursor.y + 1, screen.cursor.x + 1)
    for row in screen.display:
        print(row.rstrip())


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
