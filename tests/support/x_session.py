"""A person at the keyboard of an X display: finds a window by its title,
gives it the focus, types keys and asks it to close as a window manager does."""
import sys
import time

try:
    from Xlib import X, XK, display, error, protocol
    from Xlib.ext import xtest
except ImportError:
    sys.exit("FAIL: %s cannot import Xlib: python3-xlib (scripts/setup.sh --test) serves the "
             "system's Python, /usr/bin/python3" % sys.executable)


class Session:
    def __init__(self, name):
        self.x = display.Display(name)
        self.root = self.x.screen().root

    def find_window(self, title, timeout=15, interval=0.1):
        deadline = time.time() + timeout
        while time.time() < deadline:
            for window in self.root.query_tree().children:
                try:
                    if window.get_wm_name() == title and \
                            window.get_attributes().map_state == X.IsViewable:
                        return window
                except error.BadWindow:
                    pass  # gone since the list was read (Wine makes and drops helper windows)
            time.sleep(interval)
        raise RuntimeError("no window titled " + title)

    def focus(self, window):
        window.set_input_focus(X.RevertToParent, X.CurrentTime)
        self.x.sync()
        time.sleep(0.3)

    def key(self, name, times=1):
        code = self.x.keysym_to_keycode(XK.string_to_keysym(name))
        for _ in range(times):
            xtest.fake_input(self.x, X.KeyPress, code)
            xtest.fake_input(self.x, X.KeyRelease, code)
            self.x.sync()
            time.sleep(0.05)

    def chord(self, *names):
        """Keys held down together, such as Alt_L and F4."""
        codes = [self.x.keysym_to_keycode(XK.string_to_keysym(name)) for name in names]
        for code in codes:
            xtest.fake_input(self.x, X.KeyPress, code)
        for code in reversed(codes):
            xtest.fake_input(self.x, X.KeyRelease, code)
        self.x.sync()
        time.sleep(0.05)

    def type(self, text):
        for character in text:
            self.key(character)

    def ask_to_close(self, window):
        """What a window manager sends when the user clicks the close button."""
        protocols = self.x.intern_atom("WM_PROTOCOLS")
        delete = self.x.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(window=window, client_type=protocols,
                                             data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(event)
        self.x.sync()
