"""A first start without a project: once the window manager has framed the main window, its title
bar, by which the person drags it, lies on the screen."""

from desktop import check, run_test, wait_for


def test(d):
    d.start_app()
    main = d.main_window()
    wait_for(lambda: d.frame_extents(main)[2] > 0, what="the window manager's frame")
    d.settle()
    frame = d.frame(main)
    check(frame.y >= 0, "the main window's title bar is above the screen: %r" % frame)
    check(frame.x >= 0 and frame.x + frame.width <= d.width, "the main window is off the screen: %r" % frame)


run_test(test)
