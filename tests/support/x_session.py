"""A person at the keyboard of an X display: finds a window by its title,
gives it the focus, types keys and asks it to close as a window manager does;
and what the window shows, as a PNG picture."""
import struct
import sys
import time
import zlib

from tests.support.facts import fact

try:
    from Xlib import X, XK, display, error, protocol
    from Xlib.ext import xtest
except ImportError:
    sys.exit("FAIL: %s cannot import Xlib: python3-xlib (scripts/setup.sh --dev) serves the "
             "system's Python, %s" % (sys.executable, fact("PYTHON")))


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

    def save_picture(self, window, path):
        """Writes what the window shows on the screen to path, as a PNG of 8-bit
        RGB."""
        geometry = window.get_geometry()
        width, height = geometry.width, geometry.height
        image = window.get_image(0, 0, width, height, X.ZPixmap, 0xFFFFFFFF)
        # Xvfb's 24-bit screens hold a pixel in 32 bits, blue first.
        formats = {f.depth: f.bits_per_pixel for f in self.x.display.info.pixmap_formats}
        if image.depth != 24 or formats.get(24) != 32 or \
                self.x.display.info.image_byte_order != X.LSBFirst:
            raise RuntimeError("the display's pixels are not 32-bit BGRX")
        rows = bytearray()
        for y in range(height):
            row = image.data[y * width * 4:(y + 1) * width * 4]
            rgb = bytearray(width * 3)
            rgb[0::3], rgb[1::3], rgb[2::3] = row[2::4], row[1::4], row[0::4]
            rows += b"\0" + rgb  # no filter

        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + \
                struct.pack(">I", zlib.crc32(kind + data))

        with open(path, "wb") as picture:
            picture.write(b"\x89PNG\r\n\x1a\n" +
                          chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                          chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))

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

    def chord(self, *names, keycodes=None):
        """Keys held down together, such as Alt_L and F4. KEYCODES maps a name
        to the key code that a test put it on, for keys the keymap lacks."""
        keycodes = keycodes or {}
        codes = [keycodes.get(name) or self.x.keysym_to_keycode(XK.string_to_keysym(name))
                 for name in names]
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
