"""The road wizard refuses, on its spacing field, a spacing whose road would pass the model's
points: with the preferences giving 10 cm (a user who meant metres) for two staggered rows with
glare luminaires, OK (Return) brings a message saying how many luminaires fit, and once it is
answered the dialog is still open and no road has been built (the sweep's result list never
comes). The wizard is opened from the Projects menu."""

from desktop import PALETTES, check, road_result_list, run_test, wait_for, seed_preferences

PROJECTS_ROAD = 2  # the Road item's place in the Projects menu, from 0
PREFERENCES = {
    "F_sgnam": "Demonstration.srg",  # the shipped catalogue, its first luminaire chosen
    "G_wizar": "0",  # no start wizard
    "R_layou": "2",  # staggered rows
    "R_glare": "1",
    "R_dpmin": "10", "R_dpmax": "10", "R_dpstp": "0",
    "R_hpmin": "1000", "R_hpmax": "1000", "R_hpstp": "0",
    "R_shmin": "0", "R_shmax": "0", "R_shstp": "0",
    "R_tlmin": "0", "R_tlmax": "0", "R_tlstp": "0",
}


def test(d):
    d.start_app(seed=seed_preferences(d, PREFERENCES))
    main = d.main_window()
    d.activate(main)
    d.settle(main)
    road = d.open_projects_item(PROJECTS_ROAD, "^Road$")
    d.settle(road)
    d.activate(road)
    others = set(d.windows())
    d.key("Return")  # OK
    messages = lambda: [w for w in d.windows() if w not in others and d.window_name(w) not in PALETTES]  # noqa: E731
    alert = wait_for(messages, what="the message refusing the spacing")[0]
    check(d.transient_for(alert) in (road, main), "the message is not owned by the dialog or the main window")
    d.settle(alert)
    d.save_screenshot("refused.png")
    d.activate(alert)
    d.key("Return")
    wait_for(lambda: not messages(), what="the message to close")
    check(d.windows("^Road$") == [road], "the dialog did not stay open after the message")
    check(road_result_list(d) is None, "a sweep ran for a road past the model's points")


run_test(test)
