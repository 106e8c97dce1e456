"""Where the windows open under a real window manager (openbox): the main window's frame
at the screen's top-left corner and wholly on the screen, the about box centred on it."""

import shutil
import time

from Xlib import X, display as xdisplay

import harness as h


class Frames:
    """Window geometry as the window manager has it, read straight from the X server."""

    def __init__(self, name):
        self.d = xdisplay.Display(name)
        self.root = self.d.screen().root

    def close(self):
        self.d.close()

    def screen(self):
        g = self.root.get_geometry()
        return g.width, g.height

    def manager(self):
        """The name of the running window manager, or None (EWMH's check window)."""
        check = self.root.get_full_property(self.d.intern_atom('_NET_SUPPORTING_WM_CHECK'), X.AnyPropertyType)
        if not check or not check.value:
            return None
        w = self.d.create_resource_object('window', check.value[0])
        name = w.get_full_property(self.d.intern_atom('_NET_WM_NAME'), X.AnyPropertyType)
        return name.value.decode() if name else '?'

    def frame(self, client):
        """(x, y, w, h) of the client's outermost window below the root, border included:
        the frame that the window manager drew around it."""
        w = self.d.create_resource_object('window', client)
        while True:
            parent = w.query_tree().parent
            if parent.id == self.root.id:
                break
            w = parent
        g = w.get_geometry()
        at = self.root.translate_coords(w, 0, 0)
        return at.x - g.border_width, at.y - g.border_width, g.width + 2 * g.border_width, \
            g.height + 2 * g.border_width

    def extents(self, client):
        """_NET_FRAME_EXTENTS (left, right, top, bottom), or None before the manager set it."""
        w = self.d.create_resource_object('window', client)
        p = w.get_full_property(self.d.intern_atom('_NET_FRAME_EXTENTS'), X.AnyPropertyType)
        return tuple(p.value) if p and len(p.value) == 4 else None

    def settled(self, client, what):
        """The client's frame once the manager has framed it and it has stopped moving."""
        def steady():
            if self.extents(client) is None:
                return None
            first = self.frame(client)
            time.sleep(0.2)
            return first if self.frame(client) == first else None
        return h.wait_for(steady, 'the window manager to place %s' % what)


def body(s, t, args):
    if not shutil.which('openbox'):
        raise h.HarnessError('openbox is missing (Debian package openbox)')
    s.spawn('openbox', ['openbox', '--sm-disable'])
    frames = Frames(s.env['DISPLAY'])
    try:
        h.wait_for(frames.manager, 'openbox to manage the screen', h.START_TIMEOUT)
        k = h.start_kesvo(s, t, args)
        width, height = frames.screen()
        main = {}

        def main_frame():
            main['frame'] = x, y, w, hh = frames.settled(k.window, 'the main window')
            if (x, y) != (0, 0):
                raise AssertionError('the frame starts at %d,%d, not at the corner (frame %r, extents %r)'
                                     % (x, y, main['frame'], frames.extents(k.window)))
            if x + w > width or y + hh > height:
                raise AssertionError('the frame %r leaves the %dx%d screen' % (main['frame'], width, height))
            left, right, top, bottom = frames.extents(k.window)
            if top == 0:
                raise AssertionError('no title bar: the manager reports frame extents %r'
                                     % ((left, right, top, bottom),))
        t.check('under openbox the main window\'s frame, title bar included, starts at the screen\'s '
                'top-left corner and is wholly on the screen', main_frame)

        def about_centred():
            if 'frame' not in main:
                raise AssertionError('no main window frame to centre on')
            before = s.visible_windows(k.proc.pid)
            k.focus(k.window)
            k.menu('alt+h')
            s.keys('a')
            k.top_level(h.ABOUT_CAPTION, h.TIMEOUT)
            box = k.new_window(before + [k.window], 'about box')
            bx, by, bw, bh = frames.settled(box, 'the about box')
            mx, my, mw, mh = main['frame']
            dx, dy = (bx + bw / 2) - (mx + mw / 2), (by + bh / 2) - (my + mh / 2)
            if abs(dx) > 1 or abs(dy) > 1:
                raise AssertionError('the box\'s frame %r is %+.1f,%+.1f px off the centre of the main '
                                     'window\'s frame %r' % ((bx, by, bw, bh), dx, dy, main['frame']))
            s.keys('Escape')
            k.wait_closed(h.ABOUT_CAPTION)
        t.check('the about box opens with its frame centred on the main window\'s frame (within 1 px)',
                about_centred)
    finally:
        frames.close()


if __name__ == '__main__':
    h.main(body)
