"""A Japanese input method on the test's X server and session bus: fcitx5 with Mozc (the one
that must hold), or IBus with Mozc.

fcitx5 is set up in the session's own HOME before it starts (one group with the US keyboard
and Mozc; switching on holds for every window), started once in the foreground with every
key it gets in its log, and switched with fcitx5-remote. `probe` shows that it really
composes, independently of kesvo: an input context of this test's own, opened over
fcitx5's D-Bus interface, takes the key "1" into a pre-edit while Mozc is on. IBus is
started alone (no panel, settings in memory), switched by choosing its engine, and probed
the same way through its own library.
"""

import os
import shutil
import time

import harness as h

BUS_NAME = 'org.fcitx.Fcitx5'
PACKAGES = 'fcitx5 fcitx5-modules fcitx5-mozc mozc-server fcitx5-frontend-qt6'

PROFILE = '''[Groups/0]
Name=Default
Default Layout=us
DefaultIM=mozc

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=mozc
Layout=

[GroupOrder]
0=Default
'''
CONFIG = '''[Behavior]
ShareInputState=All
'''

IBUS_MOZC_CONFIG = '''engines {
  name: "mozc-jp"
  longname: "Mozc"
  layout: "default"
  layout_variant: ""
  layout_option: ""
  rank: 80
}
active_on_launch: True
'''

# fcitx5's capability bits: a client that draws the pre-edit itself, with formatting.
_CAP_PREEDIT = 1 << 1
_CAP_FORMATTED_PREEDIT = 1 << 4
_XK_1 = 0x31
_X_KEYCODE_1 = 10


class Fcitx5:
    name = 'fcitx5'

    def __init__(self, session):
        self.s = session
        for tool in ('fcitx5', 'fcitx5-remote'):
            if not shutil.which(tool, path=session.env['PATH']):
                raise h.HarnessError('%s is missing (Debian packages: %s)' % (tool, PACKAGES))
        self.qt_plugin = 'libfcitx5platforminputcontextplugin.so'
        conf = os.path.join(session.env['HOME'], '.config', 'fcitx5')
        os.makedirs(conf, exist_ok=True)
        for name, text in (('profile', PROFILE), ('config', CONFIG)):
            with open(os.path.join(conf, name), 'w') as f:
                f.write(text)
        # The programs started from now on use it.
        session.env.update(QT_IM_MODULE='fcitx', XMODIFIERS='@im=fcitx', GTK_IM_MODULE='fcitx')

    def start(self):
        # Its clipboard history would take the clipboard over from the programs under test.
        self.proc = self.s.spawn('fcitx5', ['fcitx5', '--verbose', 'default=4,key_trace=5',
                                            '--disable', 'clipboard,notificationitem'])
        # fcitx5-remote before the name is owned would let the bus start a second fcitx5.
        h.wait_for(lambda: self._owned() or self.proc.poll() is not None, 'fcitx5 on the session bus',
                   h.START_TIMEOUT)
        if self.proc.poll() is not None:
            raise h.HarnessError('fcitx5 exited at start-up with %d (see fcitx5.log)' % self.proc.returncode)

    def _owned(self):
        out = self.s.run('dbus-send', '--session', '--print-reply', '--dest=org.freedesktop.DBus',
                         '/org/freedesktop/DBus', 'org.freedesktop.DBus.NameHasOwner', 'string:' + BUS_NAME,
                         check=False)
        return 'boolean true' in out

    def switch(self, on):
        """Switches Japanese input on or off for every window; waits until it holds."""
        self.s.run('fcitx5-remote', '-o' if on else '-c')
        want = '2' if on else '1'
        h.wait_for(lambda: self.state() == want, 'the input method %s (fcitx5-remote says %s)'
                   % ('on' if on else 'off', self.state()))

    def state(self):
        """fcitx5-remote's state: 2 on, 1 off."""
        return self.s.run('fcitx5-remote').strip()

    def probe(self):
        """Sends "1" to an input context of its own; returns whether the input method took
        the key and the pre-edit it showed for it."""
        from gi.repository import Gio, GLib
        bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)

        def call(path, iface, method, args=None, reply=None):
            v = bus.call_sync(BUS_NAME, path, iface, method, args, GLib.VariantType(reply) if reply else None,
                              Gio.DBusCallFlags.NONE, int(h.TIMEOUT * 1000), None)
            return v.unpack() if reply else None

        path, _ = call('/org/freedesktop/portal/inputmethod', 'org.fcitx.Fcitx.InputMethod1', 'CreateInputContext',
                       GLib.Variant('(a(ss))', ([('program', 'kesvo-e2e-probe')],)), '(oay)')
        ic = 'org.fcitx.Fcitx.InputContext1'
        preedits = []
        sub = bus.signal_subscribe(BUS_NAME, ic, 'UpdateFormattedPreedit', path, None, Gio.DBusSignalFlags.NONE,
                                   lambda *a: preedits.append(''.join(t for t, _ in a[5].unpack()[0])))
        try:
            call(path, ic, 'SetCapability', GLib.Variant('(t)', (_CAP_PREEDIT | _CAP_FORMATTED_PREEDIT,)))
            call(path, ic, 'FocusIn')
            (taken,) = call(path, ic, 'ProcessKeyEvent',
                            GLib.Variant('(uuubu)', (_XK_1, _X_KEYCODE_1, 0, False, 0)), '(b)')
            call(path, ic, 'ProcessKeyEvent', GLib.Variant('(uuubu)', (_XK_1, _X_KEYCODE_1, 0, True, 0)), '(b)')
            ctx = GLib.MainContext.default()
            end = time.monotonic() + h.TIMEOUT
            while taken and not any(preedits) and time.monotonic() < end:
                ctx.iteration(False)
                time.sleep(h.POLL)
            call(path, ic, 'Reset')
            call(path, ic, 'FocusOut')
        finally:
            bus.signal_unsubscribe(sub)
            call(path, ic, 'DestroyIC')
        return taken, [p for p in preedits if p]


class IBus:
    """IBus with Mozc: switched on by choosing the Mozc engine, off by the US keyboard's."""
    name = 'IBus'
    ON, OFF = 'mozc-jp', 'xkb:us::eng'

    def __init__(self, session):
        self.s = session
        for tool in ('ibus-daemon', 'ibus'):
            if not shutil.which(tool, path=session.env['PATH']):
                raise h.HarnessError('%s is missing (Debian packages: ibus ibus-mozc gir1.2-ibus-1.0)' % tool)
        self.qt_plugin = 'libibusplatforminputcontextplugin.so'
        # Mozc under IBus starts in direct input unless told otherwise.
        conf = os.path.join(session.env['HOME'], '.config', 'mozc')
        os.makedirs(conf, exist_ok=True)
        with open(os.path.join(conf, 'ibus_config.textproto'), 'w') as f:
            f.write(IBUS_MOZC_CONFIG)
        session.env.update(QT_IM_MODULE='ibus', XMODIFIERS='@im=ibus', GTK_IM_MODULE='ibus')

    def start(self):
        # Alone: no panel, no emoji picker, no settings program (the settings live in memory).
        self.proc = self.s.spawn('ibus-daemon', ['ibus-daemon', '--single', '--verbose', '--panel=disable',
                                                 '--emoji-extension=disable'])
        bus_dir = os.path.join(self.s.env['HOME'], '.config', 'ibus', 'bus')
        h.wait_for(lambda: self.proc.poll() is not None or (os.path.isdir(bus_dir) and os.listdir(bus_dir)),
                   'ibus-daemon to write its address', h.START_TIMEOUT)
        if self.proc.poll() is not None:
            raise h.HarnessError('ibus-daemon exited at start-up with %d' % self.proc.returncode)

    def switch(self, on):
        # Its exit status says nothing: it fails when no engine was set before, yet switches.
        self.s.run('ibus', 'engine', self.ON if on else self.OFF, check=False)
        want = self.ON if on else self.OFF
        h.wait_for(lambda: self.state() == want, 'the engine %s (it is %s)' % (want, self.state()))

    def state(self):
        return self.s.run('ibus', 'engine', check=False).strip()

    def probe(self):
        import gi
        gi.require_version('IBus', '1.0')
        from gi.repository import IBus as I
        bus = I.Bus()
        if not bus.is_connected():
            raise h.HarnessError('cannot reach ibus-daemon')
        ic = bus.create_input_context('kesvo-e2e-probe')
        preedits = []
        ic.connect('update-preedit-text', lambda _ic, text, *_: preedits.append(text.get_text()))
        ic.set_capabilities(I.Capabilite.PREEDIT_TEXT | I.Capabilite.FOCUS)
        ic.focus_in()
        taken = ic.process_key_event(_XK_1, _X_KEYCODE_1 - 8, 0)
        ic.process_key_event(_XK_1, _X_KEYCODE_1 - 8, I.ModifierType.RELEASE_MASK)
        from gi.repository import GLib
        ctx = GLib.MainContext.default()
        end = time.monotonic() + h.TIMEOUT
        while taken and not any(preedits) and time.monotonic() < end:
            ctx.iteration(False)
            time.sleep(h.POLL)
        ic.reset()
        ic.focus_out()
        ic.destroy()
        return taken, [p for p in preedits if p]


def loaded_qt_plugin(pid, plugin):
    """Whether the program with this pid has loaded the input-method module of Qt 6."""
    try:
        with open('/proc/%d/maps' % pid) as f:
            return plugin in f.read()
    except OSError:
        return False
