"""Weapon names typed in Japanese as people type them on Linux: through an
input method's daemon with the Anthy engine, IBus in one session and Fcitx 5
in another (tests/support/input_methods.py), each on a private X display and
session bus, as an ordinary user. Romaji is typed on the keyboard, composed
in Hiragana, converted to Katakana with F7 (Anthy's key for it in both input
methods; Space would offer Kanji first) and committed with Enter.

First into a plain edit box (TypedLine.cpp), which shows that the keys reach a
Qt program through the input method at all; then into kesp's closed weapon
selector and into its open list (Alt+Down), on a weapon file of Katakana
names, where the program must select the weapon whose name was committed.
kesp saves the selected weapon in kesp.ini when its window is closed.

The program given is the one tried, so a release's kesp can be given in place
of a build's: it runs in a folder of its own with the weapon file beside it.

Usage (from the clone's root):
    python3 -m tests.e2e.input_method_test TYPED_LINE KESP [--method ibus|fcitx5|fcitx5-ibus]...

fcitx5-ibus is Fcitx 5 with its IBus front end too, as its desktops start it:
the static release, which has no Fcitx 5 module, reaches it through IBus's
(scripts/check-linux-release.sh).

It is skipped (exit status 77) when the system lacks an input method's
programs or Anthy, which scripts/setup.sh --dev installs."""
import argparse
import os
import shutil
import sys
import tempfile
import time

from tests.support import failures, sanitizer_report
from tests.support.failures import check, end_on_failures, fail
from tests.support.input_methods import INPUT_METHODS, InputMethodSession, missing_parts
from tests.support.unprivileged import hand_over
from tests.support.x_and_wine import private_display
from tests.support.x_session import Session

SKIPPED = 77

# The weapon file: Katakana names, each after a decoy that a part of it would
# select (the first name that starts with what was typed is selected).
WEAPONS = ["\u30af\u30ed\u30fc",                      # kuro-
           "\u30af\u30ed\u30b9\u30dc\u30a6",          # kurosubou
           "\u30ed\u30c3\u30c9",                      # roddo
           "\u30ed\u30f3\u30b0\u30dc\u30a6"]          # rongubou

# Romaji, composed and converted to Katakana, committed.
CONVERT_AND_COMMIT = ["F7", "Return"]

# (what is typed into, the romaji, the name it makes). The open list picks the
# highlighted weapon with a further Enter.
CASES = [
    ("the edit box", "kurosubou", WEAPONS[1]),
    ("the closed weapon selector", "kurosubou", WEAPONS[1]),
    ("the open weapon list", "rongubou", WEAPONS[3]),
]

OPEN_THE_LIST = "Alt_L+Down"

# The open list is a window of its own, for which Fcitx 5's Qt module asks
# the daemon for an input context of its own over the bus when it shows: keys
# typed before that context exists reach the list untouched, as Latin
# letters. The test pauses, as a person does, before typing into the list.
LIST_OPENS_SECONDS = 0.5

# How long the input method may take to hand the committed text over after
# the last key.
SETTLE_SECONDS = 0.7


def keys_for(target, romaji):
    keys = list(romaji) + CONVERT_AND_COMMIT
    if target == "the open weapon list":
        keys = [OPEN_THE_LIST] + keys + ["Return"]
    return keys


def type_keys(x, keys):
    for key in keys:
        x.chord(*key.split("+"))
        if key == OPEN_THE_LIST:
            time.sleep(LIST_OPENS_SECONDS)
    time.sleep(SETTLE_SECONDS)


def run_in_session(session, x, command, title, keys):
    """Starts the program, types the keys into its window and closes the
    window as a window manager asks; its exit status and standard output.
    A sanitizer's report on its standard error fails the test."""
    output = tempfile.TemporaryFile()
    errors = tempfile.TemporaryFile()
    program = session.start(command, stdout=output, stderr=errors)
    try:
        window = x.find_window(title, timeout=15)
        x.focus(window)
        type_keys(x, keys)
        x.ask_to_close(window)
        status = program.wait(timeout=15)
        output.seek(0)
        return status, output.read().decode("utf-8", "replace")
    finally:
        output.close()
        sanitizer_report.end_program(program, errors, os.path.basename(command[0]))


def make_program_folder(typed_line, kesp):
    """A folder of the ordinary user's with both programs, and the weapon file
    beside kesp."""
    folder = tempfile.mkdtemp(prefix="sovrell-typed-names-")
    shutil.copy(typed_line, os.path.join(folder, "typed-line"))
    shutil.copy(kesp, os.path.join(folder, "kesp"))
    with open(os.path.join(folder, "kesp.txt"), "wb") as weapons:
        weapons.write("".join('"%s",40\r\n' % name for name in WEAPONS).encode("utf-8"))
    os.chmod(folder, 0o755)
    hand_over(folder)
    return folder


def typed_into_edit_box(session, x, folder, keys):
    status, text = run_in_session(session, x, [os.path.join(folder, "typed-line")],
                                  "Typed line", keys)
    return text if status == 0 else "(exit status %d)" % status


def selected_weapon(session, x, folder, keys):
    settings = os.path.join(folder, "kesp.ini")
    if os.path.exists(settings):
        os.remove(settings)
    status, _ = run_in_session(session, x, [os.path.join(folder, "kesp")], "Sovrell", keys)
    if status != 0 or not os.path.exists(settings):
        return "(the window did not close and save: exit status %d)" % status
    with open(settings, "rb") as saved:
        first_line = saved.read().split(b"\r\n")[0].decode("utf-8", "replace")
    return first_line[len("LASTSELECT="):] if first_line.startswith("LASTSELECT=") else first_line


def check_method(method, display, folder):
    with InputMethodSession(method, display) as session:
        x = Session(display)
        failed_before = len(failures.failures)
        try:
            for target, romaji, expected in CASES:
                keys = keys_for(target, romaji)
                if target == "the edit box":
                    got = typed_into_edit_box(session, x, folder, keys)
                else:
                    got = selected_weapon(session, x, folder, keys)
                check(got == expected, "%s: typing %s into %s gave %r, expected %r"
                      % (method.name, " ".join(keys), target, got, expected))
                print("%s: %s into %s gave %r" % (method.name, " ".join(keys), target, got))
        finally:
            x.x.close()
        if len(failures.failures) > failed_before:
            sys.stderr.write("-- what %s's session wrote:\n%s\n" % (method.name, session.logged()))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("typed_line", help="the edit box's program (TypedLine.cpp)")
    parser.add_argument("kesp", help="the kesp to try: a build's or a release's")
    parser.add_argument("--method", action="append", choices=sorted(INPUT_METHODS),
                        help="the input methods to try (when not given: IBus, and Fcitx 5"
                        " alone, its own module's protocol)")
    args = parser.parse_args()
    methods = [INPUT_METHODS[name] for name in args.method or ("ibus", "fcitx5")]
    missing = {m.name: missing_parts(m) for m in methods if missing_parts(m)}
    if missing:
        print("SKIPPED: this system lacks " + "; ".join(
            "for %s: %s" % item for item in missing.items()) + " (scripts/setup.sh --dev)")
        return SKIPPED
    for program in (args.typed_line, args.kesp):
        if not os.access(program, os.X_OK):
            fail("no program %s" % program)
    folder = make_program_folder(args.typed_line, args.kesp)
    try:
        with private_display() as display:
            for method in methods:
                check_method(method, display, folder)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    end_on_failures()
    print("input methods: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
