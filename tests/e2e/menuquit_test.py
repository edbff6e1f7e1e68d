"""Q in the open File menu quits the program. The File menu's items each have a letter of their own,
and Quit, a word alone, has its Q (About Quorvel and Quorvel Help, which start a word with Q too,
have other words to take a letter from). A new empty project (nothing to save), the File menu
opened with a click on its title, Q: the program ends, and no About window opened."""

from desktop import check, menu_by_keys, run_test, start_new_project, wait_for


def test(d):
    main = start_new_project(d)
    d.settle(main)
    menu_by_keys(d, main, "File", ())
    d.key("q")
    wait_for(lambda: d.app.poll() is not None or d.windows("^About"),
             what="the program to end (or another window to open) after Q in the File menu")
    check(d.app.poll() is not None, "Q in the File menu opened %r instead of quitting"
          % [d.window_name(w) for w in d.windows("^About")])
    out = d.app_output()
    check(d.app.returncode == 0, "the program ended with status %s:\n%s" % (d.app.returncode, out[-4000:]))
    for marker in ("ERROR: AddressSanitizer", "runtime error:"):
        check(marker not in out, "the sanitizer reported an error:\n" + out[-6000:])
    d.app = None


run_test(test)
