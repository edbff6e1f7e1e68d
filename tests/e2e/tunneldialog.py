"""The tunnel dialog's Luminaires and sections tab as the end-to-end tests find it on the screen:
the column of the sections' fields, the photometric diagram under them and the Optimise button
under the diagram."""

from desktop import Failure, check, white_runs

SPACING = 4  # the spacing field's place among the right column's fields, from 0


def right_column(shot):
    """The fields of the dialog's middle-right column, as (top, bottom, x) in the window, and the
    white photometric diagram below them as (top, bottom, x): down a column in the middle of the
    dialog, five fields 31 pixels apart or so, then white broken only by the diagram's curves for
    more than 100 pixels."""
    for x in range(int(shot.width * 0.55), int(shot.width * 0.8), 2):
        runs = white_runs(shot, x)
        fields = [r for r in runs if r[1] - r[0] < 30]
        if len(fields) < SPACING + 1:
            continue
        below = [r for r in runs if r[0] > fields[SPACING][1] + 5]
        if below and below[-1][1] - below[0][0] > 100:
            return fields[:SPACING + 1], (below[0][0], below[-1][1], x)
    raise Failure("no column of the sections' fields above the photometric diagram")


def optimise_button(shot, spacing, pane):
    """The middle of the Optimise button (x, y in the window) and the diagram's last white row (in
    the window): the button lies under the photometric diagram, in the
    diagram's column. The diagram's picture is white but for its lines, so its bottom lies under its
    last white pixel (looked for in three columns, off the lines of the diagram); the button's
    frame is the first pair of mid-grey rows below it, between 15 and 40 pixels apart."""
    x = pane[2]
    white = (255, 255, 255)
    below = range(spacing[1] + 5, min(shot.height, spacing[1] + 400))
    bottom = max((y for col in (x - 12, x, x + 12) if 0 <= col < shot.width
                  for y in below if shot.pixel(col, y) == white), default=None)
    check(bottom is not None, "no photometric diagram under the sections' fields")

    def grey(y):
        return all(150 <= c <= 195 for c in shot.pixel(x, y))
    rows = [y for y in range(bottom + 1, min(shot.height, bottom + 80)) if grey(y)]
    for top in rows:
        for end in rows:
            if 15 <= end - top <= 40:
                return x, (top + end) // 2, bottom
    raise Failure("no button frame under the photometric diagram (its bottom at %d, grey rows %r)"
                  % (bottom, rows))
