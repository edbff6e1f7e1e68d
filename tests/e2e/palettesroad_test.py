"""The palettes come back after the road wizard. The road wizard (Projects > Road, accepted with
Return) sweeps three spacings with the shipped demonstration catalogue; while it works and while
its list of results is open every palette is hidden, and once a record is chosen in the list and
built with Return (OK) every palette is on the screen again, at the place it had before."""

import os

from desktop import check, road_result_list, run_test, wait_for, palette_windows, unviewable_palettes, SOURCE_DIR, seed_preferences

PROJECTS_ROAD = 2  # the Road item's place in the Projects menu, from 0
PREFERENCES = {
    "F_sgnam": "Demonstration.srg",  # the shipped catalogue, its first luminaire chosen
    "G_wizar": "0",  # no start window
    "R_layou": "0",  # one row
    "R_dpmin": "2500", "R_dpmax": "2900", "R_dpstp": "200",
    "R_hpmin": "800", "R_hpmax": "800", "R_hpstp": "0",
    "R_shmin": "0", "R_shmax": "0", "R_shstp": "0",
    "R_tlmin": "0", "R_tlmax": "0", "R_tlstp": "0",
}


def test(d):
    d.start_app(seed=seed_preferences(d, PREFERENCES))
    main = d.main_window()
    wins = palette_windows(d)
    d.activate(main)
    d.settle()
    before = {name: d.frame(win) for name, win in wins.items()}
    road = d.open_projects_item(PROJECTS_ROAD, "^Road$")
    d.activate(road)
    d.key("Return")  # OK: the sweep runs
    # Not the sweep's progress window, of the same title: keys and clicks sent to it would be
    # lost when it closes, and the list would stay open.
    listing = wait_for(lambda: road_result_list(d), timeout=120, what="the list of results")
    d.settle(listing)
    check(unviewable_palettes(d) == ["Elements", "Options", "Space"],
          "palettes shown over the list of results: %s hidden" % unviewable_palettes(d))
    # The first record chosen with a click on its row, then built.
    g = d.geometry(listing)
    d.click(g.x + g.width // 3, g.y + 32)
    d.key("Return")
    d.wait_no_window("^Road optimisation$")
    wait_for(lambda: not unviewable_palettes(d),
             what="every palette back after the road wizard (not shown: %s)" % unviewable_palettes(d))
    d.settle()
    after = {name: d.frame(win) for name, win in wins.items()}
    check(after == before, "the palettes came back elsewhere: %r, were %r" % (after, before))
    d.check_app_alive()


run_test(test)
