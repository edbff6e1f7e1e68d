"""The OpenGL view keeps the model within reach: long middle-button drags upward (the dolly towards
and past the model) and back leave the lit room in the view, and H brings the whole model back
into view as the view opened."""

from desktop import FIRST_PICTURE_TIMEOUT, run_test, wait_for


def distinct_colours(image):
    """Distinct colours (to 6 bits a channel) of an image."""
    d = image.data
    return len({(d[i] >> 2, d[i + 1] >> 2, d[i + 2] >> 2) for i in range(0, len(d), 3)})


def test(d):
    project = d.calculated_sample("office")
    d.start_app(project)
    main = d.main_window()
    for name in ("Elements", "Options", "Space"):
        d.wait_window("^%s$" % name)
    d.settle(main)
    view = d.open_3d_view(main)

    def picture():
        # The drawing below the window's menu bar and the colour scale along its top.
        g = d.geometry(view)
        return d.screenshot(type(g)(g.x, g.y + 50, g.width, g.height - 50))

    def shows_results():
        shot = picture()
        return shot if distinct_colours(shot) >= 40 else None

    wait_for(shows_results, timeout=FIRST_PICTURE_TIMEOUT, interval=0.5, what="the light of the results")
    opened = d.settle(view)
    g = d.geometry(view)
    cx, cy = g.x + g.width // 2, g.y + g.height // 2

    # Far upward with the middle button (X button 2), ten drags of 300 pixels, then two back.
    for _ in range(10):
        d.drag(cx, cy + 150, cx, cy - 150, steps=30, button=2)
    for _ in range(2):
        d.drag(cx, cy - 150, cx, cy + 150, steps=30, button=2)
    d.settle(view)
    wait_for(shows_results, interval=0.5,
             what="the lit room still in the view after the long dolly and back")

    # Far up once more, then H: the whole model as the view opened.
    for _ in range(10):
        d.drag(cx, cy + 150, cx, cy - 150, steps=30, button=2)
    d.activate(view)
    d.key("h")

    def as_opened():
        shot = d.screenshot(d.geometry(view))
        return shot if shot.differs_by_at_most(opened, shot.width * shot.height // 50) else None

    wait_for(as_opened, interval=0.5, what="H to show the model as the view opened")
    d.close_3d_view(view)


run_test(test)
