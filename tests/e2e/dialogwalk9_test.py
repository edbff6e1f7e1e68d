"""The walk through every dialog of the menus and palettes, part 9 (dialogwalk.py says how the
commands are shared among the parts and what each window gets)."""

from desktop import run_test
from dialogwalk import walk_part

run_test(lambda d: walk_part(d, 8))
