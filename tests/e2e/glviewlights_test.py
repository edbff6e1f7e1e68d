"""The 3D view of the calculated office seen from within (glviewinside.py): the lit floor in the
lower half of its picture as it opens, and after five wheel steps each way of the lights and of
the scale of the results' colours: ambient, spot, cut-off, attenuation and decay, saturation and
threshold."""

from desktop import run_test
from glviewinside import check_wheel


def test(d):
    check_wheel(d, ["glam", "glsp", "glco", "glat", "glde", "glsa", "gltr"], "glview-lights")


run_test(test)
