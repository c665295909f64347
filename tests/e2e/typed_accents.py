"""Letters that the keyboard composes, typed into the weapon search as a person
in Europe types them on X11: a dead key (dead_acute, then e) and a compose
sequence (Multi_key, o, a), through Qt's input context; on the closed
selector and in its open list. And F4 with a modifier in the open list, which
picks nothing (Alt+F4 closes the window, as the window manager would).

Each case starts the program on a weapon file of its own, with nothing
selected, types, closes the window and reads the weapon that kesp.ini saved."""
import os
import time

from Xlib import X, XK, error

from tests.support.x_and_wine import fail

WEAPONS = ["Arc", "Elm Bow", "\u00c9pine Bow", "\u00c9lan Bow", "Oak Bow", "\u00c5land Longbow"]

# (what is typed, the weapon then saved); a name is a key, a tuple keys held
# together.
CASES = [
    (["dead_acute", "e", "l"], "\u00c9lan Bow"),
    (["Multi_key", "o", "a"], "\u00c5land Longbow"),
    (["Alt_L+Down", "dead_acute", "e", "l", "Return"], "\u00c9lan Bow"),
    (["Alt_L+Down", "Multi_key", "o", "a", "Return"], "\u00c5land Longbow"),
    # Composed after the open list's highlight moved (which switches input
    # methods off for an item view's entries that cannot be edited).
    (["Alt_L+Down", "Down", "Down", "dead_acute", "e", "l", "Return"], "\u00c9lan Bow"),
    (["Alt_L+Down", "Down", "Down", "Shift_L+F4"], ""),
    (["Alt_L+Down", "Down", "Down", "Control_L+F4"], ""),
    (["Alt_L+Down", "Down", "Down", "Alt_L+F4"], ""),
]


def add_keys(session, names):
    """Puts the keysyms on keycodes that the display's keymap leaves free."""
    XK.load_keysym_group("xkb")
    x = session.x
    first = x.display.info.min_keycode
    count = x.display.info.max_keycode - first + 1
    mapping = x.get_keyboard_mapping(first, count)
    free = [first + i for i, syms in enumerate(mapping) if not any(syms)]
    codes = {}
    for name in names:
        keysym = XK.string_to_keysym(name)
        code = x.keysym_to_keycode(keysym)
        if not code:
            code = free.pop()
            x.change_keyboard_mapping(code, [(keysym,) + (0,) * (len(mapping[0]) - 1)])
        codes[name] = code
    x.sync()
    return codes


def press(session, codes, chord):
    session.chord(*chord.split("+"), keycodes=codes)
    time.sleep(0.05)


def check_typed_accents(session, folder, x_display, root, run_program):
    codes = add_keys(session, ["dead_acute", "Multi_key"])
    weapons = os.path.join(folder, "kesp.txt")
    settings = os.path.join(folder, "kesp.ini")
    with open(weapons, "rb") as original:
        kept = original.read()
    try:
        with open(weapons, "wb") as fixture:
            fixture.write("".join('"%s",40\r\n' % name for name in WEAPONS).encode("utf-8"))
        for keys, expected in CASES:
            if os.path.exists(settings):
                os.remove(settings)

            def type_keys(s, keys=keys):
                for chord in keys:
                    press(s, codes, chord)
                time.sleep(0.3)

            def close(s, window, env, keys=keys):
                if keys[-1] != "Alt_L+F4":
                    s.ask_to_close(window)
                    return
                # Alt+F4 has asked the window to close already.
                deadline = time.time() + 10
                while time.time() < deadline:
                    try:
                        if window.get_attributes().map_state != X.IsViewable:
                            return
                    except error.BadWindow:
                        return
                    time.sleep(0.2)
                fail("Alt+F4 in the open list did not close the window")

            status = run_program(session, folder, x_display, type_keys, root=root, close=close)
            if status != 0 or not os.path.exists(settings):
                fail("typing %s: the window did not close and save (exit status %d)"
                     % (" ".join(keys), status))
            with open(settings, "rb") as saved:
                first_line = saved.read().split(b"\r\n")[0].decode("utf-8", "replace")
            if first_line != "LASTSELECT=" + expected:
                fail("typing %s into the weapon selector saved %r, expected %r"
                     % (" ".join(keys), first_line, "LASTSELECT=" + expected))
            print("typed accents: %s selects %r" % (" ".join(keys), expected))
    finally:
        with open(weapons, "wb") as original:
            original.write(kept)
        if os.path.exists(settings):
            os.remove(settings)
