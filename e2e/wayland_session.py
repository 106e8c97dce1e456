"""The end-to-end session on Wayland: a headless sway instead of Xvfb, keys from a virtual
keyboard of the tests' own (wayland/virtual_keyboard.c), the clipboard through wl-clipboard.
The window is read back through AT-SPI, as on X11, so the X11 tests' bodies run unchanged.

sway refuses to run as root: a root test runs itself again as the user nobody (harness.main).
"""

import glob
import json
import os
import select
import subprocess
import time

import harness as h

SWAY_CONFIG = 'xwayland disable\noutput HEADLESS-1 resolution 1024x768\n'
# Layout names as setxkbmap takes them, and the keyboard model each is built with.
MODELS = {'jp': 'jp106', 'us': 'pc105'}


class VirtualKeyboard:
    """The virtual keyboard client: one command a line, one answer a line."""

    def __init__(self, session, exe):
        if not (os.path.isfile(exe) and os.access(exe, os.X_OK)):
            raise h.HarnessError('the virtual keyboard is missing: %s' % exe)
        try:
            self.p = subprocess.Popen([exe], env=session.env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                      stderr=session.log('virtual-keyboard'), preexec_fn=h._die_with_parent)
        except OSError as e:
            raise h.HarnessError('cannot start the virtual keyboard: %s' % e)
        session.procs.append(('virtual-keyboard', self.p))
        line = self._answer(h.START_TIMEOUT)
        if line != 'ready':
            raise h.HarnessError('the virtual keyboard did not start: %r (see virtual-keyboard.log)' % line)

    def _answer(self, timeout):
        end = time.monotonic() + timeout
        out = self.p.stdout
        while True:
            left = end - time.monotonic()
            if left <= 0 or not select.select([out], [], [], left)[0]:
                raise h.HarnessError('the virtual keyboard did not answer within %.0f s' % timeout)
            line = out.readline()
            if not line:
                raise h.HarnessError('the virtual keyboard exited (see virtual-keyboard.log)')
            return line.decode().strip()

    def command(self, *words):
        self.p.stdin.write((' '.join(words) + '\n').encode())
        self.p.stdin.flush()
        answer = self._answer(h.TIMEOUT)
        if not answer.startswith('ok'):
            raise h.HarnessError('virtual keyboard, "%s": %s' % (' '.join(words), answer))
        return answer[2:].strip()


class WaylandSession(h.Session):
    """A private headless sway and session bus; the program runs on Qt's Wayland platform."""

    def __init__(self, artifacts, keyboard_exe):
        super().__init__(artifacts)
        self.keyboard_exe = keyboard_exe
        self.keyboard = None
        self.kesvo_class = WaylandKesvo
        self.env.update(QT_QPA_PLATFORM='wayland', XDG_SESSION_TYPE='wayland')
        self.env.pop('SWAYSOCK', None)  # sway would make its socket there: the one before

    def start(self):
        self.start_display()
        self.start_bus()
        # Before the program: a keyboard that comes later would lose the first keys.
        self.keyboard = VirtualKeyboard(self, self.keyboard_exe)
        self.set_layout('us')

    def start_display(self):
        config = os.path.join(self.dir, 'sway.conf')
        with open(config, 'w') as f:
            f.write(SWAY_CONFIG)
        self.env.update(WLR_BACKENDS='headless', WLR_LIBINPUT_NO_DEVICES='1', WLR_RENDERER='pixman')
        self.spawn('sway', ['sway', '--config', config])

        def sockets():
            display = [p for p in glob.glob(os.path.join(self.run_dir, 'wayland-*')) if not p.endswith('.lock')]
            ipc = glob.glob(os.path.join(self.run_dir, 'sway-ipc.*.sock'))
            return (display[0], ipc[0]) if display and ipc else None
        try:
            display, ipc = h.wait_for(sockets, 'sway', h.START_TIMEOUT)
        except AssertionError:
            raise h.HarnessError('sway did not start within %.0f s (see sway.log)' % h.START_TIMEOUT)
        self.env.update(WAYLAND_DISPLAY=os.path.basename(display), SWAYSOCK=ipc)
        for k in ('WAYLAND_DISPLAY', 'SWAYSOCK'):
            os.environ[k] = self.env[k]

    def tree(self):
        return json.loads(self.run('swaymsg', '-t', 'get_tree', '--raw'))

    # --- input, as the X11 session offers it ---

    def keys(self, *keys, delay=15):
        self.keyboard.command('key', *keys)

    def xdo(self, *args):
        verbs = {'keydown': 'down', 'keyup': 'up'}
        if len(args) != 2 or args[0] not in verbs:
            raise h.HarnessError('no xdotool on Wayland: %r' % (args,))
        self.keyboard.command(verbs[args[0]], str(args[1]))

    def set_layout(self, layout):
        self.keyboard.command('keymap', layout, MODELS.get(layout, 'pc105'))

    def lock_state(self):
        return int(self.keyboard.command('locked'))

    def set_num_lock(self, on):
        self.keyboard.command('lock', 'Mod2', '1' if on else '0')

    def clipboard(self):
        r = subprocess.run(['wl-paste', '--no-newline'], env=self.env, capture_output=True, timeout=h.TIMEOUT)
        return r.stdout.decode() if r.returncode == 0 else None

    def set_clipboard(self, text):
        p = self.spawn('wl-copy', ['wl-copy', '--foreground'], stdin=subprocess.PIPE)
        p.stdin.write(text.encode())
        p.stdin.close()
        h.wait_for(lambda: self.clipboard() == text, 'the clipboard to hold %r' % text)

    def screenshot(self, window, name):
        raise h.HarnessError('no screenshots on Wayland')


def _nodes(node):
    yield node
    for child in node.get('nodes', []) + node.get('floating_nodes', []):
        yield from _nodes(child)


class WaylandKesvo(h.Kesvo):
    """The program on the compositor: its windows are sway's, and really Wayland ones."""

    def _x_window(self, caption):
        def find():
            for n in _nodes(self.s.tree()):
                if n.get('pid') == self.proc.pid and n.get('name') == caption:
                    return n
            return None
        node = h.wait_for(find, 'the Wayland window "%s"' % caption, h.START_TIMEOUT)
        if node.get('shell') != 'xdg_shell':
            raise h.HarnessError('the window "%s" is not a Wayland window: shell %r' % (caption, node.get('shell')))
        return node['id']

    def focus(self, win):
        self.s.run('swaymsg', '[con_id=%d] focus' % win)

    def environment(self):
        with open('/proc/%d/environ' % self.proc.pid, 'rb') as f:
            return dict(v.decode(errors='replace').split('=', 1) for v in f.read().split(b'\0') if b'=' in v)
