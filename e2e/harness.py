"""End-to-end driver for the real kesvo window.

Each test gets a private X server (Xvfb) and a private session bus with accessibility
switched on, starts the real kesvo in them, sends real key and mouse events with xdotool
and reads back what the window shows through the accessibility interface (AT-SPI), the
way a screen reader sees it. Nothing talks to the program by any other way.

Every process started here is ended again, also when a test fails or is killed:
children die with the test process (PR_SET_PDEATHSIG), and the helpers that the session
bus starts on demand are found by the private runtime directory in their environment.
"""

import argparse
import ctypes
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

TIMEOUT = 5.0  # seconds to wait for any change that should follow an input
START_TIMEOUT = 15.0  # seconds for the X server, the bus and the program to come up
POLL = 0.01

# What the window calls its three read-out controls for assistive technology.
DISPLAY_NAME = 'display'
MEMORY_NAME = 'memory'
TAPE_NAME = 'tape'


def _project_version():
    """The version in the root CMakeLists.txt's project(), which the captions show."""
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'CMakeLists.txt')) as f:
        return re.search(r'project\(kesvo VERSION (\S+)', f.read()).group(1)


VERSION = _project_version()
MAIN_CAPTION = 'Kesvo Ver' + VERSION
# What a screen reader hears for the main window's buttons whose caption is full-width or a
# symbol; the tests name buttons by caption, as a user sees them.
SPOKEN = dict(zip('０１２３４５６７８９', '0123456789'), **{
    '．': 'point', 'EXP': 'exponent', '+/-': 'change sign', 'AC': 'all clear', 'C': 'clear',
    '＋': 'plus', '－': 'minus', '×': 'times', '／': 'divided by', '＝': 'equals', '％': 'percent',
    '√': 'square root', 'MC': 'memory clear', 'MR': 'memory recall', 'M-': 'memory minus',
    'M+': 'memory plus', 'Pa': 'Pa, pascal', 'mbar': 'mbar, millibar', 'Torr': 'Torr, torr',
    'atm': 'atm, standard atmosphere'})
CAPTION_OF = {name: caption for caption, name in SPOKEN.items()}
ABOUT_CAPTION = 'Kesvoのﾊﾞｰｼﾞｮﾝ情報'

_LIBC = ctypes.CDLL(None, use_errno=True)
_PR_SET_PDEATHSIG = 1
_PR_SET_CHILD_SUBREAPER = 36


def _die_with_parent():
    _LIBC.prctl(_PR_SET_PDEATHSIG, signal.SIGTERM)


def _end(p):
    if p.poll() is None:
        p.terminate()
        try:
            p.wait(3)
        except subprocess.TimeoutExpired:
            p.kill()
            p.wait()


def _reap_orphans():
    while True:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            return


def _zombie(pid):
    try:
        with open('/proc/%d/stat' % pid) as f:
            return f.read().rsplit(')', 1)[1].split()[0] == 'Z'
    except OSError:
        return True


class HarnessError(Exception):
    """The test could not be run at all (as opposed to the window misbehaving)."""


def tape_line(op, text):
    """A tape line as the window writes it: prefix, fill to 15, the text."""
    prefix = '    ' if op == ' ' else '[%s] ' % op
    return prefix + ' ' * max(0, 15 - len(text)) + text


def _read_line(fd, timeout, what):
    end = time.monotonic() + timeout
    data = b''
    while not data.endswith(b'\n'):
        left = end - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            raise HarnessError('%s did not start within %.0f s' % (what, timeout))
        chunk = os.read(fd, 256)
        if not chunk:
            raise HarnessError('%s exited while starting' % what)
        data += chunk
    return data.decode().strip()


class Session:
    """A private X server and session bus; accessibility on before any program starts."""

    def __init__(self, artifacts):
        self.artifacts = artifacts
        self.procs = []  # (name, Popen), ended in reverse order
        # Helpers that the bus starts become this process's children when the bus ends,
        # so that they can be reaped here.
        _LIBC.prctl(_PR_SET_CHILD_SUBREAPER, 1)
        self.dir = tempfile.mkdtemp(prefix='kesvo-e2e.')
        self.run_dir = os.path.join(self.dir, 'run')
        os.mkdir(self.run_dir, 0o700)
        self.bin_dir = os.path.join(self.dir, 'bin')
        os.mkdir(self.bin_dir)
        self.opened_urls = os.path.join(self.dir, 'opened-urls')
        self._install_url_recorder()
        self.env = {k: v for k, v in os.environ.items() if not k.startswith(('QT_', 'DBUS_', 'AT_SPI'))}
        self.env.update(HOME=self.dir, XDG_RUNTIME_DIR=self.run_dir, GSETTINGS_BACKEND='memory',
                        LANG='C.UTF-8', LC_ALL='C.UTF-8', QT_QPA_PLATFORM='xcb', NO_AT_BRIDGE='0',
                        PATH=self.bin_dir + os.pathsep + os.environ.get('PATH', '/usr/bin:/bin'))
        self.env.pop('DISPLAY', None)
        self.env.pop('WAYLAND_DISPLAY', None)

    def _install_url_recorder(self):
        # Stands in for the desktop's URL handler: Qt hands URLs to xdg-open first.
        path = os.path.join(self.bin_dir, 'xdg-open')
        with open(path, 'w') as f:
            f.write('#!/bin/sh\nprintf "%%s\\n" "$*" >> "%s"\n' % self.opened_urls)
        os.chmod(path, 0o755)

    def log(self, name):
        return open(os.path.join(self.artifacts, name + '.log'), 'ab')

    def spawn(self, name, argv, pass_fds=(), stdin=subprocess.DEVNULL):
        try:
            p = subprocess.Popen(argv, env=self.env, stdin=stdin, stdout=self.log(name),
                                 stderr=subprocess.STDOUT, pass_fds=pass_fds, preexec_fn=_die_with_parent)
        except OSError as e:
            raise HarnessError('cannot start %s: %s' % (argv[0], e))
        self.procs.append((name, p))
        return p

    def run(self, *argv, timeout=TIMEOUT, check=True):
        """Runs a short command in the session; returns its stdout."""
        try:
            r = subprocess.run(argv, env=self.env, capture_output=True, text=True, timeout=timeout)
        except OSError as e:
            raise HarnessError('cannot run %s: %s' % (argv[0], e))
        if check and r.returncode != 0:
            raise HarnessError('%s failed (%d): %s' % (' '.join(argv), r.returncode, r.stderr.strip()))
        return r.stdout

    def start(self):
        self.start_display()
        self.start_bus()

    def start_display(self):
        r, w = os.pipe()
        try:
            self.spawn('xvfb', ['Xvfb', '-displayfd', str(w), '-screen', '0', '1024x768x24',
                                '-nolisten', 'tcp', '-noreset'], pass_fds=(w,))
            os.close(w)
            self.env['DISPLAY'] = ':' + _read_line(r, START_TIMEOUT, 'Xvfb')
        finally:
            os.close(r)
        os.environ['DISPLAY'] = self.env['DISPLAY']

    def start_bus(self):
        """The session bus with accessibility on; this process reads it too."""
        r, w = os.pipe()
        try:
            self.spawn('dbus', ['dbus-daemon', '--session', '--nofork', '--nopidfile',
                                '--address=unix:dir=' + self.run_dir, '--print-address=%d' % w], pass_fds=(w,))
            os.close(w)
            self.env['DBUS_SESSION_BUS_ADDRESS'] = _read_line(r, START_TIMEOUT, 'dbus-daemon')
        finally:
            os.close(r)
        # Qt reads this once, when the program starts; it also brings up the a11y bus.
        self.run('dbus-send', '--session', '--print-reply', '--dest=org.a11y.Bus', '/org/a11y/bus',
                 'org.freedesktop.DBus.Properties.Set', 'string:org.a11y.Status', 'string:IsEnabled',
                 'variant:boolean:true', timeout=START_TIMEOUT)
        # This process reads the same buses as the program.
        for k in ('DBUS_SESSION_BUS_ADDRESS', 'XDG_RUNTIME_DIR', 'HOME', 'GSETTINGS_BACKEND'):
            os.environ[k] = self.env[k]

    def _bus_helpers(self):
        """Pids of the helpers that the session bus started on demand (a11y bus, registry):
        processes, other than the ones started here, that carry this session's runtime
        directory in their environment."""
        mark = ('XDG_RUNTIME_DIR=' + self.run_dir).encode()
        own = {p.pid for _, p in self.procs} | {os.getpid()}
        pids = []
        for d in os.listdir('/proc'):
            if d.isdigit() and int(d) not in own:
                try:
                    with open('/proc/%s/environ' % d, 'rb') as f:
                        if mark in f.read().split(b'\0'):
                            pids.append(int(d))
                except OSError:
                    pass
        return pids

    def close(self):
        programs = [p for name, p in self.procs if name not in ('dbus', 'xvfb')]
        servers = [p for name, p in self.procs if name in ('dbus', 'xvfb')]
        for p in reversed(programs):
            _end(p)
        self._end_bus_helpers()
        for p in reversed(servers):
            _end(p)
        self._end_bus_helpers()
        _reap_orphans()
        shutil.rmtree(self.dir, ignore_errors=True)

    def _end_bus_helpers(self):
        helpers = self._bus_helpers()
        for sig in (signal.SIGTERM, signal.SIGKILL):
            for pid in helpers:
                try:
                    os.kill(pid, sig)
                except ProcessLookupError:
                    pass
            end = time.monotonic() + 2
            while time.monotonic() < end and any(os.path.exists('/proc/%d' % pid) and not _zombie(pid)
                                                 for pid in helpers):
                time.sleep(0.02)

    # --- input -------------------------------------------------------------------------

    def xdo(self, *args):
        self.run('xdotool', *map(str, args))

    def keys(self, *keys, delay=15):
        """Real key presses, by X keysym name, e.g. '1', 'KP_Add', 'shift+8'."""
        self.xdo('key', '--delay', delay, *keys)

    def click_at(self, x, y):
        # Motion and buttons reach the server in order; 'mousemove --sync' would hang when
        # the pointer is there already, and 'click' waits 100 ms after each press.
        self.xdo('mousemove', x, y, 'mousedown', 1, 'mouseup', 1)

    def set_layout(self, layout):
        self.run('setxkbmap', layout)

    def _xlib(self):
        x = ctypes.CDLL('libX11.so.6')
        x.XOpenDisplay.restype = ctypes.c_void_p
        x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x.XDefaultRootWindow.restype = ctypes.c_ulong
        x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x.XInternAtom.restype = ctypes.c_ulong
        x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        x.XFlush.argtypes = [ctypes.c_void_p]
        dpy = x.XOpenDisplay(self.env['DISPLAY'].encode())
        if not dpy:
            raise HarnessError('cannot open the X display')
        return x, ctypes.c_void_p(dpy)

    def lock_state(self):
        """The X modifier mask (Shift 1, Lock 2, Mod2 16 = Num Lock on this server's map)."""
        x, dpy = self._xlib()
        try:
            w = ctypes.c_ulong()
            i = ctypes.c_int()
            mask = ctypes.c_uint()
            x.XQueryPointer(dpy, ctypes.c_ulong(x.XDefaultRootWindow(dpy)), ctypes.byref(w), ctypes.byref(w),
                            ctypes.byref(i), ctypes.byref(i), ctypes.byref(i), ctypes.byref(i), ctypes.byref(mask))
            return mask.value
        finally:
            x.XCloseDisplay(dpy)

    def request_close(self, window):
        """What a window manager sends when the user clicks the close box (WM_DELETE_WINDOW)."""
        class ClientMessage(ctypes.Structure):
            _fields_ = [('type', ctypes.c_int), ('serial', ctypes.c_ulong), ('send_event', ctypes.c_int),
                        ('display', ctypes.c_void_p), ('window', ctypes.c_ulong),
                        ('message_type', ctypes.c_ulong), ('format', ctypes.c_int), ('l', ctypes.c_long * 5)]

        class Event(ctypes.Union):
            _fields_ = [('xclient', ClientMessage), ('pad', ctypes.c_long * 24)]
        x, dpy = self._xlib()
        try:
            ev = Event()
            ev.xclient.type = 33  # ClientMessage
            ev.xclient.window = window
            ev.xclient.message_type = x.XInternAtom(dpy, b'WM_PROTOCOLS', 0)
            ev.xclient.format = 32
            ev.xclient.l[0] = x.XInternAtom(dpy, b'WM_DELETE_WINDOW', 0)
            if not x.XSendEvent(dpy, ctypes.c_ulong(window), 0, ctypes.c_long(0), ctypes.byref(ev)):
                raise HarnessError('cannot send the close request')
            x.XFlush(dpy)
        finally:
            x.XCloseDisplay(dpy)

    def set_num_lock(self, on):
        if bool(self.lock_state() & 0x10) != on:
            self.keys('Num_Lock')
        wait_for(lambda: bool(self.lock_state() & 0x10) == on, 'Num Lock ' + ('on' if on else 'off'))

    def clipboard(self):
        """The text that the clipboard holds now, as another program pastes it."""
        r = subprocess.run(['xclip', '-o', '-selection', 'clipboard'], env=self.env, capture_output=True,
                           timeout=TIMEOUT)
        return r.stdout.decode() if r.returncode == 0 else None

    def set_clipboard(self, text):
        """Another program copies text; it serves the clipboard until someone else takes it."""
        p = self.spawn('xclip', ['xclip', '-i', '-selection', 'clipboard', '-quiet'], stdin=subprocess.PIPE)
        p.stdin.write(text.encode())
        p.stdin.close()
        wait_for(lambda: self.clipboard() == text, 'the clipboard to hold %r' % text)
        return p

    def right_click_at(self, x, y):
        self.xdo('mousemove', x, y, 'mousedown', 3, 'mouseup', 3)

    def screenshot(self, window, name):
        path = os.path.join(self.artifacts, name + '.png')
        self.run('import', '-window', str(window), path, timeout=15)
        return path

    def colours(self, png, rect):
        """The colours in a rectangle (x, y, w, h) of a screenshot: {(r, g, b): pixels}."""
        x, y, w, h = rect
        out = self.run('convert', png, '-crop', '%dx%d+%d+%d' % (w, h, x, y), '+repage', '-depth', '8',
                       '-format', '%c', 'histogram:info:-', timeout=15)
        found = {}
        for line in out.splitlines():
            m = re.match(r'\s*(\d+):\s*\(\s*(\d+),\s*(\d+),\s*(\d+)', line)
            if m:
                n, r, g, b = map(int, m.groups())
                found[(r, g, b)] = found.get((r, g, b), 0) + n
        return found

    def visible_windows(self, pid):
        out = self.run('xdotool', 'search', '--all', '--onlyvisible', '--pid', str(pid), check=False)
        return [int(w) for w in out.split()]

    def window_name(self, win):
        return self.run('xdotool', 'getwindowname', str(win)).rstrip('\n')

    def opened(self):
        """The URLs handed to the desktop's URL handler so far."""
        try:
            with open(self.opened_urls) as f:
                return f.read().splitlines()
        except FileNotFoundError:
            return []


class XKeys:
    """Key presses straight through XTest on a connection of its own, with no pause
    between them, flushed once: as fast as the X server takes them."""

    def __init__(self, session):
        try:
            from Xlib import XK, X, display
            from Xlib.ext import xtest
        except ImportError as e:
            raise HarnessError('python3-xlib is missing: %s' % e)
        self.XK, self.X, self.xtest = XK, X, xtest
        self.d = display.Display(session.env['DISPLAY'])
        if not self.d.has_extension('XTEST'):
            raise HarnessError('the X server has no XTEST extension')

    def code(self, name):
        """The keycode of a keysym name ('7', 'KP_Add', 'F9')."""
        sym = self.XK.string_to_keysym(name)
        code = self.d.keysym_to_keycode(sym) if sym else 0
        if not code:
            raise HarnessError('no key for %r on this keyboard map' % name)
        return code

    def _send(self, names):
        # 'alt+h': the modifiers go down first and up last.
        for name in names:
            codes = [self.code(n.capitalize() + '_L' if n in ('alt', 'shift', 'control') else n)
                     for n in name.split('+')]
            for c in codes:
                self.xtest.fake_input(self.d, self.X.KeyPress, c)
            for c in reversed(codes):
                self.xtest.fake_input(self.d, self.X.KeyRelease, c)

    def tap(self, names):
        self._send(names)
        self.d.sync()

    def hold(self, name, seconds):
        """Key down, a wait in which the server repeats it, key up."""
        c = self.code(name)
        self.xtest.fake_input(self.d, self.X.KeyPress, c)
        self.d.sync()
        time.sleep(seconds)
        self.xtest.fake_input(self.d, self.X.KeyRelease, c)
        self.d.sync()


class KeyWatch:
    """The key presses that the X server delivers to a window (auto-repeats included), seen
    by a second client that listens on the same window, as a count of what reached it."""

    def __init__(self, session, window):
        import threading
        from Xlib import X, display
        self.X = X
        self.d = display.Display(session.env['DISPLAY'])
        w = self.d.create_resource_object('window', window)
        w.change_attributes(event_mask=X.KeyPressMask)
        self.d.sync()
        self.lock = threading.Lock()
        self.seen = []
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        while True:
            try:
                e = self.d.next_event()
            except Exception:  # the server went away at the end of the test
                return
            if e.type == self.X.KeyPress:
                with self.lock:
                    self.seen.append(e.detail)

    def clear(self, settle=0.2):
        """Forgets what came so far, once nothing more has come for settle seconds: the
        presses of the keys sent before must not be counted as later ones."""
        self.presses(0, settle)
        with self.lock:
            self.seen = []

    def count(self):
        with self.lock:
            return len(self.seen)

    def presses(self, at_least, settle=0.3, timeout=TIMEOUT):
        """The keycodes pressed since clear(), once there are at_least of them and no more
        came for settle seconds."""
        end = time.monotonic() + timeout
        last, count = time.monotonic(), -1
        while True:
            with self.lock:
                n = len(self.seen)
            if n != count:
                last, count = time.monotonic(), n
            now = time.monotonic()
            if (n >= at_least and now - last >= settle) or now > end:
                with self.lock:
                    return list(self.seen)
            time.sleep(POLL)


def kesvo_keys_state(exe, tokens):
    """What kesvo-keys --json says the window shows after the tokens."""
    import json
    if not (exe and os.path.isfile(exe) and os.access(exe, os.X_OK)):
        raise HarnessError('kesvo-keys is missing: %s' % exe)
    r = subprocess.run([exe, '--json'], input=' '.join(tokens) + '\n', capture_output=True, text=True,
                       timeout=TIMEOUT)
    if r.returncode != 0:
        raise HarnessError('kesvo-keys failed (%d): %s' % (r.returncode, r.stderr.strip()))
    return json.loads(r.stdout.splitlines()[-1])


def wait_for(pred, what, timeout=TIMEOUT):
    end = time.monotonic() + timeout
    while True:
        v = pred()
        if v:
            return v
        if time.monotonic() > end:
            raise AssertionError('timed out waiting for ' + what)
        time.sleep(POLL)


# --- reading the window through AT-SPI -------------------------------------------------

def _atspi():
    import gi
    gi.require_version('Atspi', '2.0')
    from gi.repository import Atspi
    return Atspi


def _children(a):
    for i in range(a.get_child_count()):
        c = a.get_child_at_index(i)
        if c is not None:
            yield c


def walk(a, skip=()):
    """a and everything under it; under nodes whose role is in skip (e.g. the tape's
    lines under 'list') it does not look."""
    yield a
    if a.get_role_name() not in skip:
        for c in _children(a):
            yield from walk(c, skip)


class Kesvo:
    """The running program, seen from outside."""

    def __init__(self, session, exe):
        if not (os.path.isfile(exe) and os.access(exe, os.X_OK)):
            raise HarnessError('kesvo is missing: %s' % exe)
        self.s = session
        self.At = _atspi()
        self.proc = session.spawn('kesvo', [exe])
        self.app = self._find_app()
        self.main = self.top_level(MAIN_CAPTION)
        self.window = self._x_window(MAIN_CAPTION)
        self.focus(self.window)
        self.display = self._find(self.main, self.At.Role.TEXT, DISPLAY_NAME)
        self.memory = self._find(self.main, self.At.Role.TEXT, MEMORY_NAME)
        self.tape = self._find(self.main, self.At.Role.LIST, TAPE_NAME)
        self.units = [a for a in walk(self.main) if a.get_role() == self.At.Role.CHECK_BOX]
        self.buttons = None

    def _find_app(self):
        end = time.monotonic() + START_TIMEOUT
        while time.monotonic() < end:
            if self.proc.poll() is not None:
                raise HarnessError('kesvo exited at start-up with %d (see kesvo.log)' % self.proc.returncode)
            d = self.At.get_desktop(0)
            for a in _children(d):
                try:
                    if a.get_process_id() == self.proc.pid and a.get_child_count():
                        return a
                except Exception:  # an application leaving the bus while we look
                    pass
            time.sleep(0.05)
        raise HarnessError('kesvo (pid %d) did not appear on the accessibility bus' % self.proc.pid)

    def top_levels(self):
        return {a.get_name(): a for a in _children(self.app)}

    def top_level(self, caption, timeout=START_TIMEOUT):
        try:
            return wait_for(lambda: self.top_levels().get(caption), 'the window "%s"' % caption, timeout)
        except AssertionError:
            raise AssertionError('no window "%s"; the program shows %r' % (caption, list(self.top_levels())))

    def _x_window(self, caption):
        def find():
            for w in self.s.visible_windows(self.proc.pid):
                if self.s.window_name(w) == caption:
                    return w
            return None
        return wait_for(find, 'the X window "%s"' % caption, START_TIMEOUT)

    def x_window(self, caption):
        return self._x_window(caption)

    def focus(self, win):
        # No window manager here: give the window the keyboard focus as one would.
        self.s.xdo('windowfocus', '--sync', win)

    def _find(self, root, role, name):
        for a in walk(root):
            if a.get_role() == role and a.get_name() == name:
                return a
        found = ['%s "%s"' % (a.get_role_name(), a.get_name()) for a in walk(root)
                 if a.get_role() in (self.At.Role.TEXT, self.At.Role.LIST)]
        raise HarnessError('no %s named "%s" in the window; it has %s' % (role.value_nick, name, found))

    # --- what the window shows ---

    def text(self, a):
        return self.At.Text.get_text(a, 0, self.At.Text.get_character_count(a))

    def tape_lines(self):
        return [c.get_name() for c in _children(self.tape)]

    def checked(self):
        return [CAPTION_OF.get(a.get_name(), a.get_name()) for a in self.units
                if a.get_state_set().contains(self.At.StateType.CHECKED)]

    def state(self):
        return {'display': self.text(self.display), 'memory': self.text(self.memory),
                'tape': self.tape_lines(), 'checked': self.checked()}

    def alive(self):
        return self.proc.poll() is None

    # --- input aimed at controls ---

    def button(self, caption, root=None):
        """The one button of the window (or of root) whose accessible name is caption."""
        if root is None:  # the main window's buttons live as long as it does: index them once
            if self.buttons is None:
                self.buttons = self._index_buttons(self.main)
            index = self.buttons
        else:
            index = self._index_buttons(root)
        # Named by its caption, or by what a screen reader says for it.
        found = index.get(caption, []) + (index.get(SPOKEN[caption], []) if caption in SPOKEN else [])
        if len(found) != 1:
            raise AssertionError('%d buttons named "%s"' % (len(found), caption))
        return found[0]

    def _index_buttons(self, root):
        # By role, not by role name: at-spi2-core 2.56 names a push button "button".
        R = self.At.Role
        roles = {R.PUSH_BUTTON, R.CHECK_BOX, R.RADIO_BUTTON, R.TOGGLE_BUTTON}
        index = {}
        for a in walk(root, skip=('list',)):
            if a.get_role() in roles:
                index.setdefault(a.get_name(), []).append(a)
        return index

    def click(self, a, right=False):
        e = self.At.Component.get_extents(a, self.At.CoordType.SCREEN)
        if e.width <= 0 or e.height <= 0:
            raise AssertionError('"%s" has no area on screen: %r' % (a.get_name(), (e.x, e.y, e.width, e.height)))
        (self.s.right_click_at if right else self.s.click_at)(e.x + e.width // 2, e.y + e.height // 2)

    def context_menu(self, a):
        """Opens the context menu of a control with the right button; waits until it shows."""
        before = self.s.visible_windows(self.proc.pid)
        self.click(a, right=True)
        return self.new_window(before, 'context menu of "%s"' % a.get_name())

    def press(self, *captions):
        for c in captions:
            self.click(self.button(c))

    def extents(self, a):
        e = self.At.Component.get_extents(a, self.At.CoordType.SCREEN)
        return e.x, e.y, e.width, e.height

    def named(self, root, role_names, name):
        """The first node under root with one of the roles (by nick, e.g. 'label') whose
        name, without mnemonic marks, is name."""
        for a in walk(root):
            if a.get_role_name() in role_names and a.get_name().replace('&', '') == name.replace('&', ''):
                return a
        return None

    def the(self, root, role_names, name):
        a = self.named(root, role_names, name)
        if a is None:
            shown = ['%s "%s"' % (a.get_role_name(), a.get_name()) for a in walk(root) if a.get_name()]
            raise AssertionError('no %s "%s"; there are %s' % ('/'.join(role_names), name, shown))
        return a

    def wait_named(self, role_names, name, timeout=TIMEOUT):
        def find():
            for top in _children(self.app):
                a = self.named(top, role_names, name)
                if a is not None:
                    return a
            return None
        try:
            return wait_for(find, '"%s"' % name, timeout)
        except AssertionError:
            raise AssertionError('nothing named "%s" is shown; the program shows %r'
                                 % (name, list(self.top_levels())))

    def wait_closed(self, caption, timeout=TIMEOUT):
        try:
            wait_for(lambda: caption not in self.top_levels(), 'closing "%s"' % caption, timeout)
        except AssertionError:
            raise AssertionError('the window "%s" is still open' % caption)
        if self.alive():
            self.focus(self.window)  # as a window manager gives it back

    def new_window(self, before, what, timeout=TIMEOUT):
        """A visible X window of the program that was not in before (a popup or a box)."""
        def find():
            new = [w for w in self.s.visible_windows(self.proc.pid) if w not in before]
            return new[-1] if new else None
        try:
            return wait_for(find, what, timeout)
        except AssertionError:
            raise AssertionError('no %s appeared' % what)

    def menu(self, *keys):
        """Opens a menu with Alt and its mnemonic and waits until it is on screen."""
        before = self.s.visible_windows(self.proc.pid)
        self.s.keys(*keys)
        return self.new_window(before, 'menu after ' + ' '.join(keys))

    def wait_exit(self, timeout=TIMEOUT):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError('kesvo still runs %.0f s later' % timeout)


# --- checks and reporting --------------------------------------------------------------

class Checks:
    """Runs named checks; a failed check is reported (with a screenshot) and the next runs."""

    def __init__(self, session=None, name='e2e'):
        self.s = session
        self.name = name
        self.k = None
        self.passed = 0
        self.failed = 0

    def expect(self, timeout=TIMEOUT, tape_from=0, **want):
        """Polls until the window shows every given field: display, memory, checked (the
        unit buttons pushed in), tape (all lines), new_tape (the lines from tape_from on)."""
        end = time.monotonic() + timeout
        while True:
            s = self.k.state()
            s['new_tape'] = s['tape'][tape_from:]
            diff = {f: (s[f], v) for f, v in want.items() if s[f] != v}
            if not diff:
                return s
            if time.monotonic() > end:
                raise AssertionError('; '.join('%s is %r, expected %r' % (f, got, exp)
                                               for f, (got, exp) in diff.items()))
            time.sleep(POLL)

    def stays(self, settle=0.3, **want):
        """The window shows the given fields and still does a moment later (for inputs that
        must have no late effect, such as a button click that Qt would deliver after 100 ms)."""
        self.expect(**want)
        time.sleep(settle)
        self.expect(timeout=0, **want)

    def play(self, steps, reset=None):
        """Steps of (input, expected fields). The input is key names ('1 KP_Add'), or
        'click' and button captions ('click １ ＋'), or a callable. 'tape' lists the
        (op, text) pairs written since the first step."""
        if reset:
            reset()
        start = len(self.k.tape_lines())
        for n, (action, want) in enumerate(steps, 1):
            want = dict(want)
            if 'tape' in want:
                want['new_tape'] = [tape_line(op, text) for op, text in want.pop('tape')]
            try:
                if callable(action):
                    action()
                elif action.startswith('click '):
                    self.k.press(*action.split()[1:])
                else:
                    self.s.keys(*action.split())
                self.expect(tape_from=start, **want)
            except AssertionError as e:
                label = action.__name__ if callable(action) else repr(action)
                raise AssertionError('step %d (%s): %s' % (n, label, e))

    def check(self, what, body, *args):
        t0 = time.monotonic()
        try:
            body(*args)
        except HarnessError:
            raise
        except Exception as e:
            self.failed += 1
            if isinstance(e, AssertionError):
                print('FAIL %s: %s' % (what, e), flush=True)
            else:
                print('FAIL %s: %s' % (what, ''.join(traceback.format_exception(e)).rstrip()), flush=True)
            if self.s:
                try:
                    shot = self.s.screenshot('root', 'failure-%s-%d' % (self.name, self.failed))
                    print('     screen: %s' % shot, flush=True)
                except Exception:
                    pass
            return False
        self.passed += 1
        print('ok   %s (%.2f s)' % (what, time.monotonic() - t0), flush=True)
        return True


def _on_signal(signum, frame):
    raise SystemExit(128 + signum)


def start_kesvo(session, checks, args):
    """Starts kesvo and points the checks at it."""
    checks.k = (getattr(session, 'kesvo_class', None) or Kesvo)(session, args.kesvo)
    return checks.k


def rerun_unprivileged(file_options=('--kesvo',)):
    """Runs this test again as the user nobody, for programs that refuse root (Mozc, sway),
    and returns its exit status. The scripts, the project's CMakeLists.txt (the version) and
    the files that file_options name are copied where that user can read them, since the
    tree may sit under root's home; the artifacts are written there and copied back."""
    import pwd
    nobody = pwd.getpwnam('nobody')
    setpriv = shutil.which('setpriv')
    if not setpriv:
        print('HARNESS ERROR: setpriv is missing; it runs the test as an unprivileged user', flush=True)
        return 2
    stage = tempfile.mkdtemp(prefix='kesvo-e2e-unprivileged.')
    try:
        os.chmod(stage, 0o755)
        here = os.path.dirname(os.path.abspath(sys.argv[0]))
        scripts = os.path.join(stage, 'e2e')
        shutil.copytree(here, scripts, ignore=shutil.ignore_patterns('__pycache__'))
        shutil.copy2(os.path.join(here, '..', 'CMakeLists.txt'), stage)
        artifacts = os.path.join(stage, 'artifacts')
        os.mkdir(artifacts)
        os.chown(artifacts, nobody.pw_uid, nobody.pw_gid)
        argv = sys.argv[1:]
        own_artifacts = None
        for i, option in enumerate(argv[:-1]):
            if option in file_options:
                if not os.path.isfile(argv[i + 1]):
                    print('HARNESS ERROR: %s is missing: %s' % (option, argv[i + 1]), flush=True)
                    return 2
                copy = os.path.join(stage, option.lstrip('-'))
                shutil.copy2(argv[i + 1], copy)
                argv[i + 1] = copy
            elif option == '--artifacts':
                own_artifacts, argv[i + 1] = argv[i + 1], artifacts
        cmd = [setpriv, '--reuid=nobody', '--regid=nogroup', '--clear-groups', '--pdeathsig=TERM', '--',
               sys.executable, os.path.join(scripts, os.path.basename(sys.argv[0]))] + argv
        sys.stdout.flush()
        p = subprocess.Popen(cmd)
        try:
            code = p.wait()
        finally:
            _end(p)
        if own_artifacts:
            shutil.copytree(artifacts, own_artifacts, dirs_exist_ok=True)
        return code
    finally:
        shutil.rmtree(stage, ignore_errors=True)


def main(body, unprivileged=(), add_arguments=None, make_session=None, name=None):
    """Entry point of a test script: body(session, checks, args). A test started as root
    runs as the user nobody when unprivileged names the options whose files it needs
    (('--kesvo',) for most). add_arguments(parser) adds a script's own options;
    make_session(args) makes another kind of session than the X server's; name(args) names
    the checks."""
    ap = argparse.ArgumentParser()
    ap.add_argument('--kesvo', required=True, help='the kesvo executable')
    ap.add_argument('--artifacts', required=True, help='folder for screenshots and logs')
    ap.add_argument('--homepage', default='', help='the configured home-page address, without "/"')
    ap.add_argument('--copyright', default='', help="the configured copyright line")
    ap.add_argument('--kesvo-keys', default='', help='the kesvo-keys executable, for tests that compare with it')
    if add_arguments:
        add_arguments(ap)
    args = ap.parse_args()
    signal.signal(signal.SIGTERM, _on_signal)
    signal.signal(signal.SIGINT, _on_signal)
    if unprivileged and os.geteuid() == 0:
        sys.exit(rerun_unprivileged(unprivileged))
    os.makedirs(args.artifacts, exist_ok=True)
    checks = Checks(name=name(args) if name else os.path.splitext(os.path.basename(sys.argv[0]))[0])
    session = None
    code = 0
    try:
        session = make_session(args) if make_session else Session(args.artifacts)
        checks.s = session
        session.start()
        body(session, checks, args)
    except HarnessError as e:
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
