"""The window native on Wayland (headless sway): the keyboard tables of the X11 tests on the
us and jp106 keymaps, a layout switched while the program runs, the clipboard, and the
window's layout against the same window on X11. Each part (--part) runs in a compositor of
its own, with one virtual keyboard that is there before the program:
test_wayland.py --part keys|layouts|clipboard|window."""

import json
import os
import traceback

import harness as h
import test_clipboard
import test_keys
import test_layouts
import wayland_session as w

def really_wayland(s, k):
    """The window is sway's xdg_shell one (checked when it was found), on no X display."""
    env = k.environment()
    if 'DISPLAY' in env or env.get('QT_QPA_PLATFORM') != 'wayland':
        raise AssertionError('the program runs with DISPLAY=%r, QT_QPA_PLATFORM=%r'
                             % (env.get('DISPLAY'), env.get('QT_QPA_PLATFORM')))
    shells = [n.get('shell') for n in w._nodes(s.tree()) if n.get('pid') == k.proc.pid]
    if shells != ['xdg_shell']:
        raise AssertionError('the program\'s windows on the compositor have shells %r' % shells)


def keys_body(s, t, args):
    test_keys.body(s, t, args)
    t.check('the window is a Wayland one', really_wayland, s, t.k)


def layouts_body(s, t, args):
    test_layouts.body(s, t, args)
    t.check('the window is a Wayland one', really_wayland, s, t.k)


def control_rects(k):
    """Every accessible node of the main window: its place in the window and its size."""
    mx, my, mw, mh = k.extents(k.main)
    rects = {'window': (0, 0, mw, mh)}
    for n, a in enumerate(h.walk(k.main, skip=('list',))):
        x, y, width, height = k.extents(a)
        rects['%d %s "%s"' % (n, a.get_role_name(), a.get_name())] = (x - mx, y - my, width, height)
    return rects


def rects_on_x11(artifacts, args):
    """control_rects of the window on an X server, from a child process (the accessibility
    library keeps its first bus for the life of a process)."""
    r, wr = os.pipe()
    pid = os.fork()
    if pid == 0:
        os.close(r)
        code = 1
        session = None
        try:
            os.makedirs(artifacts, exist_ok=True)
            session = h.Session(artifacts)
            session.start()
            t = h.Checks(session)
            k = h.start_kesvo(session, t, args)
            t.expect(display='0')
            os.write(wr, json.dumps(control_rects(k)).encode())
            code = 0
        except Exception:
            traceback.print_exc()
        finally:
            if session:
                session.close()
            os._exit(code)
    os.close(wr)
    data = b''
    while chunk := os.read(r, 65536):
        data += chunk
    os.close(r)
    _, status = os.waitpid(pid, 0)
    if status != 0 or not data:
        raise h.HarnessError('the window on X11 could not be measured (status %d)' % status)
    return {name: tuple(rect) for name, rect in json.loads(data).items()}


def window_layout_body(s, t, args):
    x11 = rects_on_x11(os.path.join(args.artifacts, 'x11'), args)  # before this process reads AT-SPI
    k = h.start_kesvo(s, t, args)
    t.check('start state', lambda: t.expect(display='0', memory='0', checked=['Pa'], tape=[]))

    def same_as_x11():
        wayland = control_rects(k)
        differ = ['%s: %r on X11, %r here' % (n, x11.get(n), wayland.get(n))
                  for n in sorted(set(x11) | set(wayland)) if x11.get(n) != wayland.get(n)]
        if differ:
            raise AssertionError('%d of %d places differ: %s' % (len(differ), len(x11), '; '.join(differ[:8])))
    t.check('every control has the place and size it has on X11', same_as_x11)
    t.check('the window is a Wayland one', really_wayland, s, k)


def clipboard_body(s, t, args):
    k = h.start_kesvo(s, t, args)
    t.check('start state', lambda: t.expect(display='0', memory='0', checked=['Pa'], tape=[]))
    test_clipboard.keyboard_checks(s, t)
    t.check('the window is a Wayland one', really_wayland, s, k)


PARTS = {'keys': keys_body, 'layouts': layouts_body, 'clipboard': clipboard_body, 'window': window_layout_body}


def add_arguments(ap):
    ap.add_argument('--part', required=True, choices=sorted(PARTS), help='which tables to run')
    ap.add_argument('--keyboard', required=True, help='the virtual keyboard client')


def main():
    h.main(lambda s, t, args: PARTS[args.part](s, t, args), unprivileged=('--kesvo', '--keyboard'),
           add_arguments=add_arguments, make_session=lambda args: w.WaylandSession(args.artifacts, args.keyboard),
           name=lambda args: 'wayland-' + args.part)


if __name__ == '__main__':
    main()
