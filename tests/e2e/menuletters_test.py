"""An open menu keeps the letters that choose its items while the program sets them again: with
Model open, the window manager's free area of the display changes (as when a panel appears), the
program sets its menus anew for it, and the open menu still shows its underlined letters and opens
Properties by its letter."""

from desktop import check, menu_by_keys, run_test, wait_for


def test(d):
    project, main = d.start_with_sample_copy("office.txt")
    area = d.menu_area(main)
    menu_by_keys(d, main, "Model", ())
    model = d.settle_area(area, tolerance=0)
    d.run(["xprop", "-root", "-f", "_NET_WORKAREA", "32c", "-set", "_NET_WORKAREA",
           "0,0,%d,%d" % (d.width, d.height - 40)], check_rc=True)
    still = d.settle_area(area, tolerance=0)
    check(still.differing_pixels(model) == 0,
          "the open Model menu changed when the program set its menus again (%d pixels)"
          % still.differing_pixels(model))
    # The letter of Properties opens its submenu (the area grows right of the menu).
    d.key_changing("p", area, "the Properties submenu")
    d.key("Escape", "Escape")
    wait_for(lambda: d.settle_area(area, tolerance=0).differing_pixels(model) > 1000,
             what="the menus to close")


run_test(test)
