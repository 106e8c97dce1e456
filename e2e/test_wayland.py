"""The window native on Wayland (headless sway): the keyboard tables of the X11 tests on the
us and jp106 keymaps, a layout switched while the program runs, the clipboard, and the
window's layout against the same window on X11. Each part (--part) runs in a compositor of
its own, with one virtual keyboard that is there before the program:
test_wayland.py --part keys|layouts|clipboard|window."""

import argparse
import json
import os
import signal
import sys
import traceback

import harness as h
import test_clipboard
import test_keys
import test_layouts
import wayland_session as w

# Keys that copy the display, the text that wl-paste then reads, and what the window shows.
COPIES = [
    ('1 2 period 5 0 ctrl+c', '12.50', dict(display='12.50', tape=[])),
    ('plus 1 slash 3 Return ctrl+Insert', '4.5', dict(display='4.5')),
]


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

    def reset():
        s.keys('Delete')
        t.expect(display='0')

    def copied(text):
        def check():
            h.wait_for(lambda: s.clipboard() == text, 'the clipboard to hold %r (it holds %r)' % (text, s.clipboard()))
        check.__name__ = 'clipboard %r' % text
        return check

    steps = []
    for keys, text, shown in COPIES:
        steps += [(keys, shown), (copied(text), {})]
    t.check('Ctrl+C and Ctrl+Insert copy the display as shown', t.play, steps, reset)

    def paste(text, shown):
        def step():
            s.set_clipboard(text)
            s.keys('ctrl+v', '8')
        step.__name__ = 'paste %r' % text
        return step, dict(display=shown)
    steps = []
    for text, shown in test_clipboard.PASTES:
        steps += [('Delete 7', dict(display='7')), paste(text, shown)]
    t.check('Ctrl+V pastes a number the keys could type, and refuses anything else', t.play, steps, reset)
    t.check('the window is a Wayland one', really_wayland, s, k)


PARTS = {'keys': keys_body, 'layouts': layouts_body, 'clipboard': clipboard_body, 'window': window_layout_body}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--part', required=True, choices=sorted(PARTS), help='which tables to run')
    ap.add_argument('--kesvo', required=True, help='the kesvo executable')
    ap.add_argument('--keyboard', required=True, help='the virtual keyboard client')
    ap.add_argument('--artifacts', required=True, help='folder for logs')
    ap.add_argument('--homepage', default='')
    ap.add_argument('--copyright', default='')
    args = ap.parse_args()
    signal.signal(signal.SIGTERM, lambda n, f: sys.exit(128 + n))
    signal.signal(signal.SIGINT, lambda n, f: sys.exit(128 + n))
    checks = h.Checks(name='wayland-' + args.part)
    session = None
    code = 0
    try:
        w.run_unprivileged()
        os.makedirs(args.artifacts, exist_ok=True)
        session = w.WaylandSession(args.artifacts, args.keyboard)
        checks.s = session
        session.start()
        PARTS[args.part](session, checks, args)
    except h.HarnessError as e:
        print('HARNESS ERROR: %s' % e, flush=True)
        code = 2
    except Exception:
        traceback.print_exc()
        code = 2
    finally:
        if session:
            session.close()
    print('%d passed, %d failed' % (checks.passed, checks.failed), flush=True)
    if code == 0 and (checks.failed or not checks.passed):
        code = 1
    sys.exit(code)


if __name__ == '__main__':
    main()
