"""An ordinary user for what a test starts, as the C++ tests' child processes
drop to (tests/support/UnprivilegedChild.h): run as root (as in CI), a program
runs as the user and group 65534 ("nobody"), which every Debian system has,
with no supplementary group; run as anyone else, it keeps that user. A folder
the program writes in is handed over to that user first. The same user runs
a Windows program under Wine (wine_unprivileged.py)."""
import os

UNPRIVILEGED_ID = 65534


def running_as_root():
    return os.geteuid() == 0


def become_unprivileged():
    """Gives up root, in a child before it runs its program (preexec_fn)."""
    os.setgroups([])
    os.setgid(UNPRIVILEGED_ID)
    os.setuid(UNPRIVILEGED_ID)


def unprivileged_start():
    """What to pass as preexec_fn: becomes the ordinary user when root, else
    nothing."""
    return become_unprivileged if running_as_root() else None


def hand_over(folder):
    """Hands the folder and everything in it to that user, when root."""
    if not running_as_root():
        return
    os.chown(folder, UNPRIVILEGED_ID, UNPRIVILEGED_ID)
    for root, folders, files in os.walk(folder):
        for name in folders + files:
            os.chown(os.path.join(root, name), UNPRIVILEGED_ID, UNPRIVILEGED_ID,
                     follow_symlinks=False)
