"""View > 3D View on a calculated project shows the lit room, each time it is opened: the window
takes the main window's place and size exactly (frame included), on the display; the picture
is neither black nor of one colour: it opens with the results mesh, which shows the light varying
over the surfaces, and the view's menu switches it off and on; the view closes with Esc back to
the main window."""

from desktop import FIRST_PICTURE_TIMEOUT, Geometry, check, run_test, wait_for


def distinct_colours(image):
    """Distinct colours (to 6 bits a channel) of an image."""
    d = image.data
    return len({(d[i] >> 2, d[i + 1] >> 2, d[i + 2] >> 2) for i in range(0, len(d), 3)})


def dark_share(image):
    """Share of the pixels that are nearly black."""
    d = image.data
    dark = sum(1 for i in range(0, len(d), 3) if d[i] < 16 and d[i + 1] < 16 and d[i + 2] < 16)
    return dark / max(1, len(d) // 3)


def test(d):
    project = d.calculated_sample("office")
    d.start_app(project)
    main = d.main_window()
    for name in ("Elements", "Options", "Space"):
        d.wait_window("^%s$" % name)
    d.settle(main)
    for opening in (1, 2):
        main_frame = d.frame(main)
        view = d.open_3d_view(main)

        def in_place():
            f = d.frame(view)
            near = all(abs(a - b) <= 1 for a, b in ((f.x, main_frame.x), (f.y, main_frame.y),
                                                    (f.width, main_frame.width),
                                                    (f.height, main_frame.height)))
            return f if near else None

        placed = wait_for(in_place, interval=0.2,
                          what="the view %r to take the main window's frame %r in opening %d"
                          % (d.frame(view), main_frame, opening))
        check(placed.x >= 0 and placed.y >= 0 and placed.x + placed.width <= d.width
              and placed.y + placed.height <= d.height,
              "the view %r is not on the display %dx%d" % (placed, d.width, d.height))

        def picture():
            # The drawing below the window's menu bar and the colour scale along its top.
            g = d.geometry(view)
            return d.screenshot(type(g)(g.x, g.y + 50, g.width, g.height - 50))

        def shows(min_colours):
            shot = picture()
            return shot if dark_share(shot) < 0.5 and distinct_colours(shot) >= min_colours else None

        # The project has results: the view opens with the results mesh, which shows the
        # calculated light varying over every surface.
        wait_for(lambda: shows(40), timeout=FIRST_PICTURE_TIMEOUT, interval=0.5,
                 what="the light of the results in opening %d" % opening)
        if opening == 1:
            # The view's menu: "Results Mesh" is the sixth item (Export, Copy, Close, then false
            # colours and info after the separator); off, the surfaces show in their own
            # colours (not black, not one grey), and on again the light.
            for _ in range(2):
                d.activate(view)
                vg = d.geometry(view)
                d.click_open_menu(vg.x + 30, vg.y + 10,
                                  Geometry(vg.x, vg.y, min(vg.width, 400), min(vg.height, 400)))
                for _ in range(6):
                    d.key("Down")
                d.key("Return")
                wait_for(lambda: shows(2), interval=0.5, what="a picture in opening 1")
            wait_for(lambda: shows(40), interval=0.5, what="the light of the results again")
        d.activate(view)
        d.key("Escape")
        d.wait_no_window("^3D View$")
        wait_for(lambda: d.is_viewable(main), what="the main window to come back")
    out = d.app_output()
    check("OpenGL error" not in out, "the view reported OpenGL errors:\n" + out[-2000:])


run_test(test)
