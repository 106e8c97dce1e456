#!/usr/bin/env python3
"""The Windows program, kesvo.exe, under Wine on a private X server, in a fresh Wine prefix
of the test's own with the Japanese font replacements (tools/wine-fonts.sh) made.

Real keys from xdotool: Ctrl+C copies the display to the X clipboard (read with xclip);
"4,567.5" put there by xclip and pasted with Ctrl+V shows 4567.5 (copied back and read);
F1 hands the help page to the browser that the prefix has for .html pages (a stand-in
registered here, which writes down what it was given); after Escape the program has ended
and nothing of it runs in the prefix (no kesvo.exe, no winhlp32.exe). The program's
window is at its place on a server with no window manager; Wine draws no frame there.

    test_wine.py --kesvo build/windows-x64/win32/kesvo.exe --artifacts DIR [--arch win64|win32]
"""

import os
import re
import shutil
import subprocess
import time

import harness
from harness import HarnessError, wait_for

HERE = os.path.dirname(os.path.abspath(__file__))
WINE_FONTS = os.path.join(HERE, '..', 'tools', 'wine-fonts.sh')
LOADERS = {'win64': '/usr/lib/wine/wine64', 'win32': '/usr/lib/wine/wine'}
PREFIX_TIMEOUT = 60.0  # seconds for wineboot to make a fresh prefix
WINE_TIMEOUT = 60.0  # seconds for a Wine program to start or end, on a busy machine too
# Where the stand-in browser writes down what it was given, inside the prefix's drive C.
BROWSER_LOG = r'C:\users\Public\kesvo-browser.txt'
PAGE_CLASS = 'KesvoTest.Page'
# What of Kesvo could be left running: the program, and the help viewer that an old help
# call would start.
LEFT_BEHIND = ('kesvo.exe', 'winhlp32.exe')


class WineSession(harness.Session):
    """The harness's X server (no session bus: the Windows program does not use it) and a
    fresh Wine prefix in the session's folder, whose wineserver is ended at the close."""

    def __init__(self, artifacts, arch):
        super().__init__(artifacts)
        self.loader = LOADERS[arch]
        self.prefix = os.path.join(self.dir, 'prefix')
        self.env.update(WINEPREFIX=self.prefix, WINEARCH=arch, WINELOADER=self.loader, WINEDEBUG='-all',
                        # No .NET or Gecko installers in a fresh prefix.
                        WINEDLLOVERRIDES='mscoree,mshtml=')
        self.env.pop('WINESERVER', None)

    def start(self):
        for tool in ('Xvfb', 'xdotool', 'xclip', 'wineserver'):
            if not shutil.which(tool, path=self.env['PATH']):
                raise HarnessError('%s is missing: install KESVO_DEPS_E2E and KESVO_DEPS_WINDOWS '
                                   '(tools/deps.sh)' % tool)
        if not os.access(self.loader, os.X_OK):
            raise HarnessError('%s is missing: install wine64 (win64) or wine32 (win32)' % self.loader)
        self.start_display()
        self.run(self.loader, 'wineboot', '-i', timeout=PREFIX_TIMEOUT)
        self.run(WINE_FONTS, timeout=PREFIX_TIMEOUT)

    def wine(self, *argv, timeout=WINE_TIMEOUT):
        return self.run(self.loader, *argv, timeout=timeout)

    def unix_path(self, windows_path):
        """A path on the prefix's drive C as this machine sees it."""
        m = re.match(r'^[Cc]:\\(.*)$', windows_path.strip().strip('"'))
        if not m:
            return None
        return os.path.join(self.prefix, 'drive_c', *m.group(1).split('\\'))

    def prefix_processes(self):
        """(pid, command line) of the processes that run in this prefix, wineserver aside."""
        mark = ('WINEPREFIX=' + self.prefix).encode()
        found = []
        for d in os.listdir('/proc'):
            if not d.isdigit() or int(d) == os.getpid():
                continue
            try:
                with open('/proc/%s/environ' % d, 'rb') as f:
                    if mark not in f.read().split(b'\0'):
                        continue
                with open('/proc/%s/cmdline' % d, 'rb') as f:
                    found.append((int(d), f.read().replace(b'\0', b' ').decode(errors='replace').strip()))
            except OSError:
                pass
        return found

    def close(self):
        try:
            subprocess.run(['wineserver', '-k'], env=self.env, capture_output=True, timeout=WINE_TIMEOUT)
        except (OSError, subprocess.TimeoutExpired):
            pass
        super().close()


def register_browser(s):
    """The stand-in browser: cmd.exe writes the path it is given into the log. Registered
    for .html pages, where the shell looks."""
    command = r'C:\windows\system32\cmd.exe /c echo %%1>%s' % BROWSER_LOG
    s.wine('reg', 'add', r'HKCR\.html', '/ve', '/d', PAGE_CLASS, '/f')
    s.wine('reg', 'add', r'HKCR\%s\shell\open\command' % PAGE_CLASS, '/ve', '/d', command, '/f')
    # The shell's own association, read back as Wine stored it.
    out = s.wine('reg', 'query', r'HKCR\%s\shell\open\command' % PAGE_CLASS, '/ve')
    if 'cmd.exe' not in out:
        raise HarnessError('the stand-in browser was not registered: %s' % out.strip())


class WineKesvo:
    """kesvo.exe started under Wine in the session; its window found on the X server."""

    def __init__(self, session, exe):
        if not os.path.isfile(exe):
            raise HarnessError('kesvo.exe is missing: %s (build it with cmake --workflow --preset '
                               'windows-x64)' % exe)
        self.s = session
        self.proc = session.spawn('kesvo.exe', [session.loader, exe])
        self.window = None

        def shown():
            out = session.run('xdotool', 'search', '--onlyvisible', '--class', 'kesvo.exe', check=False)
            wins = [int(w) for w in out.split()]
            self.window = wins[0] if wins else None
            return self.window is not None
        wait_for(shown, 'the window of kesvo.exe', timeout=WINE_TIMEOUT)

    def click_memory_display(self):
        """A click on the memory display (read-only; a click there changes nothing): what
        the user does to bring the window back after another program took the front."""
        self.s.xdo('mousemove', '--window', self.window, 128, 75, 'mousedown', 1, 'mouseup', 1)

    def focus(self):
        # No window manager: the input focus is set on the X window itself.
        self.s.xdo('windowfocus', '--sync', self.window)

    def keys(self, *keys):
        self.focus()
        self.s.keys(*keys, delay=40)

    def copied_display(self, before, tries=3):
        """Ctrl+C, and the text that the X clipboard then holds (it must change from before).
        Copying changes nothing in the calculator, so a copy that Wine's X11 bridge let
        pass unseen is simply made again."""
        got = []

        def changed():
            got[:] = [self.s.clipboard()]
            return got[0] is not None and got[0] != before
        for _ in range(tries):
            self.keys('ctrl+c')
            try:
                wait_for(changed, 'the clipboard to change from %r' % before, timeout=5.0)
                break
            except AssertionError:
                pass
        return got[0] if got else None


def settle():
    # Wine's X11 bridge takes in a new X selection by itself, as a clipboard manager would;
    # a user pastes a moment later, not in the same millisecond.
    time.sleep(0.3)


def test(s, checks, args):
    register_browser(s)
    k = WineKesvo(s, args.kesvo)
    # Something else in the clipboard first, so that a copy is seen to replace it.
    s.set_clipboard('nothing yet')
    settle()

    def copy():
        k.keys('1', '2', '3', 'period', '2', '5')
        got = k.copied_display('nothing yet')
        assert got == '123.25', 'Ctrl+C left %r in the clipboard, expected 123.25' % got

    def paste(text, shown):
        """Ctrl+V of text from the X clipboard, then the display as Ctrl+C copies it."""
        def step():
            server = s.set_clipboard(text)
            settle()
            k.keys('ctrl+v')
            settle()
            # The text is pasted: its server goes, so that Wine's X11 bridge stops asking it
            # for the selection and takes the next copy at once.
            server.terminate()
            server.wait(timeout=5)
            got = k.copied_display(text)
            assert got == shown, 'after pasting %r the display copies as %r, expected %s' % (text, got, shown)
        return step

    def help_page():
        log = s.unix_path(BROWSER_LOG)
        k.keys('F1')
        wait_for(lambda: os.path.isfile(log) and os.path.getsize(log) > 0, 'the browser to be started',
                 timeout=WINE_TIMEOUT)
        with open(log, encoding='utf-8', errors='replace') as f:
            given = f.read().strip()
        page = s.unix_path(given)
        assert page and os.path.isfile(page), 'the browser was given %r, not a page on drive C' % given
        assert given.lower().endswith('.html'), 'the browser was given %r' % given
        with open(page, 'rb') as f:
            head = f.read(64)
        assert head.startswith(b'<!DOCTYPE html>'), 'the page %s begins %r' % (given, head)

    def escape_ends_all():
        # The browser that F1 started took the front, as a browser does; the X focus never
        # left the window (there is no window manager), so Wine learns of the way back
        # only from the user's click.
        wait_for(lambda: not [cmd for _, cmd in s.prefix_processes() if re.search(r'cmd\.exe|conhost\.exe', cmd)],
                 'the browser to end', timeout=WINE_TIMEOUT)
        k.click_memory_display()
        k.keys('Escape')
        try:
            k.proc.wait(WINE_TIMEOUT)
        except subprocess.TimeoutExpired:
            raise AssertionError('kesvo.exe still runs %.0f s after Escape' % WINE_TIMEOUT)
        time.sleep(0.5)  # a help viewer or browser that the program started would run by now
        left = [(pid, cmd) for pid, cmd in s.prefix_processes()
                if any(name in cmd.lower() for name in LEFT_BEHIND)]
        assert not left, 'left running in the prefix: %s' % left
        out = s.run('xdotool', 'search', '--class', 'kesvo.exe', check=False)
        assert not out.split(), 'windows of kesvo.exe are still there: %s' % out.split()

    checks.check('Ctrl+C copies the display to the X clipboard', copy)
    checks.check('Ctrl+V pastes "4,567.5" from the X clipboard as 4567.5', paste('4,567.5', '4567.5'))
    # Grouping not in threes is refused and changes nothing.
    checks.check('Ctrl+V refuses "45,67.5" and the display keeps 4567.5', paste('45,67.5', '4567.5'))
    checks.check('F1 hands the help page to the browser', help_page)
    checks.check('after Escape nothing of Kesvo runs in the prefix', escape_ends_all)


def add_arguments(ap):
    ap.add_argument('--arch', choices=sorted(LOADERS), default='win64',
                    help='the Wine architecture of kesvo.exe and of the prefix')


if __name__ == '__main__':
    harness.main(test, add_arguments=add_arguments,
                 make_session=lambda args: WineSession(args.artifacts, args.arch), name=lambda args: 'wine')
