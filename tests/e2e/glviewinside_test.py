"""The 3D view of the calculated office seen from within (glviewinside.py): the lit floor in the
lower half of its picture as it opens, and after five wheel steps each way of the distances and
the scale: near and far clip, fog density and start, the world scale and the zoom."""

from desktop import run_test
from glviewinside import check_wheel


def test(d):
    check_wheel(d, ["glcn", "glcf", "glfd", "glfs", "glap", "glzo"], "glview-inside")


run_test(test)
