"""No palette is ever lost. The palettes are hidden while a modal window is open and all of them
come back when it closes: here the catalogue manager, opened from the start window and closed with
Esc. A palette cannot be closed or minimised by the person, since nothing would bring it back:
with each palette active in turn, Esc and the window manager's close key (Alt+F4) leave it on the
screen, and a request to minimise it (as a title-bar button sends) leaves it there too or, when the
window manager minimises the whole program with it, it comes back with the main window."""


from desktop import check, run_test, wait_for, palette_windows, unviewable_palettes

# The start window's buttons from its default one ("New empty project"): Tab steps to the eighth,
# "Luminaire catalogues…".
TABS_TO_CATALOGUES = 7


def all_back(d, after):
    wait_for(lambda: not unviewable_palettes(d),
             what="every palette back after %s (not shown: %s)" % (after, unviewable_palettes(d)))


def test(d):
    d.start_app()
    main = d.main_window()
    welcome = d.wait_window("^Welcome")
    d.settle()
    d.activate(welcome)
    for _ in range(TABS_TO_CATALOGUES):
        d.key("Tab")
    d.key("space")
    manager = d.wait_window("^Luminaire Catalogues$")
    check(unviewable_palettes(d) == ["Elements", "Options", "Space"],
          "palettes shown over the catalogue manager: %s hidden" % unviewable_palettes(d))
    d.activate(manager)
    d.key("Escape")
    d.wait_no_window("^Luminaire Catalogues$")
    all_back(d, "the catalogue manager")

    wins = palette_windows(d)
    actions = (
        ("Esc", lambda win: d.key("Escape")),
        ("Alt+F4", lambda win: d.key("alt+F4")),
        ("a request to minimise", lambda win: d.run(["xdotool", "windowminimize", str(win)], check_rc=True)),
    )
    for name, win in wins.items():
        for what, act in actions:
            d.activate(win)
            act(win)
            # What the window manager and the program do with it shows on the screen: it is waited
            # for until the screen is still; a palette that went would not come back by itself.
            d.settle()
            d.check_app_alive()
            if not d.is_viewable(main):
                # The window manager minimised the whole program (a palette belongs to the main
                # window): the main window, brought back, brings every palette with it.
                d.run(["xdotool", "windowactivate", str(main)], check_rc=True)
                wait_for(lambda: d.is_viewable(main), what="the main window back")
                wait_for(lambda: not unviewable_palettes(d),
                         what="every palette back with the main window after %s on the %s palette (not shown: %s)" % (
                             what, name, unviewable_palettes(d)))
            check(not unviewable_palettes(d),
                  "%s on the %s palette lost %s" % (what, name, unviewable_palettes(d)))
    d.activate(main)
    d.settle()
    check(not unviewable_palettes(d), "a palette went after the last action: %s" % unviewable_palettes(d))


run_test(test)
